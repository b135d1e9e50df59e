// The destination dialog as a user works it: typed numbers, entries picked
// from the book, the warnings, and what reaches the caller's buffer and the
// destination list on disk.
#include <functional>

#include "dialog_ids.h"
#include "dialog_session.h"

namespace {

using teldir_test::CallerBuffer;
using teldir_test::DialogSessionTest;
using namespace teldir;

// Listed sorted: Adams, Brown, Jones, Smith. Adams passes the entry rule but
// not the destination rule (a comma before any digit).
constexpr char kBook[] =
    "Smith\t12 34\r\n"
    "Jones\t(0) 5-6\r\n"
    "Adams\t,123\r\n"
    "Brown\t0,123\r\n";
constexpr char kList[] = "C:\\DLST0001.TPB";
constexpr char kEnterANumber[] =
    "Enter a fax number or select\none or more entries from the Phone Book.";
constexpr char kDeselectFirst[] =
    "Deselect Phone Book entries if you wish\nto enter a single destination by hand.";

struct MailerSession {
  const char* name;
  std::function<void(DialogSessionTest&)> steps;
  int result;
  std::string destination;
  std::string listFile;  // what C:\DLST0001.TPB holds; empty: no such file
  std::vector<std::string> messages;
};

std::string Shows(int id, const std::string& text) { return DialogSessionTest::Expect(id, text); }

const std::vector<MailerSession>& Sessions() {
  static const std::vector<MailerSession> sessions{
      {"TypedNumberWithoutName",
       [](DialogSessionTest& t) { t.Script("type 0 12 34\nclick 1"); },
       1,
       "01234",
       "",
       {}},
      {"TypedNumberAndName",
       [](DialogSessionTest& t) { t.Script("type (0) 12-34\nkey Tab\ntype J. Doe\nclick 1"); },
       1,
       kList,
       "J. Doe\t01234\r\n",
       {}},
      {"OneEntry",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.Check([] { return Shows(IDC_NAMES, "Jones") + Shows(IDC_NUMBERS, "(0) 5-6"); });
         t.Script("click 1");
       },
       1,
       kList,
       "Jones\t056\r\n",
       {}},
      {"SeveralEntriesInListOrder",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Brown");
         t.ClickItem(IDC_BOOK_LIST, "Smith", VK_SHIFT);
         t.Check([] {
           return Shows(IDC_NAMES, "<List Selected>") + Shows(IDC_NUMBERS, "<List Selected>");
         });
         t.Script("click 1");
       },
       1,
       kList,
       "Brown\t0,123\r\nJones\t056\r\nSmith\t1234\r\n",
       {}},
      {"DoubleClickSendsAtOnce",
       [](DialogSessionTest& t) { t.ClickItem(IDC_BOOK_LIST, "Smith", 0, 2); },
       1,
       kList,
       "Smith\t1234\r\n",
       {}},
      {"AnEntryTheDestinationRuleRefusesIsNotLeftOut",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Adams");
         t.ClickItem(IDC_BOOK_LIST, "Brown", VK_SHIFT);
         t.Script("click 1\nanswer OK\nclick 2");
       },
       0,
       "(old)",
       "",
       {"Be Sure To Type A Phone Number"}},
      {"TypingOverOneEntryIsUndone",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.ClickComboField(IDC_NUMBERS);
         t.Script("type 9\nanswer OK");
         t.Check([] { return Shows(IDC_NUMBERS, "(0) 5-6") + Shows(IDC_NAMES, "Jones"); });
         t.Script("click 1");
       },
       1,
       kList,
       "Jones\t056\r\n",
       {kDeselectFirst}},
      {"TypingOverSeveralEntriesIsUndone",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Brown");
         t.ClickItem(IDC_BOOK_LIST, "Jones", VK_SHIFT);
         t.ClickComboField(IDC_NAMES);
         t.Script("type x\nanswer OK");
         t.Check([] { return Shows(IDC_NAMES, "<List Selected>"); });
         t.Script("click 2");
       },
       0,
       "(old)",
       "",
       {kDeselectFirst}},
      {"DeselectAllLetsTheUserType",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.Script("click 306\ntype 555\nclick 1");
       },
       1,
       "555",
       "",
       {}},
      {"NothingTypedNorSelected",
       [](DialogSessionTest& t) { t.Script("click 1\nanswer OK\nclick 2"); },
       0,
       "(old)",
       "",
       {kEnterANumber}},
      {"TypedNumberWithoutDigits",
       [](DialogSessionTest& t) { t.Script("type (-)\nclick 1\nanswer OK\nclick 2"); },
       0,
       "(old)",
       "",
       {"Be Sure To Type A Phone Number\n There are no digits!"}},
      {"AbortRightAfterOpening",
       [](DialogSessionTest& t) { t.Script("click 2"); },
       0,
       "(old)",
       "",
       {}},
      {"CloseFromTheSystemMenu",
       [](DialogSessionTest& t) { t.Script("close"); },
       0,
       "(old)",
       "",
       {}},
  };
  return sessions;
}

void PrintTo(const MailerSession& session, std::ostream* out) { *out << session.name; }

class MailerSessionTest : public DialogSessionTest,
                          public ::testing::WithParamInterface<MailerSession> {};

TEST_P(MailerSessionTest, BufferAndFilesAfterTheSession) {
  const MailerSession& session = GetParam();
  WriteFile("C:\\TELDIR.PHB", kBook);
  session.steps(*this);
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), session.result);
  EXPECT_EQ(buffer.Destination(), session.destination);
  EXPECT_EQ(buffer.SendTime(), "URGENT");
  EXPECT_TRUE(buffer.OutsideFieldsIntact());
  if (session.listFile.empty())
    EXPECT_FALSE(Exists(kList));
  else
    EXPECT_EQ(ReadFile(kList).value_or("<none>"), session.listFile);
  EXPECT_EQ(MessageTexts(), session.messages);
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB").value_or(""), kBook);  // the book is only read
}

INSTANTIATE_TEST_SUITE_P(Sessions, MailerSessionTest, ::testing::ValuesIn(Sessions()),
                         [](const auto& param) { return std::string(param.param.name); });

class MailerTest : public DialogSessionTest {};

TEST_F(MailerTest, SelectAllOverMoreEntriesThanTheArrayHolds) {
  std::string book;
  std::string expected;
  for (int i = 120; i >= 1; --i) {  // written in reverse, listed sorted
    char line[40];
    wsprintf(line, "Name%03d\t%d 00\r\n", i, i);
    book += line;
  }
  for (int i = 1; i <= 120; ++i) {
    char line[40];
    wsprintf(line, "Name%03d\t%d00\r\n", i, i);
    expected += line;
  }
  WriteFile("C:\\TELDIR.PHB", book);
  Script("click 303");
  Check([] {
    return Expect(IDC_NAMES, "<All Entries Selected>") +
           Expect(IDC_NUMBERS, "<All Entries Selected>");
  });
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), kList);
  EXPECT_EQ(ReadFile(kList).value_or(""), expected);
  EXPECT_GE(State().selectionCapacity, 120);
}

// A book of more entries than the list holds: the user is told how many
// are listed, and what is selected goes out whole, to the last item.
class LargeBookTest : public MailerTest {
 protected:
  void SetUp() override {
    MailerTest::SetUp();
    std::string book;
    for (int i = 0; i < 40000; ++i) {
      char line[40];
      wsprintf(line, "Name%05d\t%d\r\n", i, 100000 + i);
      book += line;
    }
    WriteFile("C:\\TELDIR.PHB", book);
  }
  // The first `count` entries of the book, as a destination list holds them.
  static std::string Entries(int from, int count) {
    std::string lines;
    for (int i = from; i < from + count; ++i) {
      char line[40];
      wsprintf(line, "Name%05d\t%d\r\n", i, 100000 + i);
      lines += line;
    }
    return lines;
  }
  // Items of the list, read when a step runs.
  int listed_ = 0;
  void CountListed() {
    Check([this] {
      listed_ =
          static_cast<int>(SendDlgItemMessage(GetActiveWindow(), IDC_BOOK_LIST, LB_GETCOUNT, 0, 0));
      return listed_ > 0 && listed_ < 40000 ? std::string() : std::to_string(listed_) + " listed";
    });
  }
  std::string TooLarge() const {
    return "Phone book too large :\n\"C:\\TELDIR.PHB\"\nOnly " + std::to_string(listed_) +
           " of its entries can be listed.";
  }
};

TEST_F(LargeBookTest, SelectAllSendsEveryListedEntry) {
  Script("answer OK");
  CountListed();
  Script("click 303\nclick 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), kList);
  EXPECT_EQ(ReadFile(kList).value_or(""), Entries(0, listed_));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{TooLarge()});
  EXPECT_EQ(orvanta::testing::MessageBoxes()[0].caption, "Phone Book");
}

TEST_F(LargeBookTest, TheLastListedEntryIsSentToo) {
  Script("answer OK");
  CountListed();
  Do([this] {
    char name[16];
    wsprintf(name, "Name%05d", listed_ - 1);
    return orvanta::script::RunStep(std::string("select 201 ") + name);
  });
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(ReadFile(kList).value_or(""), Entries(listed_ - 1, 1));
}

TEST_F(MailerTest, SelectAllOnAnEmptyBookOnlyBeeps) {
  WriteFile("C:\\TELDIR.PHB", "");
  Script("click 303\nclick 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(MailerTest, NullBufferIsRefusedWithoutADialog) {
  EXPECT_EQ(RunTransmissionParams(nullptr), 0);
  EXPECT_EQ(OnlyMessage(),
            "Information buffer not passed to Phone Book.\nUnable to initialise correctly. | "
            "Zelta Telecom Phone Book | 0");
}

TEST_F(MailerTest, MissingBookIsCreatedAndShown) {
  Check([] { return Expect(IDC_BOOK_STATUS, "C:\\TELDIR.PHB"); });
  Script("click 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB").value_or("<none>"), "");
  EXPECT_EQ(Setting("PHONE BOOK", "FILENAME"), "C:\\TELDIR.PHB");
}

TEST_F(MailerTest, DestinationListsAreNumberedInDefaultDir) {
  WriteComAppIni("[PARAMETERS]\r\nDEFAULTDIR=C:\\FAX\r\n");
  WriteFile("C:\\TELDIR.PHB", kBook);
  WriteFile("C:\\FAX\\DLST0001.TPB", "kept\t1\r\n");
  ClickItem(IDC_BOOK_LIST, "Smith");
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), "C:\\FAX\\DLST0002.TPB");
  EXPECT_EQ(ReadFile("C:\\FAX\\DLST0002.TPB").value_or(""), "Smith\t1234\r\n");
  EXPECT_EQ(ReadFile("C:\\FAX\\DLST0001.TPB").value_or(""), "kept\t1\r\n");
}

// A destination list is made new, never through a link another user of a
// shared DEFAULTDIR planted: the link and what it names stay as they were.
TEST_F(MailerTest, APlantedLinkIsPassedOver) {
  WriteComAppIni("[PARAMETERS]\r\nDEFAULTDIR=C:\\FAX\r\n");
  WriteFile("C:\\TELDIR.PHB", kBook);
  const std::filesystem::path fax = root_ / "drive_c" / "FAX";
  std::filesystem::create_directories(fax);
  const std::filesystem::path dangling = root_ / "elsewhere" / "victim.txt";
  const std::filesystem::path existing = root_ / "theirs.txt";
  std::filesystem::create_directories(dangling.parent_path());
  std::ofstream(existing) << "theirs";
  std::filesystem::create_symlink(dangling, fax / "DLST0001.TPB");
  std::filesystem::create_symlink(existing, fax / "dlst0002.tpb");
  ClickItem(IDC_BOOK_LIST, "Smith");
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), "C:\\FAX\\DLST0003.TPB");
  EXPECT_EQ(ReadFile("C:\\FAX\\DLST0003.TPB").value_or(""), "Smith\t1234\r\n");
  EXPECT_FALSE(std::filesystem::exists(dangling));
  EXPECT_TRUE(std::filesystem::is_symlink(fax / "DLST0001.TPB"));
  std::ifstream in(existing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
  EXPECT_FALSE(std::filesystem::is_symlink(fax / "DLST0003.TPB"));
  EXPECT_EQ(std::filesystem::status(fax / "DLST0003.TPB").permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(MailerTest, GrowingTheArrayFailsWithItsMessage) {
  std::string book;
  for (int i = 1; i <= 60; ++i) {
    char line[40];
    wsprintf(line, "Name%03d\t%d\r\n", i, i);
    book += line;
  }
  WriteFile("C:\\TELDIR.PHB", book);
  Script("click 303");
  FailFromHere(orvanta::testing::Fault::GlobalAlloc, 0, 10);
  Script("click 1\nanswer OK");
  StopFailing();
  Script("click 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Memory allocation failure"});
  EXPECT_EQ(orvanta::testing::MessageBoxes()[0].caption, "Zelta Telecom Phone Book Error");
}

// Without a place for a destination list a typed number is sent directly;
// selected entries cannot be, and the dialog stays.
TEST_F(MailerTest, DestinationListThatCannotBeMade) {
  WriteComAppIni("[PARAMETERS]\r\nDEFAULTDIR=X\r\n");
  WriteFile("C:\\TELDIR.PHB", kBook);
  const char* const refused =
      "Incorrect parameters in COMAPP.INI\r\nUnable to create temporary Phone Book File.";
  ClickItem(IDC_BOOK_LIST, "Smith");
  Script("click 1\nanswer OK\nclick 306\ntype 0 12\nkey Tab\ntype J. Doe\nclick 1\nanswer OK");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), "012");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{refused, refused}));
}

TEST_F(MailerTest, ListThatCannotBeWrittenIsNotHandedOver) {
  WriteFile("C:\\TELDIR.PHB", kBook);
  ClickItem(IDC_BOOK_LIST, "Smith");
  FailFromHere(orvanta::testing::Fault::FileWrite, 0, 100);
  Script("click 1\nanswer OK");
  StopFailing();
  Script("click 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_EQ(buffer.Destination(), "(old)");
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{
                "Unable to create temporary Phone Book File.\nYou disk may be full."});
}

}  // namespace
