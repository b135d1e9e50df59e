// Open Phone Book...: choosing another book in the common Open dialog,
// creating a missing one with ".PHB" added, and working with it.
#include "choose_phone_book.h"
#include "dialog_ids.h"
#include "dialog_session.h"
#include "win16/commdlg.h"

namespace {

using teldir_test::CallerBuffer;
using teldir_test::DialogSessionTest;
using namespace teldir;

constexpr char kCreateIt[] = "The Phone Book chosen does not exist.\nWould you like to create it?";

class OpenPhoneBookTest : public DialogSessionTest {
 public:
  void SetUp() override {
    DialogSessionTest::SetUp();
    WriteFile("C:\\TELDIR.PHB", "Smith\t12 34\r\n");
    std::filesystem::create_directories(Host("C:\\BOOKS"));
  }
  // Names a file in the Open dialog and confirms it.
  void ChooseFile(const std::string& path) {
    Script("click 302");
    Check([] {
      char title[100] = {};
      GetWindowText(GetActiveWindow(), title, sizeof title);
      return std::string(title) == "Open Phone Book" ? std::string()
                                                     : "title " + std::string(title);
    });
    Script("type " + path + "\nclick 1");
  }
};

TEST_F(OpenPhoneBookTest, MissingBookIsCreatedWithItsExtension) {
  ChooseFile("C:\\BOOKS\\CLIENTS");
  Script("answer Yes");
  // The Open dialog hands back its path in upper case.
  Check([] { return Expect(IDC_BOOK_STATUS, "C:\\BOOKS\\CLIENTS.PHB"); });
  // The new book is the one in use: an entry added to it lands there.
  Script("click 203");
  SetField(IDC_ENTRY_NAME, "Brown");
  SetField(IDC_ENTRY_NUMBER, "777");
  Script("click 208\nclick 204\nclick 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(ReadFile("C:\\BOOKS\\CLIENTS.PHB").value_or("<none>"), "Brown\t777\r\n");
  EXPECT_EQ(ReadFile("C:\\DLST0001.TPB").value_or("<none>"), "Brown\t777\r\n");
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB").value_or(""), "Smith\t12 34\r\n");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCreateIt});
  EXPECT_EQ(orvanta::testing::MessageBoxes()[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(orvanta::testing::MessageBoxes()[0].caption, "Zelta Telecom Fax Driver : Phone Book");
}

// A name without extension whose book with ".PHB" exists: that book is
// used as it stands, never emptied.
TEST_F(OpenPhoneBookTest, ABookOfTheNameWithItsExtensionIsKept) {
  WriteFile("C:\\BOOKS\\CLIENTS.PHB", "Jones\t56\r\n");
  ChooseFile("C:\\BOOKS\\CLIENTS");
  Script("answer Yes");
  Check([] { return Expect(IDC_BOOK_STATUS, "C:\\BOOKS\\CLIENTS.PHB"); });
  ClickItem(IDC_BOOK_LIST, "Jones");
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(ReadFile("C:\\BOOKS\\CLIENTS.PHB").value_or("<none>"), "Jones\t56\r\n");
  EXPECT_EQ(ReadFile("C:\\DLST0001.TPB").value_or("<none>"), "Jones\t56\r\n");
}

TEST_F(OpenPhoneBookTest, DecliningCreatesNothingAndKeepsTheBook) {
  ChooseFile("C:\\BOOKS\\CLIENTS");
  Script("answer No");
  Check([] { return Expect(IDC_BOOK_STATUS, "C:\\TELDIR.PHB"); });
  ClickItem(IDC_BOOK_LIST, "Smith");
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_FALSE(Exists("C:\\BOOKS\\CLIENTS.PHB"));
  EXPECT_FALSE(Exists("C:\\BOOKS\\CLIENTS"));
  EXPECT_EQ(ReadFile("C:\\DLST0001.TPB").value_or("<none>"), "Smith\t1234\r\n");
}

TEST_F(OpenPhoneBookTest, ExistingBookIsListedInsteadOfTheOldOne) {
  WriteFile("C:\\BOOKS\\OTHER.TXT", "Zola\t0 1\r\nYates\t2\r\n");
  ChooseFile("C:\\BOOKS\\OTHER.TXT");
  Check([] {
    const LRESULT count = SendDlgItemMessage(GetActiveWindow(), IDC_BOOK_LIST, LB_GETCOUNT, 0, 0);
    return Expect(IDC_BOOK_STATUS, "C:\\BOOKS\\OTHER.TXT") +
           (count == 2 ? std::string() : "count " + std::to_string(count));
  });
  Script("click 303\nclick 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(ReadFile("C:\\DLST0001.TPB").value_or("<none>"), "Yates\t2\r\nZola\t01\r\n");
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(OpenPhoneBookTest, BookThatCannotBeCreatedIsReported) {
  ChooseFile("C:\\BOOKS\\CLIENTS");
  // After Yes: the look for CLIENTS.PHB passes, its making fails.
  FailFromHere(orvanta::testing::Fault::FileOpen, 1, 1);
  Script("answer Yes\nanswer OK");
  StopFailing();
  Check([] { return Expect(IDC_BOOK_STATUS, "C:\\TELDIR.PHB"); });
  Script("click 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_FALSE(Exists("C:\\BOOKS\\CLIENTS.PHB"));
  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            "Cannot create the Phone Book :\n\"C:\\BOOKS\\CLIENTS.PHB\"\nYour disk may be full.");
  EXPECT_EQ(boxes[1].caption, "Zelta Telecom Fax Driver : Phone Book Error");
}

TEST(AddDefaultExtension, OnlyANameWithoutFullStopAfterTheLastBackslash) {
  struct Case {
    const char* path;
    const char* after;
    bool result;
  };
  const Case cases[] = {
      {"C:\\BOOKS\\NEW", "C:\\BOOKS\\NEW.PHB", true},
      {"C:\\BOOKS\\NEW.TXT", "C:\\BOOKS\\NEW.TXT", true},
      {"C:\\MY.DIR\\NEW", "C:\\MY.DIR\\NEW.PHB", true},
      {"NEW", "NEW", false},
  };
  for (const Case& c : cases) {
    char path[kChosenPathBytes];
    lstrcpy(path, c.path);
    EXPECT_EQ(AddDefaultExtension(path, sizeof path), c.result) << c.path;
    EXPECT_STREQ(path, c.after);
  }
  // No room for the extension: the path stays as it is.
  char full[12] = "C:\\A\\NAMES";
  EXPECT_TRUE(AddDefaultExtension(full, sizeof full));
  EXPECT_STREQ(full, "C:\\A\\NAMES");
}

}  // namespace
