// The disk's SETUP.EXE started in the disk's folder, as a person starts
// it, then the suite it installed at work: the viewer started from the
// group's "Fax Viewer" item opens a fax, TELDIR from the Windows directory gives a destination from
// the installed phone book, GLYPHON from the installation directory
// renders the sender the installed COMAPP.INI names. And a second SETUP of
// a session where one runs ends at once.
#include <chrono>
#include <thread>

#include "session_lock.h"
#include "setup_test_support.h"

namespace {

using namespace setup_test;

class InstalledSuite : public SetupTest {
 protected:
  std::string Session() const {
    return "ORVANTA_DISPLAY=headless ORVANTA_ROOT=" + Quoted(root_.string()) +
           " ORVANTA_DRIVE_A=" + Quoted(disk_.string()) + " ";
  }
  // What a group item of ORVANTA.GRP runs, by its title.
  std::string ItemCommand(const std::string& title) const {
    const std::string group = Slurp(Windows() / "ORVANTA.GRP");
    const size_t at = group.find("\r\nTitle=" + title + "\r\n");
    if (at == std::string::npos) return std::string();
    const size_t command = group.rfind("\r\nCommand=", at) + 10;
    return group.substr(command, group.find("\r\n", command) - command);
  }
};

TEST_F(InstalledSuite, DiskSetupInstallsAndTheInstalledSuiteRuns) {
  const fs::path script = top_ / "install.script";
  std::ofstream(script) << "key Enter\nanswer OK\nanswer OK\n";
  std::string said;
  ASSERT_EQ(RunCommand("cd " + Quoted(disk_.string()) + " && " + Session() +
                           "ORVANTA_SCRIPT=" + Quoted(script.string()) + " ./SETUP.EXE",
                       &said),
            0)
      << said;
  ASSERT_TRUE(fs::exists(DriveC() / "ORVANTA" / "ZELTA_VW.EXE")) << said;
  // The settings the other processes wrote, read afresh.
  orvanta::SetSessionRoot(root_.string());

  // The viewer, as the group's item names it, started by Program Manager
  // with a fax: it opens the fax without a word, and says so of a file
  // that is none (its message boxes are echoed).
  const std::string viewer = ItemCommand("Fax Viewer");
  ASSERT_EQ(viewer, "C:\\ORVANTA\\ZELTA_VW.EXE");
  std::ofstream(top_ / "NOTE.TIF") << "a note, not a fax";
  struct Case {
    std::string file;
    bool refused;
  } const cases[] = {
      {std::string(SAMPLES_DIR) + "/letter.tif", false},
      {(top_ / "NOTE.TIF").string(), true},
  };
  for (const Case& c : cases) {
    // Program Manager's output stays open until the viewer it started ends.
    EXPECT_EQ(RunCommand(Session() + "ORVANTA_MESSAGEBOX_STDERR=1 " + Quoted(PROGMAN_PATH) +
                             " --run " + Quoted(viewer + " " + orvanta::DosPathOf(c.file)),
                         &said),
              0);
    EXPECT_NE(said.find("no input left: ending the session\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("Zelta View: Not an accepted TIFF file.\nUnable to load fax image.\n") !=
                  std::string::npos,
              c.refused)
        << c.file << ": " << said;
  }

  // TELDIR from the Windows directory: the installed book, a destination
  // list in the WORK folder.
  const fs::path pick = top_ / "pick.script";
  std::ofstream(pick) << "select 201 Zelta Telecom Sales\nclick 1\n";
  ASSERT_EQ(RunCommand(Session() + "ORVANTA_SCRIPT=" + Quoted(pick.string()) + " " +
                           Quoted(FAXDRIVER_HOST) + " --lib " +
                           Quoted((Windows() / "TELDIR.DLL").string()),
                       &said),
            0)
      << said;
  EXPECT_NE(said.find("result 1\ndestination C:\\ORVANTA\\WORK\\DLST"), std::string::npos) << said;
  EXPECT_NE(said.find("line Zelta Telecom Sales\t0298765432\n"), std::string::npos) << said;

  // GLYPHON from the installation directory, with the sender the person
  // filled in.
  WritePrivateProfileString("USERINFO", "SNAME", "Pat Doe", "C:\\WINDOWS\\COMAPP.INI");
  WritePrivateProfileString("USERINFO", "SPHONE", "0102030405", "C:\\WINDOWS\\COMAPP.INI");
  ASSERT_EQ(RunCommand(Session() + Quoted(GLYPHON_HOST) + " --lib " +
                           Quoted((DriveC() / "ORVANTA" / "GLYPHON.DLL").string()),
                       &said),
            0)
      << said;
  EXPECT_NE(said.find("From : Pat Doe"), std::string::npos) << said;
  EXPECT_NE(said.find("0102030405"), std::string::npos) << said;
}

TEST_F(InstalledSuite, ASecondSetupOfTheSessionEndsAtOnce) {
  SetupSessionLock lock;
  ASSERT_EQ(lock.Take(root_.string()), SetupSessionLock::Result::Taken);
  int secondStatus = -1;
  std::string secondSaid;
  bool asked = false;
  // While the first waits in INSTALL1, the disk's SETUP.EXE is started
  // again; then the first is cancelled.
  orvanta::testing::SetIdleHook([&] {
    if (asked) return false;
    asked = true;
    const auto start = std::chrono::steady_clock::now();
    secondStatus = RunCommand("cd " + Quoted(disk_.string()) + " && " + Session() +
                                  "ORVANTA_MESSAGEBOX_STDERR=1 ./SETUP.EXE",
                              &secondSaid);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(orvanta::script::RunStep("click 2"), "");
    return true;
  });
  EXPECT_EQ(SetupWinMain(RegisterSetupModule(), 0, nullptr, SW_SHOWNORMAL), 0);
  orvanta::testing::SetIdleHook(nullptr);
  EXPECT_TRUE(asked);
  EXPECT_EQ(secondStatus, 0);
  EXPECT_EQ(secondSaid, "");
  EXPECT_FALSE(fs::exists(DriveC() / "ORVANTA"));
  EXPECT_TRUE(orvanta::testing::MessageBoxes().empty());
  // A previous instance in the same session ends the program at once too.
  EXPECT_EQ(SetupWinMain(RegisterSetupModule(), RegisterSetupModule(), nullptr, SW_SHOWNORMAL), 0);
  EXPECT_EQ(FindWindow("SETUP", nullptr), 0);
}

}  // namespace
