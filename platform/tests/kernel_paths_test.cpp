// DOS path names on the session's drives: parsing, case-insensitive
// resolution, the current directory and the drive table.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvanta/host.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace {

class KernelPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drive mappings of the environment running the tests do not count.
    for (char letter = 'A'; letter <= 'Y'; ++letter)
      ::unsetenv((std::string("ORVANTA_DRIVE_") + letter).c_str());
    std::string pattern = ::testing::TempDir() + "paths-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    orvanta::SetSessionRoot(root_);
    c_ = root_ + "/drive_c";
    fs::create_directories(c_ + "/Data/Sub");
    std::ofstream(c_ + "/Data/Report.Txt") << "x";
  }
  void TearDown() override {
    orvanta::SetSessionRoot(root_);  // forget drives mapped by the test
    fs::remove_all(root_);
  }
  std::string root_, c_;
};

TEST_F(KernelPaths, ResolvesDosPathsToHostPaths) {
  ASSERT_EQ(_chdir("C:\\DATA"), 0);
  struct Case {
    const char* dos;
    std::string host;
  };
  const Case cases[] = {
      {"C:\\DATA\\REPORT.TXT", c_ + "/Data/Report.Txt"},
      {"c:/data/report.txt", c_ + "/Data/Report.Txt"},
      {"C:\\Data/Sub\\..\\report.TXT", c_ + "/Data/Report.Txt"},
      {"report.txt", c_ + "/Data/Report.Txt"},
      {".\\SUB\\.", c_ + "/Data/Sub"},
      {"c:sub", c_ + "/Data/Sub"},
      {"\\DATA", c_ + "/Data"},
      {"C:\\..\\..\\DATA", c_ + "/Data"},
      {"..\\..\\..", c_},
      {"C:\\DATA\\New File.TXT", c_ + "/Data/New File.TXT"},
      {"C:\\NOPE\\Deeper\\x", c_ + "/NOPE/Deeper/x"},
      {"/usr/bin", "/usr/bin"},
      {"/tmp/a:b\\c", "/tmp/a:b/c"},
      {"Z:\\USR\\BIN", "/usr/bin"},
  };
  for (const Case& c : cases) {
    auto host = orvanta::HostPathOf(c.dos);
    ASSERT_TRUE(host.has_value()) << c.dos;
    EXPECT_EQ(*host, c.host) << c.dos;
  }
}

TEST_F(KernelPaths, RefusesMalformedPaths) {
  std::string tooLong = "C:\\" + std::string(300, 'A');
  for (const char* bad : {"", "C:\\A:B", "1:\\X", "Q:\\X", "C:\\A\tB"})
    EXPECT_FALSE(orvanta::HostPathOf(bad).has_value()) << bad;
  EXPECT_FALSE(orvanta::HostPathOf(tooLong.c_str()).has_value());
  EXPECT_FALSE(orvanta::HostPathOf(nullptr).has_value());
}

TEST_F(KernelPaths, DosNamesOfHostPathsKeepTheirCase) {
  EXPECT_EQ(orvanta::DosPathOf(c_ + "/Data/Report.Txt"), "C:\\Data\\Report.Txt");
  EXPECT_EQ(orvanta::DosPathOf(c_), "C:\\");
  EXPECT_EQ(orvanta::DosPathOf("/usr/bin"), "Z:\\usr\\bin");
  orvanta::MapDrive('D', root_ + "/elsewhere");
  EXPECT_EQ(orvanta::DosPathOf(root_ + "/elsewhere/A"), "D:\\A");
}

TEST_F(KernelPaths, CurrentDirectoryFollowsChdirAndDrives) {
  char buffer[260];
  ASSERT_EQ(_chdir("c:\\data\\sub"), 0);
  EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\Data\\Sub");
  EXPECT_EQ(_getdrive(), 3);
  EXPECT_EQ(_getcwd(buffer, 5), nullptr);  // too small: nothing written past it
  EXPECT_EQ(_chdir("C:\\MISSING"), -1);
  EXPECT_EQ(GetLastDosError(), DOSERR_PATH_NOT_FOUND);
  EXPECT_EQ(_chdir("C:\\DATA\\REPORT.TXT"), -1);

  ASSERT_EQ(_chdrive(26), 0);
  EXPECT_EQ(_getdrive(), 26);
  EXPECT_EQ(*orvanta::HostPathOf("c:.."), c_ + "/Data");  // C: kept its directory
  EXPECT_EQ(_chdrive(17), -1);                            // Q: is not mapped
  EXPECT_EQ(_getdrive(), 26);
}

TEST_F(KernelPaths, StartsInTheHostsWorkingDirectory) {
  std::string here = fs::current_path().string();
  ASSERT_EQ(::chdir(c_.c_str()), 0);
  orvanta::SetSessionRoot(root_);
  char buffer[260];
  EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\");
  ASSERT_EQ(::chdir("/"), 0);
  orvanta::SetSessionRoot(root_);
  EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "Z:\\");
  EXPECT_EQ(*orvanta::HostPathOf("usr"), "/usr");

  // A root named through a symbolic link still holds the working directory.
  fs::create_directory_symlink(root_, root_ + "-link");
  ASSERT_EQ(::chdir((c_ + "/Data").c_str()), 0);
  orvanta::SetSessionRoot(root_ + "-link");
  EXPECT_STREQ(_getcwd(buffer, sizeof buffer), "C:\\Data");
  fs::remove(root_ + "-link");
  ASSERT_EQ(::chdir(here.c_str()), 0);
}

TEST_F(KernelPaths, DriveTypes) {
  orvanta::MapDrive('E', root_ + "/e");
  struct Case {
    char letter;
    UINT type;
  };
  for (Case c : {Case{'A', DRIVE_REMOVABLE}, Case{'B', 0}, Case{'C', DRIVE_FIXED}, Case{'D', 0},
                 Case{'E', DRIVE_FIXED}, Case{'Z', DRIVE_REMOTE}})
    EXPECT_EQ(GetDriveType(c.letter - 'A'), c.type) << c.letter;
  EXPECT_EQ(GetDriveType(-1), 0u);
  EXPECT_EQ(GetDriveType(26), 0u);
  orvanta::MapDrive('B', root_ + "/b");
  EXPECT_EQ(GetDriveType(1), DRIVE_REMOVABLE);
  orvanta::MapDrive('B', "");
  EXPECT_EQ(GetDriveType(1), 0u);

  // A: falls back to a folder of the session, made when first used.
  ASSERT_EQ(_mkdir("A:\\DISK1"), 0);
  EXPECT_TRUE(fs::is_directory(root_ + "/drive_a/DISK1"));
}

TEST_F(KernelPaths, DrivesFromTheEnvironment) {
  ::setenv("ORVANTA_DRIVE_A", (root_ + "/floppy").c_str(), 1);
  ::setenv("ORVANTA_DRIVE_M", (root_ + "/m").c_str(), 1);
  orvanta::SetSessionRoot(root_);
  EXPECT_EQ(*orvanta::HostPathOf("A:\\X.TIF"), root_ + "/floppy/X.TIF");
  EXPECT_EQ(GetDriveType('M' - 'A'), DRIVE_FIXED);
  EXPECT_EQ(*orvanta::HostPathOf("m:\\y"), root_ + "/m/y");
}

TEST_F(KernelPaths, DiskFreeOfADrive) {
  diskfree_t info{};
  ASSERT_EQ(_dos_getdiskfree(3, &info), 0u);
  EXPECT_EQ(info.bytes_per_sector, 512u);
  EXPECT_GT(info.total_clusters, 0u);
  EXPECT_LE(info.avail_clusters, info.total_clusters);
  EXPECT_NE(_dos_getdiskfree(17, &info), 0u);
}

TEST_F(KernelPaths, WindowsAndSystemDirectories) {
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), 17u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(GetSystemDirectory(buffer, 17), 18u);  // needs room for the NUL
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(*orvanta::HostPathOf("C:\\WINDOWS\\SYSTEM"), c_ + "/WINDOWS/SYSTEM");
  EXPECT_TRUE(fs::is_directory(c_ + "/WINDOWS/SYSTEM"));
  EXPECT_TRUE(fs::is_directory(c_ + "/TEMP"));
}

}  // namespace
