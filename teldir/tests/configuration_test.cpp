#include "configuration.h"

#include <string>

#include "phone_book_file.h"
#include "teldir/teldir.h"
#include "teldir_test_support.h"

namespace {

using orvanta::testing::Fault;
using orvanta::testing::InjectFault;
using teldir::BookCheck;
using teldir::CurrentPhoneBook;
using teldir::EnsurePhoneBook;
using teldir::MakeDestinationListName;
using teldir::NormaliseDirectory;
using teldir::ResolvePhoneBook;

constexpr char kEnsureCaption[] = " | Zelta Telecom Fax Driver : Phone Book | 0";
constexpr char kListCaption[] = " | Zelta Telecom Phone Book | 0";

class ConfigurationTest : public teldir_test::SessionTest {
 protected:
  std::string Resolve(bool expected) {
    char path[teldir::kPhoneBookPathChars + 1] = {};
    EXPECT_EQ(ResolvePhoneBook(0, path), expected);
    return path;
  }
  std::string NextList(bool expected = true) {
    char path[kDestinationBytes] = {};
    orvanta::DosFile list;
    EXPECT_EQ(MakeDestinationListName(0, path, list), expected);
    EXPECT_EQ(list.IsOpen(), expected);
    return path;
  }
};

TEST_F(ConfigurationTest, ResolveDefaultsToTheRootBookAndWritesItBack) {
  EXPECT_EQ(Resolve(true), "C:\\TELDIR.PHB");
  EXPECT_EQ(Setting("PHONE BOOK", "FILENAME"), "C:\\TELDIR.PHB");
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB"), "");
  EXPECT_EQ(CurrentPhoneBook(), nullptr) << "the callers set the current book";

  // An existing book is handed out untouched.
  WriteComAppIni("[PHONE BOOK]\nFILENAME=C:\\BOOKS\\MINE.PHB\n[PARAMETERS]\nOTHER=1\n");
  WriteFile("C:\\BOOKS\\MINE.PHB", "Ann\t1\r\n");
  EXPECT_EQ(Resolve(true), "C:\\BOOKS\\MINE.PHB");
  EXPECT_EQ(ReadFile("C:\\BOOKS\\MINE.PHB"), "Ann\t1\r\n");
  EXPECT_EQ(Setting("PARAMETERS", "OTHER"), "1");
  EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(ConfigurationTest, ResolveNamesTheBookThatCannotBeCreated) {
  WriteComAppIni("[PHONE BOOK]\nFILENAME=C:\\NODIR\\MINE.PHB\n");
  Resolve(false);
  EXPECT_EQ(OnlyMessage(),
            "Failure in creating phone book file :\"C:\\NODIR\\MINE.PHB\".\nThis filename may be "
            "invalid - check the .INI file\nOr your disk may be full. | Zelta Telecom Fax Driver : "
            "Phone Book Error | 0");

  WriteComAppIni("");
  InjectFault(Fault::FileOpen, 1);  // the existence check passes, creating fails
  Resolve(false);
  EXPECT_EQ(OnlyMessage(),
            "Failure in creating default phone book file :\"C:\\TELDIR.PHB\".\nYour disk may be "
            "full. | Zelta Telecom Fax Driver : Phone Book Error | 0");

  // A dangling link in the book's place is not followed.
  const std::filesystem::path target = root_ / "elsewhere.phb";
  std::filesystem::create_symlink(target, root_ / "drive_c" / "TELDIR.PHB");
  Resolve(false);
  EXPECT_NE(OnlyMessage().find("Failure in creating default phone book file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ConfigurationTest, EnsureMakesTheDefaultBookInDefaultDir) {
  WriteComAppIni("[PARAMETERS]\nDEFAULTDIR=C:\\ORVANTA\n");
  std::filesystem::create_directories(Host("C:\\") + "/ORVANTA");
  EXPECT_EQ(EnsurePhoneBook(0), BookCheck::Ready);
  EXPECT_STREQ(CurrentPhoneBook(), "C:\\ORVANTA\\TELDIR.PHB");
  EXPECT_EQ(Setting("PHONE BOOK", "FILENAME"), "C:\\ORVANTA\\TELDIR.PHB");
  EXPECT_EQ(ReadFile("C:\\ORVANTA\\TELDIR.PHB"), "");
  EXPECT_EQ(MessageCount(), 0u);

  // With a current book, the settings are not read again; an existing file is kept.
  WriteFile("C:\\ORVANTA\\TELDIR.PHB", "Ann\t1\r\n");
  WriteComAppIni("");
  EXPECT_EQ(EnsurePhoneBook(0), BookCheck::Ready);
  EXPECT_EQ(ReadFile("C:\\ORVANTA\\TELDIR.PHB"), "Ann\t1\r\n");
}

TEST_F(ConfigurationTest, EnsureUsesFileNameAsItStands) {
  WriteComAppIni("[PHONE BOOK]\nFILENAME=C:\\MINE.PHB\n[PARAMETERS]\nDEFAULTDIR=C:\\ORVANTA\n");
  EXPECT_EQ(EnsurePhoneBook(0), BookCheck::Ready);
  EXPECT_STREQ(CurrentPhoneBook(), "C:\\MINE.PHB");
  EXPECT_TRUE(Exists("C:\\MINE.PHB"));
}

TEST_F(ConfigurationTest, EnsureFailuresAndTheirMessages) {
  struct Case {
    std::string ini;
    std::string message;
    BookCheck result;
  };
  const std::vector<Case> cases{
      {"", "Unable to locate COMAPP.INI or Incorrect parameters\r\nUnable to create Phone Book",
       BookCheck::NotAllowed},
      {"[PARAMETERS]\nOTHER=1\n",
       "Unable to locate COMAPP.INI or Incorrect parameters\r\nUnable to create Phone Book",
       BookCheck::NotAllowed},
      {"[PARAMETERS]\nDEFAULTDIR=D\n",
       "Incorrect parameters in COMAPP.INI\r\nUnable to create Phone Book", BookCheck::NotAllowed},
      {"[PARAMETERS]\nDEFAULTDIR=    \n",
       "Incorrect parameters in COMAPP.INI\r\nUnable to create Phone Book", BookCheck::NotAllowed},
      {"[PARAMETERS]\nDEFAULTDIR=C:\\NODIR\n",
       "Failure in creating phone book file :\"C:\\NODIR\\TELDIR.PHB\".\nYour disk may be full",
       BookCheck::CannotCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    teldir::ReleaseLibraryState();
    WriteComAppIni(c.ini);
    EXPECT_EQ(EnsurePhoneBook(0), c.result);
    EXPECT_EQ(OnlyMessage(), c.message + kEnsureCaption);
  }

  teldir::ReleaseLibraryState();
  InjectFault(Fault::LocalAlloc);
  EXPECT_EQ(EnsurePhoneBook(0), BookCheck::NotAllowed);
  EXPECT_EQ(
      OnlyMessage(),
      std::string("Memory allocation Failure.\r\nUnable to create Phone Book") + kEnsureCaption);
}

TEST_F(ConfigurationTest, NormaliseDirectoryTrimsAndEndsWithABackslash) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"C:\\ORVANTA   ", "C:\\ORVANTA\\"}, {"C:\\", "C:\\"}, {"C:", "C:\\"}};
  for (const auto& [input, expected] : cases) {
    char text[64];
    lstrcpy(text, input.c_str());
    ASSERT_NE(NormaliseDirectory(text), nullptr) << input;
    EXPECT_EQ(text, expected);
  }
  for (const char* bad : {"", "D", "     ", "D   "}) {
    char text[16];
    lstrcpy(text, bad);
    EXPECT_EQ(NormaliseDirectory(text), nullptr) << "[" << bad << "]";
  }
}

TEST_F(ConfigurationTest, DestinationListsTakeTheLowestFreeNumber) {
  EXPECT_EQ(NextList(), "C:\\DLST0001.TPB") << "DEFAULTDIR missing: the root of C:";
  EXPECT_EQ(ReadFile("C:\\DLST0001.TPB"), "");

  WriteComAppIni("[PARAMETERS]\nDEFAULTDIR=C:\\ORVANTA\n");
  std::filesystem::create_directories(Host("C:\\") + "/ORVANTA");
  EXPECT_EQ(NextList(), "C:\\ORVANTA\\DLST0001.TPB");
  EXPECT_EQ(NextList(), "C:\\ORVANTA\\DLST0002.TPB");
  EXPECT_EQ(NextList(), "C:\\ORVANTA\\DLST0003.TPB");
  std::filesystem::remove(Host("C:\\ORVANTA\\DLST0001.TPB"));
  EXPECT_EQ(NextList(), "C:\\ORVANTA\\DLST0001.TPB");
  EXPECT_EQ(NextList(), "C:\\ORVANTA\\DLST0004.TPB");
  EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(ConfigurationTest, DestinationListFailures) {
  const std::string badDirectory =
      "Incorrect parameters in COMAPP.INI\r\nUnable to create temporary Phone Book File." +
      std::string(kListCaption);
  const std::string notCreated =
      "Unable to create temporary Phone Book File.\nYou disk may be full." +
      std::string(kListCaption);

  for (const char* directory : {"D", "    ", "D   "}) {
    WriteComAppIni(std::string("[PARAMETERS]\nDEFAULTDIR=") + directory + "\n");
    EXPECT_EQ(NextList(false), "") << "[" << directory << "]";
    EXPECT_EQ(OnlyMessage(), badDirectory);
  }

  WriteComAppIni("[PARAMETERS]\nDEFAULTDIR=C:\\FULL\n");
  const std::filesystem::path full = root_ / "drive_c" / "FULL";
  std::filesystem::create_directories(full);
  for (int n = 1; n <= 9999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "DLST%04d.TPB", n);
    std::ofstream(full / name).flush();
  }
  EXPECT_EQ(NextList(false), "");
  EXPECT_EQ(OnlyMessage(), badDirectory) << "all 9999 names taken";

  WriteComAppIni("[PARAMETERS]\nDEFAULTDIR=C:\\NODIR\n");
  EXPECT_EQ(NextList(false), "");
  EXPECT_EQ(OnlyMessage(), notCreated);

  // 116 characters of directory and the 12 of the name would fill the
  // 128-byte field without its NUL.
  const std::string deep = "C:\\" + std::string(112, 'D') + "\\";
  std::filesystem::create_directories(Host("C:\\") + "/" + std::string(112, 'D'));
  WriteComAppIni("[PARAMETERS]\nDEFAULTDIR=" + deep + "\n");
  EXPECT_EQ(NextList(false), "");
  EXPECT_EQ(OnlyMessage(), notCreated);
  const std::string fits = "C:\\" + std::string(111, 'E');
  std::filesystem::create_directories(Host("C:\\") + "/" + std::string(111, 'E'));
  WriteComAppIni("[PARAMETERS]\nDEFAULTDIR=" + fits + "\n");
  EXPECT_EQ(NextList().size(), 127u);
}

}  // namespace
