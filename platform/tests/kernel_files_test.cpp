// DOS files: handles, reads and writes, OpenFile's modes, temporary names,
// directory functions and injected failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/files.h"
#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;
using orvanta::testing::Fault;
using orvanta::testing::OpenFileCount;

namespace {

std::string Contents(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets (or, for nullptr, removes) an environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A host path as the upper-case DOS path text of its Z: name.
std::string UpperSlashes(std::string host) {
  for (char& ch : host) ch = ch == '/' ? '\\' : static_cast<char>(std::toupper(ch));
  return host;
}

class KernelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    orvanta::SetSessionRoot(root_);
    orvanta::testing::ClearFaults();
    c_ = root_ + "/drive_c";
    fs::create_directories(c_ + "/Faxes");
    std::ofstream(c_ + "/Faxes/Page.Tif", std::ios::binary) << "0123456789";
    ASSERT_EQ(_chdir("C:\\FAXES"), 0);
  }
  void TearDown() override {
    orvanta::testing::ClearFaults();
    EXPECT_EQ(OpenFileCount(), 0) << "files left open";
    fs::remove_all(root_);
  }
  std::string root_, c_;
};

TEST_F(KernelFiles, ReadsSeeksAndClosesWithoutRegardToCase) {
  for (const char* name : {"C:\\FAXES\\PAGE.TIF", "page.tif", "/dummy"}) {
    std::string path = name[0] == '/' ? c_ + "/faxes/PAGE.tif" : name;
    HFILE f = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_GE(f, 5) << path;
    char buffer[16] = {};
    EXPECT_EQ(_lread(f, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(_llseek(f, -3, 2), 7);
    EXPECT_EQ(_hread(f, buffer, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(_lread(f, buffer, 4), 0u);  // at the end
    EXPECT_EQ(_llseek(f, 2, 0), 2);
    EXPECT_EQ(_llseek(f, 1, 1), 3);
    EXPECT_EQ(_llseek(f, -10, 1), -1);
    EXPECT_EQ(_llseek(f, 0, 3), -1);
    EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading
    EXPECT_EQ(OpenFileCount(), 1);
    EXPECT_EQ(_lclose(f), 0);
  }
}

TEST_F(KernelFiles, OpenErrorsSayWhatIsMissing) {
  struct Case {
    const char* path;
    int mode;
    UINT error;
  };
  const Case cases[] = {
      {"C:\\FAXES\\NONE.TIF", OF_READ, DOSERR_FILE_NOT_FOUND},
      {"C:\\NODIR\\PAGE.TIF", OF_READ, DOSERR_PATH_NOT_FOUND},
      {"Q:\\PAGE.TIF", OF_READ, DOSERR_PATH_NOT_FOUND},
      {"C:\\FAXES", OF_READ, DOSERR_ACCESS_DENIED},
      {"PAGE.TIF", 3, DOSERR_INVALID_ACCESS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_lopen(c.path, c.mode), HFILE_ERROR) << c.path;
    EXPECT_EQ(GetLastDosError(), c.error) << c.path;
  }
}

// What is not a regular file never opens, and never blocks: a FIFO without
// a writer would hang a blocking open for good, so returning at all is
// half the test. Nothing is created or emptied through what is there.
TEST_F(KernelFiles, OnlyRegularFilesOpen) {
  const std::string folder = c_ + "/Faxes/";
  ASSERT_EQ(::mkfifo((folder + "fifo.tif").c_str(), 0600), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Bound through the folder's descriptor: the folder's own path may be
  // longer than a socket address holds.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folderFd, 0);
  const std::string socketPath = "/proc/self/fd/" + std::to_string(folderFd) + "/sock.tif";
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(listener);
  ::close(folderFd);
  fs::create_directory(folder + "dir.tif");
  fs::create_symlink("/dev/null", folder + "null.tif");
  fs::create_symlink(folder + "target.tif", folder + "dangling.tif");

  struct Kind {
    const char* name;
    UINT readError;  // of an open for reading
  };
  const Kind kinds[] = {{"FIFO.TIF", DOSERR_ACCESS_DENIED},
                        {"SOCK.TIF", DOSERR_ACCESS_DENIED},
                        {"DIR.TIF", DOSERR_ACCESS_DENIED},
                        {"NULL.TIF", DOSERR_ACCESS_DENIED},
                        {"DANGLING.TIF", DOSERR_FILE_NOT_FOUND}};
  struct Open {
    const char* what;
    HFILE (*open)(const char* path);
  };
  const Open opens[] = {
      {"_lopen READ", [](const char* p) { return _lopen(p, OF_READ); }},
      {"_lopen WRITE", [](const char* p) { return _lopen(p, OF_WRITE); }},
      {"_lopen READ_WRITE", [](const char* p) { return _lopen(p, OF_READWRITE); }},
      {"_lcreat", [](const char* p) { return _lcreat(p, 0); }},
      {"OpenFile OF_READ",
       [](const char* p) {
         OFSTRUCT of;
         return OpenFile(p, &of, OF_READ);
       }},
      {"OpenFile OF_EXIST",
       [](const char* p) {
         OFSTRUCT of;
         return OpenFile(p, &of, OF_EXIST);
       }},
      {"OpenFile OF_CREATE",
       [](const char* p) {
         OFSTRUCT of;
         return OpenFile(p, &of, OF_CREATE | OF_WRITE);
       }},
  };
  for (const Kind& kind : kinds) {
    for (const Open& open : opens)
      EXPECT_EQ(open.open(kind.name), HFILE_ERROR) << open.what << " " << kind.name;
    EXPECT_EQ(_lopen(kind.name, OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastDosError(), kind.readError) << kind.name;
    // A bare name would be a profile of the Windows directory.
    const std::string profile = std::string(".\\") + kind.name;
    char value[16];
    EXPECT_EQ(GetPrivateProfileString("s", "k", "none", value, sizeof value, profile.c_str()), 4)
        << kind.name;
  }
  for (const Kind& kind : kinds) {
    const std::string profile = std::string(".\\") + kind.name;
    if (std::strcmp(kind.name, "DANGLING.TIF") != 0) {
      EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", profile.c_str())) << kind.name;
    }
  }
  EXPECT_FALSE(fs::exists(folder + "target.tif"));  // nothing made through the link
  EXPECT_TRUE(fs::is_fifo(folder + "fifo.tif"));
  EXPECT_TRUE(fs::is_socket(folder + "sock.tif"));
  EXPECT_TRUE(fs::is_directory(folder + "dir.tif"));
  EXPECT_TRUE(fs::is_symlink(folder + "null.tif"));
}

TEST_F(KernelFiles, CreatesWritesAndTruncatesWithAnEmptyWrite) {
  HFILE f = _lcreat("C:\\FAXES\\New.Dat", 0);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lwrite(f, "abcdef", 6), 6u);
  EXPECT_EQ(_hwrite(f, "gh", 2), 2);
  EXPECT_EQ(_llseek(f, 3, 0), 3);
  EXPECT_EQ(_lwrite(f, "", 0), 0u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Contents(c_ + "/Faxes/New.Dat"), "abc");

  // _lcreat empties an existing file, found without regard to case.
  f = _lcreat("c:\\faxes\\new.dat", 0);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Contents(c_ + "/Faxes/New.Dat"), "");
  EXPECT_FALSE(fs::exists(c_ + "/Faxes/new.dat"));

  f = _lopen("NEW.DAT", OF_READWRITE);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lwrite(f, "xyz", 3), 3u);
  EXPECT_EQ(_llseek(f, 0, 0), 0);
  char buffer[4] = {};
  EXPECT_EQ(_lread(f, buffer, 3), 3u);
  EXPECT_STREQ(buffer, "xyz");
  EXPECT_EQ(_lclose(f), 0);
}

TEST_F(KernelFiles, TooManyOpenFiles) {
  std::vector<HFILE> open;
  for (HFILE f; (f = _lopen("PAGE.TIF", OF_READ)) != HFILE_ERROR && open.size() < 1000;)
    open.push_back(f);
  EXPECT_EQ(GetLastDosError(), DOSERR_TOO_MANY_OPEN_FILES);
  EXPECT_GE(open.size(), 20u);
  EXPECT_LT(open.size(), 1000u);
  for (HFILE f : open) EXPECT_EQ(_lclose(f), 0);
}

TEST_F(KernelFiles, StaleAndUnknownHandlesAreRefused) {
  HFILE f = _lopen("PAGE.TIF", OF_READ);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  HFILE g = _lopen("PAGE.TIF", OF_READ);
  EXPECT_NE(g, f);  // numbers are not reused at once
  char buffer[4];
  for (HFILE stale : {f, 0, 1, 4, -1, 99999}) {
    EXPECT_EQ(_lread(stale, buffer, 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(GetLastDosError(), DOSERR_INVALID_HANDLE);
    EXPECT_EQ(_hwrite(stale, buffer, 1), -1);
    EXPECT_EQ(_llseek(stale, 0, 0), -1);
    EXPECT_EQ(_lclose(stale), HFILE_ERROR);
  }
  EXPECT_EQ(_lclose(g), 0);
}

TEST_F(KernelFiles, InjectedFaults) {
  orvanta::testing::InjectFault(Fault::FileOpen, 1, 3);
  HFILE f = _lopen("PAGE.TIF", OF_READ);
  ASSERT_GE(f, 5);
  OFSTRUCT of{};
  EXPECT_EQ(_lopen("PAGE.TIF", OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lcreat("OTHER.TIF", 0), HFILE_ERROR);
  EXPECT_EQ(OpenFile("PAGE.TIF", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_NE(of.nErrCode, 0u);
  EXPECT_FALSE(fs::exists(c_ + "/Faxes/OTHER.TIF"));

  char buffer[4];
  orvanta::testing::InjectFault(Fault::FileRead);
  EXPECT_EQ(_lread(f, buffer, 2), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lread(f, buffer, 2), 2u);
  EXPECT_EQ(_lclose(f), 0);

  f = _lcreat("OUT.DAT", 0);
  ASSERT_GE(f, 5);
  orvanta::testing::InjectFault(Fault::FileWrite);
  EXPECT_EQ(_hwrite(f, "ab", 2), -1);
  EXPECT_EQ(_hwrite(f, "ab", 2), 2);
  EXPECT_EQ(_lclose(f), 0);
}

TEST_F(KernelFiles, OpenFileModesAndFullPathNames) {
  OFSTRUCT of;
  std::memset(&of, 0x55, sizeof of);
  HFILE f = OpenFile("page.tif", &of, OF_EXIST);
  EXPECT_GE(f, 0);
  EXPECT_EQ(OpenFileCount(), 0);  // OF_EXIST closes again
  EXPECT_STREQ(of.szPathName, "C:\\FAXES\\PAGE.TIF");
  EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
  EXPECT_EQ(of.nErrCode, 0u);
  EXPECT_EQ(of.fFixedDisk, 1);

  EXPECT_EQ(OpenFile("missing.tif", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);

  f = OpenFile("C:\\Faxes\\Book.Phb", &of, OF_CREATE | OF_READWRITE);
  ASSERT_GE(f, 5);
  EXPECT_STREQ(of.szPathName, "C:\\FAXES\\BOOK.PHB");
  EXPECT_EQ(_lwrite(f, "entry", 5), 5u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Contents(c_ + "/Faxes/Book.Phb"), "entry");

  f = OpenFile("BOOK.PHB", &of, OF_CREATE);  // empties it
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Contents(c_ + "/Faxes/Book.Phb"), "");

  f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);

  EXPECT_GE(OpenFile("book.phb", &of, OF_DELETE), 0);
  EXPECT_FALSE(fs::exists(c_ + "/Faxes/Book.Phb"));
  EXPECT_EQ(OpenFile("book.phb", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);

  EXPECT_GE(OpenFile((c_ + "/faxes/page.tif").c_str(), &of, OF_EXIST), 0);
  EXPECT_EQ(of.szPathName, "Z:" + UpperSlashes(c_) + "\\FAXES\\PAGE.TIF");
  EXPECT_EQ(OpenFile("A:\\SCAN.TIF", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.fFixedDisk, 0);
  EXPECT_STREQ(of.szPathName, "A:\\SCAN.TIF");

  EXPECT_EQ(OpenFile("..\\x\\..\\y.txt", &of, OF_PARSE), 0);
  EXPECT_STREQ(of.szPathName, "C:\\Y.TXT");
  EXPECT_FALSE(fs::exists(c_ + "/y.txt"));

  // A full name longer than the field is cut, still ended by a NUL.
  std::string deep = "C:\\" + std::string(60, 'D') + "\\" + std::string(60, 'E') + "\\" +
                     std::string(60, 'F') + ".TXT";
  std::memset(&of, 0x55, sizeof of);
  EXPECT_EQ(OpenFile(deep.c_str(), &of, OF_PARSE), 0);
  EXPECT_EQ(std::strlen(of.szPathName), sizeof of.szPathName - 1);
  EXPECT_EQ(std::string(of.szPathName), deep.substr(0, sizeof of.szPathName - 1));
}

TEST_F(KernelFiles, OpenFileFindsBareNamesInTheWindowsDirectories) {
  std::ofstream(c_ + "/WINDOWS/COMAPP.INI") << "[x]\r\n";
  std::ofstream(c_ + "/WINDOWS/SYSTEM/Unidrv.Dll") << "MZ";
  OFSTRUCT of{};
  EXPECT_GE(OpenFile("comapp.ini", &of, OF_EXIST), 0);
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\COMAPP.INI");
  HFILE f = OpenFile("UNIDRV.DLL", &of, OF_READ);
  ASSERT_GE(f, 5);
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\SYSTEM\\UNIDRV.DLL");
  EXPECT_EQ(_lclose(f), 0);
  // Only where a name stands alone, and never to create a file.
  EXPECT_EQ(OpenFile(".\\comapp.ini", &of, OF_EXIST), HFILE_ERROR);
  f = OpenFile("comapp.ini", &of, OF_CREATE);
  ASSERT_GE(f, 5);
  EXPECT_STREQ(of.szPathName, "C:\\FAXES\\COMAPP.INI");
  EXPECT_EQ(_lclose(f), 0);
}

TEST_F(KernelFiles, TemporaryFileNames) {
  char name[144];
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    UINT unique = GetTempFileName(0, "TPXQ", 0, name);
    ASSERT_NE(unique, 0u);
    char expected[32];
    std::snprintf(expected, sizeof expected, "C:\\TEMP\\~TPX%04X.TMP", unique);
    EXPECT_STREQ(name, expected);
    EXPECT_TRUE(seen.insert(name).second);
    EXPECT_TRUE(fs::exists(*orvanta::HostPathOf(name)));  // the name is taken
  }
  EXPECT_EQ(GetTempFileName(0, "AB", 0x1A2B, name), 0x1A2B);
  EXPECT_STREQ(name, "C:\\TEMP\\~AB1A2B.TMP");
  EXPECT_FALSE(fs::exists(*orvanta::HostPathOf(name)));
  EXPECT_EQ(GetTempFileName(TF_FORCEDRIVE | 'c', "Q", 7, name), 7);
  EXPECT_STREQ(name, "C:\\~Q0007.TMP");
  EXPECT_EQ(GetTempDrive(0), 'C');
}

TEST_F(KernelFiles, DirectoryFunctions) {
  struct Case {
    const char* path;
    int result;
    UINT error;
    int errnoValue;
  };
  // An installer tells a missing parent from a folder that is there.
  const Case mkdirs[] = {
      {"C:\\FAXES\\OUT", 0, 0, 0},
      {"C:\\FAXES\\OUT", -1, DOSERR_ACCESS_DENIED, EEXIST},
      {"c:\\faxes\\page.tif", -1, DOSERR_ACCESS_DENIED, EEXIST},
      {"C:\\", -1, DOSERR_ACCESS_DENIED, EEXIST},
      {"C:\\NOPE\\OUT", -1, DOSERR_PATH_NOT_FOUND, ENOENT},
      {"C:\\FAXES\\PAGE.TIF\\OUT", -1, DOSERR_PATH_NOT_FOUND, ENOENT},
      {"Q:\\OUT", -1, DOSERR_PATH_NOT_FOUND, ENOENT},
  };
  for (const Case& c : mkdirs) {
    errno = 0;
    EXPECT_EQ(_mkdir(c.path), c.result) << c.path;
    if (c.result) {
      EXPECT_EQ(GetLastDosError(), c.error) << c.path;
      EXPECT_EQ(errno, c.errnoValue) << c.path;
    }
  }
  EXPECT_TRUE(fs::is_directory(c_ + "/Faxes/OUT"));

  EXPECT_EQ(_access("page.TIF", 0), 0);
  EXPECT_EQ(_access("page.TIF", 2), 0);
  EXPECT_EQ(_access("none.TIF", 0), -1);
  EXPECT_EQ(GetLastDosError(), DOSERR_FILE_NOT_FOUND);

  EXPECT_EQ(_rename("page.tif", "out\\moved.tif"), 0);
  EXPECT_TRUE(fs::exists(c_ + "/Faxes/OUT/moved.tif"));
  std::ofstream(c_ + "/Faxes/other.tif") << "o";
  EXPECT_EQ(_rename("other.tif", "OUT\\MOVED.TIF"), -1);  // never replaces
  EXPECT_EQ(GetLastDosError(), DOSERR_ACCESS_DENIED);
  EXPECT_EQ(_rename("missing.tif", "x.tif"), -1);
  EXPECT_EQ(GetLastDosError(), DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(_rename("other.tif", "OTHER.TIF"), 0);  // a new case of the same name
  EXPECT_TRUE(fs::exists(c_ + "/Faxes/OTHER.TIF"));

  EXPECT_EQ(_rmdir("OUT"), -1);  // not empty
  EXPECT_EQ(_unlink("out\\MOVED.TIF"), 0);
  EXPECT_EQ(_unlink("out\\MOVED.TIF"), -1);
  EXPECT_EQ(GetLastDosError(), DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(_unlink("OUT"), -1);
  EXPECT_EQ(_rmdir("out"), 0);
  EXPECT_FALSE(fs::exists(c_ + "/Faxes/OUT"));
  EXPECT_EQ(_rmdir("out"), -1);
  EXPECT_EQ(GetLastDosError(), DOSERR_PATH_NOT_FOUND);
}

TEST_F(KernelFiles, NewSessionForgetsOpenFiles) {
  HFILE f = _lopen("PAGE.TIF", OF_READ);
  ASSERT_GE(f, 5);
  orvanta::SetSessionRoot(root_);
  EXPECT_EQ(OpenFileCount(), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
}

TEST_F(KernelFiles, SessionRootIsMadeOnFirstUse) {
  std::string fresh = root_ + "/fresh";
  orvanta::SetSessionRoot(fresh);
  EXPECT_EQ(orvanta::SessionRoot(), fresh);
  std::string winIni = Contents(fresh + "/drive_c/WINDOWS/WIN.INI");
  EXPECT_NE(winIni.find("[intl]\r\niCountry=1\r\n"), std::string::npos);
  EXPECT_EQ(GetProfileInt("intl", "iCountry", 0), 1u);
  EXPECT_TRUE(fs::is_directory(fresh + "/drive_c/TEMP"));

  // An existing WIN.INI is kept as it is.
  std::ofstream(fresh + "/drive_c/WINDOWS/WIN.INI", std::ios::trunc) << "[intl]\niCountry=33\n";
  orvanta::SetSessionRoot(fresh);
  EXPECT_EQ(GetProfileInt("intl", "iCountry", 0), 33u);

  // The root the environment names, when the session starts over on "".
  struct Case {
    const char* orvantaRoot;
    const char* dataHome;
    std::string root;
  };
  const std::string envRoot = root_ + "/from-env", data = root_ + "/data";
  for (const Case& c : {Case{envRoot.c_str(), data.c_str(), envRoot},
                        Case{nullptr, data.c_str(), data + "/orvanta"}}) {
    ScopedEnv root("ORVANTA_ROOT", c.orvantaRoot), dataHome("XDG_DATA_HOME", c.dataHome);
    orvanta::SetSessionRoot("");
    EXPECT_EQ(orvanta::SessionRoot(), c.root);
    EXPECT_TRUE(fs::exists(c.root + "/drive_c/WINDOWS/WIN.INI"));
    EXPECT_TRUE(fs::is_directory(c.root + "/drive_c/WINDOWS/SYSTEM"));
  }
}

mode_t ModeOf(const std::string& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST_F(KernelFiles, TheSessionIsPrivate) {
  const std::string fresh = root_ + "/fresh";
  orvanta::SetSessionRoot(fresh);
  ASSERT_EQ(_chdir("C:\\"), 0);
  char temp[144];
  ASSERT_NE(GetTempFileName(0, "PRV", 0, temp), 0);
  HFILE f = _lcreat("C:\\NEW.DAT", 0);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", "NEW.INI"));
  ASSERT_EQ(_mkdir("C:\\MADE"), 0);
  ASSERT_EQ(_mkdir("A:\\DISK1"), 0);
  struct Case {
    std::string host;
    mode_t mode;
  };
  const std::string c = fresh + "/drive_c";
  const Case cases[] = {
      {fresh, 0700},
      {c, 0700},
      {c + "/WINDOWS", 0700},
      {c + "/WINDOWS/SYSTEM", 0700},
      {c + "/TEMP", 0700},
      {c + "/MADE", 0700},
      {fresh + "/drive_a", 0700},
      {c + "/WINDOWS/WIN.INI", 0600},
      {c + "/WINDOWS/NEW.INI", 0600},
      {c + "/NEW.DAT", 0600},
      {*orvanta::HostPathOf(temp), 0600},
  };
  for (const Case& k : cases) EXPECT_EQ(ModeOf(k.host), k.mode) << k.host;

  // A root of the user's that others may enter is closed to them.
  ASSERT_EQ(::chmod(fresh.c_str(), 0755), 0);
  orvanta::SetSessionRoot(fresh);
  EXPECT_EQ(ModeOf(fresh), 0700u);
}

// A root that belongs to someone else is not used: their programs could
// read or plant its files. The session then has no drive C:.
TEST_F(KernelFiles, ARootOfAnotherUserIsRefused) {
  std::string theirs = "/";  // the system's, for a user who is not root
  if (::geteuid() == 0) {
    theirs = root_ + "/theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  }
  ::testing::internal::CaptureStderr();
  orvanta::SetSessionRoot(theirs);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("belongs to another user"), std::string::npos) << said;
  EXPECT_NE(said.find(theirs), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(theirs + "/drive_c"));
  EXPECT_EQ(GetDriveType(2), 0u);
  EXPECT_EQ(_lopen("C:\\WINDOWS\\WIN.INI", OF_READ), HFILE_ERROR);
  EXPECT_FALSE(WriteProfileString("intl", "iCountry", "1"));
  EXPECT_EQ(GetProfileInt("intl", "iCountry", 7), 7u);
  EXPECT_GE(OpenFile((c_ + "/Faxes/Page.Tif").c_str(), nullptr, OF_EXIST), 0);  // host paths do
}

// In a folder others may write, a link planted where a new file is to be
// made would have the program create and fill a file wherever it points.
TEST_F(KernelFiles, NewFilesAreNeverMadeThroughALink) {
  const std::string aim = root_ + "/aim";
  fs::create_directory(aim);
  fs::create_symlink(aim + "/list", c_ + "/Faxes/DLST0001.TPB");
  for (const char* name : {"DLST0001.TPB", "dlst0001.tpb"}) {
    EXPECT_EQ(orvanta::CreateNewFile(name), HFILE_ERROR) << name;
    EXPECT_EQ(GetLastDosError(), DOSERR_FILE_EXISTS) << name;
  }
  EXPECT_EQ(_lcreat("DLST0001.TPB", 0), HFILE_ERROR);
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("DLST0001.TPB", &of, OF_CREATE | OF_WRITE), HFILE_ERROR);

  HFILE f = orvanta::CreateNewFile("C:\\FAXES\\Dlst0002.tpb");
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lwrite(f, "5551234\r\n", 9), 9u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Contents(c_ + "/Faxes/Dlst0002.tpb"), "5551234\r\n");  // the name as given
  EXPECT_EQ(ModeOf(c_ + "/Faxes/Dlst0002.tpb"), 0600u);
  EXPECT_EQ(orvanta::CreateNewFile("DLST0002.TPB"), HFILE_ERROR);
  EXPECT_EQ(GetLastDosError(), DOSERR_FILE_EXISTS);

  // Temporary names: links planted at the numbers to come are passed over.
  const UINT start = GetTickCount() & 0xFFFF;
  for (UINT n = start; n < start + 2000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/TEMP/~TMP%04X.TMP", n & 0xFFFF);
    fs::create_symlink(aim + "/tmp" + std::to_string(n), c_ + name);
  }
  char temp[144];
  ASSERT_NE(GetTempFileName(0, "TMP", 0, temp), 0);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(*orvanta::HostPathOf(temp)))) << temp;
  EXPECT_TRUE(fs::is_empty(aim));
}

TEST_F(KernelFiles, ReplaceFilePutsAWholeCopyInPlace) {
  const std::string target = c_ + "/Faxes/Saved.Tif";
  std::ofstream(target) << "old";
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  char temp[144];
  HFILE f = orvanta::CreateFileBeside("C:\\FAXES\\SAVED.TIF", temp, sizeof temp);
  ASSERT_GE(f, 5);
  EXPECT_EQ(std::string(temp).rfind("C:\\FAXES\\~ORV", 0), 0u) << temp;
  EXPECT_EQ(_lwrite(f, "new", 3), 3u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_TRUE(orvanta::ReplaceFile(temp, "saved.tif"));
  EXPECT_EQ(Contents(target), "new");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_FALSE(fs::exists(*orvanta::HostPathOf(temp)));

  // Refused, with the target as it was.
  std::ofstream(c_ + "/Elsewhere.tmp") << "x";
  fs::create_symlink(c_ + "/Elsewhere.tmp", c_ + "/Faxes/link.tmp");
  struct Case {
    const char* from;
    UINT error;
  };
  for (Case c : {Case{"C:\\ELSEWHERE.TMP", DOSERR_NOT_SAME_DEVICE},
                 Case{"LINK.TMP", DOSERR_ACCESS_DENIED}, Case{"NONE.TMP", DOSERR_FILE_NOT_FOUND}}) {
    EXPECT_FALSE(orvanta::ReplaceFile(c.from, "SAVED.TIF")) << c.from;
    EXPECT_EQ(GetLastDosError(), c.error) << c.from;
    EXPECT_EQ(Contents(target), "new") << c.from;
  }
  // Only a file gives way: a FIFO (or a device, a socket) named as the
  // target stays.
  ASSERT_EQ(::mkfifo((c_ + "/Faxes/pipe.tif").c_str(), 0600), 0);
  f = orvanta::CreateFileBeside("C:\\FAXES\\PIPE.TIF", temp, sizeof temp);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_FALSE(orvanta::ReplaceFile(temp, "PIPE.TIF"));
  EXPECT_EQ(GetLastDosError(), DOSERR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_fifo(c_ + "/Faxes/pipe.tif"));
  fs::remove(*orvanta::HostPathOf(temp));

  // A target that is not there yet gets the name as given.
  f = orvanta::CreateFileBeside("C:\\FAXES\\Fresh.tif", temp, sizeof temp);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_TRUE(orvanta::ReplaceFile(temp, "Fresh.tif"));
  EXPECT_TRUE(fs::is_regular_file(c_ + "/Faxes/Fresh.tif"));
  EXPECT_EQ(orvanta::CreateFileBeside("C:\\FAXES\\X.TIF", temp, 10), HFILE_ERROR);  // no room
}

// Small reads cost few system calls, and give the bytes the file holds:
// after writes through the same or another handle, past the end, around
// large reads.
TEST_F(KernelFiles, ReadsAreBufferedWithTheSameResults) {
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
  std::ofstream(c_ + "/Faxes/Big.Dat", std::ios::binary) << bytes;
  using orvanta::testing::FileReadCount;
  HFILE f = _lopen("BIG.DAT", OF_READWRITE);
  ASSERT_GE(f, 5);
  char buffer[16];

  // A chain walk: a seek and a few bytes at a time, within a few KB.
  long before = FileReadCount();
  for (LONG at = 0; at < 4000; at += 40) {
    ASSERT_EQ(_llseek(f, at, 0), at);
    ASSERT_EQ(_lread(f, buffer, 4), 4u);
    ASSERT_EQ(std::string(buffer, 4), bytes.substr(static_cast<size_t>(at), 4)) << at;
  }
  EXPECT_LE(FileReadCount() - before, 1);
  // A large read goes straight to the caller.
  std::string large(100000, '\0');
  before = FileReadCount();
  ASSERT_EQ(_llseek(f, 50000, 0), 50000);
  EXPECT_EQ(_hread(f, large.data(), 100000), 100000);
  EXPECT_EQ(large, bytes.substr(50000, 100000));
  EXPECT_LE(FileReadCount() - before, 1);

  struct Step {
    const char* what;
    LONG seek;             // where the step starts
    const char* write;     // written there first through `writer`, or null
    bool otherHandle;      // written through a second handle
    std::string expected;  // then read back from `seek`
  };
  HFILE g = _lopen("BIG.DAT", OF_WRITE);
  ASSERT_GE(g, 5);
  const Step steps[] = {
      {"a write through the handle", 8, "WXYZ", false, "WXYZ" + bytes.substr(12, 4)},
      {"a write through another handle", 9, "12", true, "12Z" + bytes.substr(12, 5)},
      {"a write after reading", 4000, "q", false, "q" + bytes.substr(4001, 7)},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(_llseek(f, 0, 0), 0);
    ASSERT_EQ(_lread(f, buffer, 16), 16u);  // read ahead from the start
    HFILE writer = step.otherHandle ? g : f;
    ASSERT_EQ(_llseek(writer, step.seek, 0), step.seek);
    const UINT length = static_cast<UINT>(std::strlen(step.write));
    ASSERT_EQ(_lwrite(writer, step.write, length), length) << step.what;
    ASSERT_EQ(_llseek(f, step.seek, 0), step.seek);
    ASSERT_EQ(_lread(f, buffer, 8), 8u) << step.what;
    EXPECT_EQ(std::string(buffer, 8), step.expected) << step.what;
  }
  // A write after a small read lands where the reader was, not at the end
  // of the block read ahead.
  ASSERT_EQ(_llseek(f, 20, 0), 20);
  ASSERT_EQ(_lread(f, buffer, 2), 2u);
  ASSERT_EQ(_lwrite(f, "!", 1), 1u);
  ASSERT_EQ(_llseek(f, 20, 0), 20);
  ASSERT_EQ(_lread(f, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), bytes.substr(20, 2) + "!" + bytes.substr(23, 1));

  // Past the end: nothing to read; a write there leaves zeros between.
  EXPECT_EQ(_llseek(f, 200010, 0), 200010);
  EXPECT_EQ(_lread(f, buffer, 4), 0u);
  EXPECT_EQ(_lwrite(f, "end", 3), 3u);
  EXPECT_EQ(_llseek(f, 0, 2), 200013);
  EXPECT_EQ(_llseek(f, -14, 2), 199999);
  ASSERT_EQ(_lread(f, buffer, 16), 14u);
  EXPECT_EQ(std::string(buffer, 14), bytes.substr(199999, 1) + std::string(10, '\0') + "end");

  // An empty write ends the file there, for every handle; so does _lcreat.
  ASSERT_EQ(_llseek(g, 5, 0), 5);
  EXPECT_EQ(_lwrite(g, "", 0), 0u);
  ASSERT_EQ(_llseek(f, 0, 0), 0);
  EXPECT_EQ(_lread(f, buffer, 16), 5u);
  HFILE h = _lcreat("BIG.DAT", 0);
  ASSERT_GE(h, 5);
  ASSERT_EQ(_llseek(f, 0, 0), 0);
  EXPECT_EQ(_lread(f, buffer, 16), 0u);

  // Another process's write is seen from the next open.
  std::ofstream(c_ + "/Faxes/Big.Dat", std::ios::binary) << "fresh";
  HFILE fresh = _lopen("BIG.DAT", OF_READ);
  ASSERT_GE(fresh, 5);
  EXPECT_EQ(_lread(fresh, buffer, 16), 5u);
  EXPECT_EQ(std::string(buffer, 5), "fresh");
  for (HFILE open : {f, g, h, fresh}) EXPECT_EQ(_lclose(open), 0);
}

TEST_F(KernelFiles, CurrentDirectoryOfEachDrive) {
  ASSERT_EQ(_chdir("A:\\"), 0);
  ASSERT_EQ(_mkdir("A:\\DISK1"), 0);
  ASSERT_EQ(_chdir("a:disk1"), 0);
  ASSERT_EQ(_chdir("Z:\\USR"), 0);
  ASSERT_EQ(_chdir("C:\\FAXES"), 0);  // C: is current again
  struct Case {
    int drive;             // 1 = A:, 0 = the current one
    const char* expected;  // null: fails
    int errnoValue;
  };
  const Case cases[] = {
      {0, "C:\\Faxes", 0},   {1, "A:\\DISK1", 0},   {3, "C:\\Faxes", 0},   {26, "Z:\\usr", 0},
      {17, nullptr, EACCES}, {27, nullptr, EACCES}, {-1, nullptr, EACCES},
  };
  for (const Case& c : cases) {
    char buffer[64];
    errno = 0;
    LPSTR got = _getdcwd(c.drive, buffer, sizeof buffer);
    if (c.expected == nullptr) {
      EXPECT_EQ(got, nullptr) << c.drive;
      EXPECT_EQ(errno, c.errnoValue) << c.drive;
    } else {
      ASSERT_EQ(got, buffer) << c.drive;
      EXPECT_STREQ(buffer, c.expected) << c.drive;
    }
  }
  char small[4];
  EXPECT_EQ(_getdcwd(3, small, sizeof small), nullptr);
  EXPECT_EQ(errno, ERANGE);
  char* made = _getcwd(nullptr, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made, "C:\\Faxes");
  std::free(made);
}

TEST_F(KernelFiles, OpenFileVerifiesTheFileOpenedBefore) {
  OFSTRUCT of{};
  HFILE f = OpenFile("PAGE.TIF", &of, OF_READ);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  f = OpenFile(nullptr, &of, OF_REOPEN | OF_VERIFY | OF_READ);
  ASSERT_GE(f, 5);
  EXPECT_EQ(_lclose(f), 0);
  const timespec lastYear[2] = {{::time(nullptr) - 366 * 86400, 0},
                                {::time(nullptr) - 366 * 86400, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (c_ + "/Faxes/Page.Tif").c_str(), lastYear, 0), 0);
  EXPECT_EQ(OpenFile(nullptr, &of, OF_REOPEN | OF_VERIFY | OF_READ), HFILE_ERROR);
  EXPECT_NE(of.nErrCode, 0u);
  EXPECT_GE(OpenFile(nullptr, &of, OF_REOPEN | OF_READ | OF_EXIST), 0);  // takes the new time
  EXPECT_GE(OpenFile(nullptr, &of, OF_REOPEN | OF_VERIFY | OF_EXIST), 0);
}

}  // namespace
