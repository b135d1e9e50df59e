// DOS path names on the session's drives: parsing, case-insensitive
// resolution, the current directory and the drive table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace {

std::string DosSlashes(std::string host) {
  for (char& c : host)
    if (c == '/') c = '\\';
  return host;
}

std::string Contents(const std::string& dosPath) {
  HFILE f = _lopen(dosPath.c_str(), OF_READ);
  if (f == HFILE_ERROR) return "(cannot open)";
  char buffer[64];
  UINT got = _lread(f, buffer, sizeof buffer);
  _lclose(f);
  return std::string(buffer, got == static_cast<UINT>(HFILE_ERROR) ? 0 : got);
}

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
  // A folder beside C:'s whose name begins with it is not on C:.
  EXPECT_EQ(orvanta::DosPathOf(c_ + "2/X"), "Z:" + DosSlashes(c_) + "2\\X");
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

// Host names are UTF-8, DOS names Windows-1252: each converts at the
// boundary, and a name Windows-1252 cannot spell gets an alias that opens
// that file and no other.
TEST_F(KernelPaths, HostNamesAndDosNames) {
  const std::string data = c_ + "/Data/";
  struct Case {
    std::string host;  // UTF-8 (or not: the last one)
    std::string dos;   // its DOS name, Windows-1252
  };
  const Case cases[] = {
      {"\xC3\xA9t\xC3\xA9 2026.tif", "\xE9t\xE9 2026.tif"},    // été 2026.tif
      {"\xE2\x82\xAC and \xC5\x93uvre", "\x80 and \x9Cuvre"},  // € and œuvre
      {"\xE6\x97\xA5\xE6\x9C\xAC.tif",
       "__\xA4"
       "3402D0F0.tif"},  // 日本.tif
      {"\xE6\x9C\xAC\xE6\x97\xA5.tif",
       "__\xA4"
       "BACE27E0.tif"},  // 本日.tif: another alias
      {"x\xC2\xA4.tif",
       "x_\xA4"
       "56DC2160.tif"},  // the mark itself is never spelled
      {"a:b",
       "a_b\xA4"
       "08BD8540"},  // nor what DOS names cannot hold
      {"\xE9t\xE9.tif",
       "_t_\xA4"
       "4DF3CBDA.tif"},  // Latin-1 bytes: not UTF-8
  };
  for (const Case& c : cases) {
    std::ofstream(data + c.host) << c.host;
    EXPECT_EQ(orvanta::DosPathOf(data + c.host), "C:\\Data\\" + c.dos) << c.host;
    auto host = orvanta::HostPathOf(("C:\\DATA\\" + c.dos).c_str());
    ASSERT_TRUE(host) << c.host;
    EXPECT_EQ(*host, data + c.host);
    // Upper-cased as the viewer reads its command line, it still opens
    // that file.
    std::string upper = "C:\\DATA\\" + c.dos;
    AnsiUpper(upper.data());
    EXPECT_EQ(Contents(upper), c.host) << upper;
  }

  // A typed name is made under its UTF-8 spelling.
  HFILE f = _lcreat("C:\\DATA\\r\xE9sum\xE9.tif", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_TRUE(fs::exists(data + "r\xC3\xA9sum\xC3\xA9.tif"));

  // Two names of one alias: it names neither.
  std::ofstream(data + "\xE4\xBA\x96\xE4\xBB\x85.tif") << "1";  // 亖仅.tif
  std::ofstream(data + "\xE5\x93\x85\xE4\xB9\xB8.tif") << "2";  // 哅乸.tif
  EXPECT_EQ(orvanta::DosPathOf(data + "\xE4\xBA\x96\xE4\xBB\x85.tif"),
            orvanta::DosPathOf(data + "\xE5\x93\x85\xE4\xB9\xB8.tif"));
  EXPECT_EQ(_lopen("C:\\DATA\\__\xA4"
                   "C2E097F8.tif",
                   OF_READ),
            HFILE_ERROR);

  // Z: names convert the same way.
  EXPECT_EQ(orvanta::DosPathOf(data + cases[0].host), "C:\\Data\\" + cases[0].dos);
  EXPECT_EQ(*orvanta::HostPathOf(("Z:" + DosSlashes(data) + cases[2].dos).c_str()),
            data + cases[2].host);
}

void SetTimesAnHourAgo(const std::string& folder) {
  const timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// A name in other capitals does not read its folder at every open, and a
// file made since is still found.
TEST_F(KernelPaths, FindsNamesWithoutReadingTheFolderEachTime) {
  const std::string many = c_ + "/many";
  fs::create_directory(many);
  for (int i = 0; i < 50; ++i) std::ofstream(many + "/scan" + std::to_string(i) + ".tif");
  std::ofstream(many + "/text20.tif");
  std::ofstream(many + "/Mixed.Tif");
  std::ofstream(many + "/Cover.tif");
  std::ofstream(many + "/DSC0001.tif");
  SetTimesAnHourAgo(many);
  SetTimesAnHourAgo(c_);
  using orvanta::testing::FolderReadCount;

  const long before = FolderReadCount();
  for (int i = 0; i < 5; ++i) {
    // The usual spellings are tried first.
    EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\TEXT20.TIF"), many + "/text20.tif");
    EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\COVER.TIF"), many + "/Cover.tif");
    EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\dsc0001.TIF"), many + "/DSC0001.tif");
  }
  EXPECT_EQ(FolderReadCount(), before);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\MIXED.TIF"), many + "/Mixed.Tif");
  EXPECT_EQ(FolderReadCount(), before + 1);  // read once, then kept

  std::ofstream(many + "/Fresh.Tif");
  EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\FRESH.TIF"), many + "/Fresh.Tif");
  fs::rename(many + "/Mixed.Tif", many + "/Other.Tif");
  EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\MIXED.TIF"), many + "/MIXED.TIF");  // gone
  EXPECT_EQ(*orvanta::HostPathOf("C:\\MANY\\OTHER.TIF"), many + "/Other.Tif");
}

}  // namespace
