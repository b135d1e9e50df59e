// The editing dialog opened from the destination dialog: add, modify and
// delete as a user works them, the book on disk after each, and the
// selection carried back and forth between the two dialogs.
#include <functional>

#include "dialog_ids.h"
#include "dialog_session.h"

namespace {

using teldir_test::CallerBuffer;
using teldir_test::DialogSessionTest;
using namespace teldir;

constexpr char kLongName[] = "A very long name that is much wider than the list column";
// Listed sorted: the long name, Jones, Smith, Smithson. The line without a
// TAB is no entry and must survive every change.
const std::string kBook = std::string("Smith\t12 34\r\n") + "Jones\t(0) 5-6\r\n" +
                          "legacy line without tab\r\n" + kLongName + "\t99\r\n" +
                          "Smithson\t111\r\n";
constexpr char kList[] = "C:\\DLST0001.TPB";
constexpr UINT kStop = MB_OK | MB_ICONHAND;

std::string Line(const std::string& name, const std::string& number) {
  return name + "\t" + number + "\r\n";
}
// kBook without the line of `name`.
std::string BookWithout(const std::string& name, const std::string& number) {
  std::string book = kBook;
  book.erase(book.find(Line(name, number)), Line(name, number).size());
  return book;
}

// The selected item of the editing dialog's list, up to its padding.
std::string SelectedName() {
  const HWND list = GetDlgItem(GetActiveWindow(), IDC_BOOK_LIST);
  const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (index < 0) return "<none>";
  char text[400] = {};
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  std::string name = text;
  return name.substr(0, name.find_first_of(" \t"));
}
std::string ExpectSelected(const std::string& name) {
  const std::string got = SelectedName();
  return got == name ? std::string() : "the list selects \"" + got + "\"";
}
std::string ExpectFocusOn(int id, bool textSelected) {
  const HWND edit = GetDlgItem(GetActiveWindow(), id);
  if (GetFocus() != edit) return "focus not on " + std::to_string(id);
  const DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
  if (textSelected && (LOWORD(selection) != 0 || HIWORD(selection) != GetWindowTextLength(edit)))
    return "text of " + std::to_string(id) + " not selected";
  return std::string();
}

struct EditSession {
  const char* name;
  // Steps from the destination dialog; they end in it.
  std::function<void(DialogSessionTest&)> steps;
  std::string book;                   // the book on disk afterwards
  std::string listFile;               // C:\DLST0001.TPB afterwards; empty: none (aborted)
  std::vector<std::string> messages;  // text | caption | style
};

std::string Box(const std::string& text, const char* caption = "Phone Book", UINT style = kStop) {
  return text + " | " + caption + " | " + std::to_string(style);
}

const std::vector<EditSession>& Sessions() {
  static const std::vector<EditSession> sessions{
      {"SelectionCarriedInAndBack",
       [](DialogSessionTest& t) {
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.Script("click 203");
         t.Check([] {
           return ExpectSelected("Jones") + DialogSessionTest::Expect(IDC_ENTRY_NAME, "Jones") +
                  DialogSessionTest::Expect(IDC_ENTRY_NUMBER, "(0) 5-6");
         });
         t.Script("click 204\nclick 1");
       },
       kBook,
       Line("Jones", "056"),
       {}},
      {"LongNameShownWhole",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "A very");
         t.Check([] { return DialogSessionTest::Expect(IDC_ENTRY_NAME, kLongName); });
         t.Script("click 204\nclick 2");
       },
       kBook,
       "",
       {}},
      {"AddEntrySelectsItHereAndInTheDestinationDialog",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.SetField(IDC_ENTRY_NAME, "Brown");
         t.SetField(IDC_ENTRY_NUMBER, "777");
         t.Script("click 208");
         t.Check([] { return ExpectSelected("Brown") + ExpectFocusOn(IDC_ENTRY_NAME, true); });
         t.Script("click 204");
         t.Check([] { return DialogSessionTest::Expect(IDC_NAMES, "Brown"); });
         t.Script("click 1");
       },
       kBook + Line("Brown", "777"),
       Line("Brown", "777"),
       {}},
      {"EnterOnTheAddButtonAdds",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.SetField(IDC_ENTRY_NAME, "Brown");
         t.SetField(IDC_ENTRY_NUMBER, "!P9W12");
         t.Script("key Tab\nkey Enter\nclick 204\nclick 2");
       },
       kBook + Line("Brown", "!P9W12"),
       "",
       {}},
      {"EnterOnTheListRefillsTheFields",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.Do([] {
           SetDlgItemText(GetActiveWindow(), IDC_ENTRY_NAME, "changed");
           return std::string();
         });
         t.Script("key Enter");
         t.Check([] { return DialogSessionTest::Expect(IDC_ENTRY_NAME, "Jones"); });
         t.Script("click 204\nclick 2");
       },
       kBook,
       "",
       {}},
      {"AddEntryRefusesANamePrefixingAnother",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.SetField(IDC_ENTRY_NAME, "Smiths");
         t.SetField(IDC_ENTRY_NUMBER, "5");
         t.Script("click 208\nanswer OK\nclick 204\nclick 2");
       },
       kBook,
       "",
       {Box("The name \"Smiths\" already exists in the phone book.\nThe first twenty caracters "
            "must be unique.")}},
      {"AddEntryRefusesAnInvalidNumber",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.SetField(IDC_ENTRY_NAME, "Brown");
         t.SetField(IDC_ENTRY_NUMBER, "12A");
         t.Script("click 208\nanswer OK");
         t.Check([] { return ExpectFocusOn(IDC_ENTRY_NUMBER, true); });
         t.Script("click 204\nclick 2");
       },
       kBook,
       "",
       {Box("Be Sure To Type A Phone Number", "Zelta Telecom Fax Driver",
            MB_OK | MB_ICONEXCLAMATION)}},
      {"EmptyFieldsAreAskedFor",
       [](DialogSessionTest& t) {
         t.Script("click 203\nclick 208\nanswer OK");
         t.Check([] { return ExpectFocusOn(IDC_ENTRY_NAME, false); });
         t.SetField(IDC_ENTRY_NAME, "Brown");
         t.Script("click 208\nanswer OK");
         t.Check([] { return ExpectFocusOn(IDC_ENTRY_NUMBER, false); });
         t.SetField(IDC_ENTRY_NAME, "");
         t.Script("click 207\nanswer OK\nclick 209\nanswer OK\nclick 204\nclick 2");
       },
       kBook,
       "",
       {Box("Please enter a name to add"), Box("Please enter a fax number"),
        Box("Please enter a name"), Box("Please select the name to delete")}},
      {"ModifyEntryMovesItToTheEnd",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "Smith");
         t.SetField(IDC_ENTRY_NAME, "Smythe");
         t.Script("click 207");
         t.Check([] { return ExpectSelected("Smythe"); });
         t.Script("click 204\nclick 1");
       },
       BookWithout("Smith", "12 34") + Line("Smythe", "12 34"),
       Line("Smythe", "1234"),
       {}},
      {"ModifyRefusedLeavesTheOldEntryDeleted",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.SetField(IDC_ENTRY_NAME, "Smith");
         t.Script("click 207\nanswer OK\nclick 204\nclick 2");
       },
       BookWithout("Jones", "(0) 5-6"),
       "",
       {Box("The name \"Smith\" already exists in the phone book.\nThe first twenty caracters "
            "must be unique.")}},
      {"DeleteSelectedEntry",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "Jones");
         t.Script("click 209");
         // The item now at the same place is selected and shown.
         t.Check([] {
           return ExpectSelected("Smith") + DialogSessionTest::Expect(IDC_ENTRY_NAME, "Smith");
         });
         t.Script("click 204\nclick 1");
       },
       BookWithout("Jones", "(0) 5-6"),
       Line("Smith", "1234"),
       {}},
      {"DeleteByTypedNameRemovesTheSelectedItem",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "A very");
         t.SetField(IDC_ENTRY_NAME, "Smi");
         t.Script("click 209");
         t.Check([] {
           const HWND list = GetDlgItem(GetActiveWindow(), IDC_BOOK_LIST);
           const LRESULT longName = SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("A very"));
           return longName < 0 ? ExpectSelected("Jones") : std::string("the item stayed");
         });
         t.Script("click 204\nclick 2");
       },
       BookWithout("Smith", "12 34"),
       "",
       {}},
      {"DeleteTheLastItemLeavesNoSelection",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.ClickItem(IDC_BOOK_LIST, "Smithson");
         t.Script("click 209");
         t.Check([] {
           return ExpectSelected("<none>") + DialogSessionTest::Expect(IDC_ENTRY_NAME, "Smithson");
         });
         t.Script("click 204");
         t.Check([] { return DialogSessionTest::Expect(IDC_NUMBERS, ""); });
         t.Script("click 2");
       },
       BookWithout("Smithson", "111"),
       "",
       {}},
      {"DeleteOfANameNoEntryBeginsWith",
       [](DialogSessionTest& t) {
         t.Script("click 203");
         t.SetField(IDC_ENTRY_NAME, "Zed");
         t.Script("click 209\nanswer OK\nclick 204\nclick 2");
       },
       kBook,
       "",
       {Box("Phone book entry not found.\nUnable to delete entry.", "Phone Book", MB_OK)}},
  };
  return sessions;
}

void PrintTo(const EditSession& session, std::ostream* out) { *out << session.name; }

class EditSessionTest : public DialogSessionTest,
                        public ::testing::WithParamInterface<EditSession> {};

TEST_P(EditSessionTest, BookAndListAfterTheSession) {
  const EditSession& session = GetParam();
  WriteFile("C:\\TELDIR.PHB", kBook);
  session.steps(*this);
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), session.listFile.empty() ? 0 : 1);
  EXPECT_EQ(buffer.Destination(), session.listFile.empty() ? "(old)" : kList);
  EXPECT_EQ(buffer.SendTime(), "URGENT");
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB").value_or("<none>"), session.book);
  if (session.listFile.empty())
    EXPECT_FALSE(Exists(kList));
  else
    EXPECT_EQ(ReadFile(kList).value_or("<none>"), session.listFile);
  std::vector<std::string> shown;
  for (const auto& box : orvanta::testing::MessageBoxes())
    shown.push_back(box.text + " | " + box.caption + " | " + std::to_string(box.style));
  EXPECT_EQ(shown, session.messages);
  EXPECT_TRUE(buffer.OutsideFieldsIntact());
}

INSTANTIATE_TEST_SUITE_P(Sessions, EditSessionTest, ::testing::ValuesIn(Sessions()),
                         [](const auto& param) { return std::string(param.param.name); });

class EditDialogTest : public DialogSessionTest {};

TEST_F(EditDialogTest, EmptyBookKeepsItsHeading) {
  WriteFile("C:\\TELDIR.PHB", "");
  Script("click 203");
  Check([] {
    const LRESULT count = SendDlgItemMessage(GetActiveWindow(), IDC_BOOK_LIST, LB_GETCOUNT, 0, 0);
    return Expect(IDC_BOOK_STATUS, "Edit Your Telephone Book") +
           (count == 0 ? std::string() : std::string("items listed"));
  });
  Script("click 204\nclick 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
}

// The entry chosen in the list is the one shown and the one deleted, though
// an entry whose name begins with its name comes first in the file.
TEST_F(EditDialogTest, SmithIsNotSmithson) {
  WriteFile("C:\\TELDIR.PHB", "Smithson\t111\r\nSmith\t222\r\nAnn\t3\r\n");
  Script("click 203");
  ClickItem(IDC_BOOK_LIST, "Smith");
  Check([] {
    return ExpectSelected("Smith") + Expect(IDC_ENTRY_NAME, "Smith") +
           Expect(IDC_ENTRY_NUMBER, "222");
  });
  Script("click 209");
  Check([] {
    const LRESULT count = SendDlgItemMessage(GetActiveWindow(), IDC_BOOK_LIST, LB_GETCOUNT, 0, 0);
    return ExpectSelected("Smithson") + Expect(IDC_ENTRY_NUMBER, "111") +
           (count == 2 ? std::string() : std::to_string(count) + " items");
  });
  Script("click 204\nclick 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB").value_or("<none>"), "Smithson\t111\r\nAnn\t3\r\n");
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(EditDialogTest, OpensOverTheDestinationDialog) {
  WriteFile("C:\\TELDIR.PHB", kBook);
  RECT mailer{};
  Do([&mailer] {
    GetWindowRect(GetActiveWindow(), &mailer);
    return std::string();
  });
  Script("click 203");
  Check([&mailer] {
    RECT edit{};
    GetWindowRect(GetActiveWindow(), &edit);
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    if (edit.left != mailer.left) return std::string("not at the destination dialog's left");
    if (edit.bottom > desktop.bottom) return std::string("below the desktop");
    if (edit.top != mailer.top && edit.bottom != desktop.bottom)
      return std::string("neither at its top nor moved up to the desktop's bottom");
    return std::string();
  });
  Script("close\nclick 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
}

}  // namespace
