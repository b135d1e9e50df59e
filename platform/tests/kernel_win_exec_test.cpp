// WinExec: programs named in the session's settings start as host programs
// with their command line as plain words; a program file that holds a host
// executable (what an installer copied) runs as it is; NOTEPAD.EXE and
// WRITE.EXE are noted in a headless session.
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
#include "orvanta/testing.h"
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

  std::string WaitForOutput(const std::string& name = "out.txt") {
    const std::string path = root_ + "/" + name;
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

// The programs as an installer leaves them: the file under its DOS name in
// the installation folder, executable.
void Install(const std::string& from, const std::string& to, fs::perms perms) {
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  fs::permissions(to, perms);
}

TEST_F(KernelWinExec, InstalledProgramRunsWithItsWordsInTheSameSession) {
  const std::string folder = root_ + "/drive_c/ORVANTA";
  Install(ARGV_PROBE_PATH, folder + "/ZELTA_VW.EXE", fs::perms::owner_all);
  std::ofstream(folder + "/ECHO.EXE") << "#!/bin/sh\nexec '" ARGV_PROBE_PATH "' \"$@\"\n";
  fs::permissions(folder + "/ECHO.EXE", fs::perms::owner_all);
  // The parent's script is its own: the child does not run it again.
  ::setenv("ORVANTA_SCRIPT", "/nonexistent/script", 1);
  struct Case {
    const char* line;
    const char* words;
  } const cases[] = {
      {"C:\\ORVANTA\\ZELTA_VW.EXE C:\\FAX\\PAGE1.TIF /P", "/drive_c/FAX/PAGE1.TIF\n/P\n"},
      {"c:\\orvanta\\zelta_vw.exe", ""},
      {"C:\\ORVANTA\\ECHO \"a b\" $HOME", "\"a\nb\"\n$HOME\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(root_ + "/argv.txt");
    EXPECT_GT(WinExec(c.line, 1), 31u);
    // A DOS path arrives as its host path.
    std::string words = c.words;
    if (words.rfind("/drive_c", 0) == 0) words = root_ + words;
    EXPECT_EQ(WaitForOutput("argv.txt"), words + "root=" + root_ + "\nscript=no\n");
  }
  ::unsetenv("ORVANTA_SCRIPT");
}

// The words reach a host program as host text: a DOS path as its host path
// (UTF-8), which the suite's programs turn back into the very DOS name,
// aliases included; other words in UTF-8. A program setting in WIN.INI is
// the session's text too.
TEST_F(KernelWinExec, DosPathsReachAHostProgramAsHostPathsThatComeBackAsTheSameNames) {
  const std::string faxes = root_ + "/drive_c/FAXES";
  fs::create_directories(faxes);
  const std::string summer = faxes + "/\xC3\xA9t\xC3\xA9.tif";  // été.tif
  const std::string japan = faxes + "/\xE6\x97\xA5\xE6\x9C\xAC.tif";
  std::ofstream(summer) << "II*";
  std::ofstream(japan) << "II*";
  const std::string alias = orvanta::DosPathOf(japan);
  ASSERT_NE(alias.find('\xA4'), std::string::npos) << alias;
  const std::string folder = root_ + "/bin \xC3\xA9";
  Install(ARGV_PROBE_PATH, folder + "/probe", fs::perms::owner_all);
  ASSERT_TRUE(
      WriteProfileString("orvanta.programs", "PROBE.EXE", (root_ + "/bin \xE9/probe").c_str()));

  const std::string line = "PROBE.EXE C:\\FAXES\\\xE9t\xE9.tif C:\\FAXES\\\xC9T\xC9.TIF " + alias +
                           " \xDC"
                           "ber /P";
  EXPECT_GT(WinExec(line.c_str(), 1), 31u);
  EXPECT_EQ(WaitForOutput("argv.txt"), summer + "\n" + summer + "\n" + japan +
                                           "\n\xC3\x9C"
                                           "ber\n/P\nroot=" +
                                           root_ + "\nscript=no\n");
  EXPECT_EQ(orvanta::DosPathOf(summer), "C:\\FAXES\\\xE9t\xE9.tif");
  EXPECT_EQ(orvanta::DosPathOf(japan), alias);
}

// What a Windows program copies is 0600, as every file the session makes:
// an ELF program on a drive of the session gets leave to run from WinExec,
// and starts in its own folder.
TEST_F(KernelWinExec, CopiedProgramOnASessionDriveRunsInItsFolder) {
  const std::string folder = root_ + "/drive_c/ORVANTA";
  const fs::perms copied = fs::perms::owner_read | fs::perms::owner_write;
  Install(ARGV_PROBE_PATH, folder + "/COPIED.EXE", copied);
  fs::create_directories(root_ + "/disk");
  std::ofstream(root_ + "/disk/PWD.EXE")
      << "#!/bin/sh\npwd > \"$ORVANTA_ROOT/pwd.tmp\"\n"
         "mv \"$ORVANTA_ROOT/pwd.tmp\" \"$ORVANTA_ROOT/pwd.txt\"\n";
  fs::permissions(root_ + "/disk/PWD.EXE", fs::perms::owner_all);
  orvanta::MapDrive('A', root_ + "/disk");

  EXPECT_GT(WinExec("C:\\ORVANTA\\COPIED.EXE one", 1), 31u);
  EXPECT_EQ(WaitForOutput("argv.txt"), "one\nroot=" + root_ + "\nscript=no\n");
  EXPECT_EQ(fs::status(folder + "/COPIED.EXE").permissions(), copied | fs::perms::owner_exec);
  EXPECT_GT(WinExec("A:\\PWD.EXE", 1), 31u);
  EXPECT_EQ(WaitForOutput("pwd.txt"), root_ + "/disk\n");
  orvanta::MapDrive('A', "");
}

TEST_F(KernelWinExec, InstalledFilesThatAreNoHostProgramAreRefused) {
  const std::string folder = root_ + "/drive_c/ORVANTA";
  fs::create_directories(folder);
  std::ofstream(folder + "/TEXT.EXE") << "echo hello\n";
  fs::permissions(folder + "/TEXT.EXE", fs::perms::owner_all);
  std::ofstream(folder + "/SCRIPT.EXE") << "#!/bin/sh\necho hello\n";
  fs::permissions(folder + "/SCRIPT.EXE", fs::perms::owner_read | fs::perms::owner_write);
  // Outside the session's drives the host's bits hold.
  Install(ARGV_PROBE_PATH, root_ + "/NOEXEC.EXE", fs::perms::owner_read | fs::perms::owner_write);
  const std::string outside = orvanta::DosPathOf(root_ + "/NOEXEC.EXE");
  fs::create_directories(folder + "/FOLDER.EXE");
  struct Case {
    std::string line;
    UINT result;
  } const cases[] = {
      {outside, 11u},                    // a host program without leave to run
      {"C:\\ORVANTA\\SCRIPT.EXE", 11u},  // a script is given no leave
      {"C:\\ORVANTA\\TEXT.EXE", 11u},    // executable, but neither ELF nor #!
      {"C:\\ORVANTA\\FOLDER.EXE", 2u},
      {"C:\\ORVANTA\\NOTEPAD.EXE X", 2u},  // Notepad lives in the Windows directory
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.line.c_str(), 1), c.result) << c.line;
  EXPECT_EQ(fs::status(root_ + "/NOEXEC.EXE").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KernelWinExec, NotepadAndWriteAreNotedInAHeadlessSession) {
  orvanta::testing::ClearStartedPrograms();
  struct Case {
    const char* line;
    orvanta::testing::ProgramStartRecord record;
  } const cases[] = {
      {"NOTEPAD.EXE C:\\WINDOWS\\COMAPP.INI", {"NOTEPAD.EXE", {"C:\\WINDOWS\\COMAPP.INI"}}},
      {"notepad  a.txt b", {"NOTEPAD.EXE", {"a.txt", "b"}}},
      {"C:\\WINDOWS\\WRITE.EXE C:\\ORVANTA\\USERDOC.WRI",
       {"WRITE.EXE", {"C:\\ORVANTA\\USERDOC.WRI"}}},
      {"WRITE", {"WRITE.EXE", {}}},
  };
  for (const Case& c : cases) EXPECT_GT(WinExec(c.line, 1), 31u) << c.line;
  const auto records = orvanta::testing::StartedPrograms();
  ASSERT_EQ(records.size(), std::size(cases));
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].program, cases[i].record.program);
    EXPECT_EQ(records[i].arguments, cases[i].record.arguments);
  }
  // A host editor named in the settings comes first.
  ASSERT_TRUE(WriteProfileString("orvanta.programs", "NOTEPAD.EXE", script_.c_str()));
  EXPECT_GT(WinExec("NOTEPAD.EXE C:\\A.TXT", 1), 31u);
  EXPECT_EQ(WaitForOutput(), root_ + "/drive_c/A.TXT\nroot=" + root_ + "\n");
  EXPECT_EQ(orvanta::testing::StartedPrograms().size(), std::size(cases));
}

}  // namespace
