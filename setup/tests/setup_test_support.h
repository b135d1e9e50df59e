// What the installer's tests share: a distribution disk made by the disk
// script from this build, a fresh session with A: mapped to it, runs of
// SETUP in this process driven by a script, and the files as an
// independent expander (msexpand) reads the disk.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "file_table.h"
#include "orvanta/host.h"
#include "orvanta/script.h"
#include "orvanta/tasks.h"
#include "orvanta/testing.h"
#include "platform/tests/support/shell_command.h"
#include "setup_program.h"
#include "win16/win16.h"

namespace setup_test {

namespace fs = std::filesystem;

using test_support::Quoted;
using test_support::RunCommand;
using test_support::Slurp;

// Where each installed file ends up, relative to drive C:, for the
// installation directory `install` (a folder name under C:\).
inline std::string FinalPlace(const std::string& install, const std::string& name) {
  if (name == "COMAPP.INI" || name == "TULMIRA.INI" || name == "KOPRIN.DRV" || name == "TELDIR.DLL")
    return "WINDOWS/" + name;
  if (name == "TRAMOLI.DLL" || name == "TRAMOLI.H") return install + "/DVP/" + name;
  if (name == "LISTAR.TXT") return install + "/WORK/" + name;
  return install + "/" + name;
}

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ResetWindowing();
    sharedRoot_ = orvanta::SessionRoot();
    std::string pattern = ::testing::TempDir() + "setup-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    top_ = pattern;
    root_ = top_ / "session";
    disk_ = top_ / "disk";
    fs::create_directories(root_);
    std::string said;
    ASSERT_EQ(RunCommand("bash " + Quoted(SETUP_DISK_SCRIPT) + " " + Quoted(disk_.string()) + " " +
                             Quoted(SETUP_PATH) + " " + Quoted(ZELTA_VW_PATH) + " " +
                             Quoted(TELDIR_LIBRARY) + " " + Quoted(GLYPHON_LIBRARY),
                         &said),
              0)
        << said;
    orvanta::SetSessionRoot(root_.string());
    orvanta::MapDrive('A', disk_.string());
    ASSERT_EQ(_chdir("A:\\"), 0);
    // Program Manager's desktop entries go into the test's own folders.
    ::setenv("XDG_DATA_HOME", (top_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (top_ / "config").c_str(), 1);
    WriteProfileString("orvanta.desktop", "Mirror", "1");
    WriteProfileString("orvanta.desktop", "Command", PROGMAN_PATH);
    orvanta::testing::ClearRecords();
    orvanta::testing::ClearStartedPrograms();
  }

  void TearDown() override {
    orvanta::tasks::EndOtherTasks();
    orvanta::script::SetFailureHandler(nullptr);
    orvanta::testing::SetIdleHook(nullptr);
    orvanta::testing::ResetWindowing();
    orvanta::MapDrive('A', "");
    orvanta::SetSessionRoot(sharedRoot_);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    if (!HasFailure()) fs::remove_all(top_);
  }

  // SETUP in this process with a script for its user; its exit code.
  // The script's failures are test failures.
  int RunSetup(const std::string& script) {
    orvanta::script::SetFailureHandler([](int line, const std::string& message) {
      ADD_FAILURE() << "script line " << line << ": " << message;
    });
    orvanta::script::Start(script);
    const int code = SetupWinMain(RegisterSetupModule(), 0, nullptr, SW_SHOWNORMAL);
    return code;
  }

  // The script that types a directory into INSTALL1 in place of its text
  // and presses Enter (OK); `answers` boxes are answered OK after it.
  static std::string TypeDirectory(const std::string& directory, int answers) {
    std::string script = "key Home\nkey Shift+End\ntype " + directory + "\nkey Enter\n";
    for (int i = 0; i < answers; ++i) script += "answer OK\n";
    return script;
  }

  // What the disk's file holds as msexpand expands it (cut at `length`:
  // msexpand may write past the length its header gives).
  std::string Expanded(const std::string& compressed, size_t length) {
    const fs::path judge = top_ / "judge";
    fs::create_directories(judge);
    fs::copy_file(disk_ / compressed, judge / "J_", fs::copy_options::overwrite_existing);
    fs::remove(judge / "J");
    EXPECT_EQ(RunCommand("cd " + Quoted(judge.string()) + " && msexpand J_ >/dev/null"), 0);
    return Slurp(judge / "J").substr(0, length);
  }

  // The texts of the message boxes shown, in order.
  static std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : orvanta::testing::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  fs::path DriveC() const { return root_ / "drive_c"; }
  fs::path Windows() const { return DriveC() / "WINDOWS"; }

  std::string Profile(const char* section, const char* key, const fs::path& file) const {
    char value[512] = "";
    GetPrivateProfileString(section, key, "(none)", value, sizeof value,
                            orvanta::DosPathOf(file.string()).c_str());
    return value;
  }

  std::string sharedRoot_;
  fs::path top_, root_, disk_;
};

inline const char kFailed[] = "INSTALLATION FAILED";
inline const char kUnidrv[] =
    "UNIDRV.DLL must be in the windows directory\r\nT611 FAX DRIVER cannot work without this DLL";
inline const char kComplete[] =
    "INSTALLATION COMPLETE\nNow you must configure ORVANTA by updatingCOMAPP.INI and TULMIRA.INI";

}  // namespace setup_test
