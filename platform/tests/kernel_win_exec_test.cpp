// WinExec: programs named in the session's settings start as host programs
// with their command line as plain words.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "orvanta/host.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace {

class KernelWinExec : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "winexec-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    orvanta::SetSessionRoot(root_);
    // Writes its words, one a line, and the session root it was given.
    script_ = root_ + "/echo-args.sh";
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" \"root=$ORVANTA_ROOT\" > \""
                           << root_ << "/out.tmp\"\nmv \"" << root_ << "/out.tmp\" \"" << root_
                           << "/out.txt\"\n";
    ::chmod(script_.c_str(), 0755);
    ASSERT_TRUE(WriteProfileString("orvanta.programs", "PROG.EXE", script_.c_str()));
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string WaitForOutput() {
    const std::string path = root_ + "/out.txt";
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string root_;
  std::string script_;
};

TEST_F(KernelWinExec, StartsTheNamedProgramWithItsWordsAndTheSessionRoot) {
  EXPECT_GT(WinExec("prog  one two", 1), 31u);
  EXPECT_EQ(WaitForOutput(), "one\ntwo\nroot=" + root_ + "\n");
}

TEST_F(KernelWinExec, FindsTheProgramUnderAPathAndWithItsExtension) {
  EXPECT_GT(WinExec("C:\\TOOLS\\Prog.exe x", 1), 31u);
  EXPECT_EQ(WaitForOutput(), "x\nroot=" + root_ + "\n");
}

TEST_F(KernelWinExec, ShellCharactersArePlainArguments) {
  const std::string marker = root_ + "/X";
  const std::string line = "PROG.EXE a;touch " + marker + " $(touch " + marker + ") |";
  EXPECT_GT(WinExec(line.c_str(), 1), 31u);
  EXPECT_EQ(WaitForOutput(),
            "a;touch\n" + marker + "\n$(touch\n" + marker + ")\n|\nroot=" + root_ + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(KernelWinExec, ErrorCodes) {
  fs::create_directories(root_ + "/drive_c/DATA");
  std::ofstream(root_ + "/drive_c/DATA/OLD.EXE") << "MZ";
  std::ofstream(root_ + "/not-executable") << "data";
  ASSERT_TRUE(
      WriteProfileString("orvanta.programs", "PLAIN.EXE", (root_ + "/not-executable").c_str()));
  ASSERT_TRUE(WriteProfileString("orvanta.programs", "GONE.EXE", (root_ + "/gone").c_str()));
  struct Case {
    const char* line;
    UINT result;
  } const cases[] = {
      {"", 2u},
      {"   ", 2u},
      {"NOSUCH.EXE", 2u},
      {"C:\\DATA\\NOSUCH", 2u},
      {"C:\\NOFOLDER\\NOSUCH.EXE", 3u},
      {"C:\\DATA\\OLD.EXE", 11u},
      {"PLAIN", 11u},
      {"GONE arg", 2u},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.line, 1), c.result) << '"' << c.line << '"';
  EXPECT_EQ(WinExec(nullptr, 1), 2u);
}

}  // namespace
