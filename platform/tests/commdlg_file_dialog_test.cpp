// The File Open and Save As dialogs driven through the script harness, as a
// user would: names typed or picked, patterns, folders, prompts, cancel.
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvanta/script.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace window_test;

constexpr char kFaxFilter[] = "TIFF Files(*.TIF)\0*.tif\0T4 Files(*.T4)\0*.t4\0";
constexpr char kBookFilter[] = "Phone Book Files(*.PHB)\0*.phb\0All Files(*.*)\0*.*\0";

struct Outcome {
  BOOL result = FALSE;
  DWORD error = 0;
  std::string file;
  OPENFILENAME ofn{};
  std::vector<int> failedLines;
};

const char* const kFixtureFiles[] = {"C:\\CDTEST\\fax1.tif", "C:\\CDTEST\\FAX2.TIF",
                                     "C:\\CDTEST\\notes.txt", "C:\\CDTEST\\raw.t4",
                                     "C:\\CDTEST\\INBOX\\page.tif"};

// Each test process has a folder of its own: tests may run side by side in
// one session.
std::string Here(std::string text) {
  static const std::string folder = "cd" + std::to_string(::getpid() % 1000000);
  std::string upper = folder;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"cdtest", folder},
                                 std::pair<std::string, std::string>{"CDTEST", upper}})
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  return text;
}

void RemoveFixture() {
  for (const char* name : kFixtureFiles) _unlink(Here(name).c_str());
  _rmdir(Here("C:\\CDTEST\\INBOX").c_str());
  _rmdir(Here("C:\\CDTEST").c_str());
}

class FileDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    orvanta::testing::ClearRecords();
    // A folder of C: with files of every kind the programs offer.
    _chdir("C:\\");
    RemoveFixture();
    ASSERT_EQ(_mkdir(Here("C:\\CDTEST").c_str()), 0);
    ASSERT_EQ(_mkdir(Here("C:\\CDTEST\\INBOX").c_str()), 0);
    for (const char* name : kFixtureFiles) _lclose(_lcreat(Here(name).c_str(), 0));
    ASSERT_EQ(_chdir(Here("C:\\CDTEST").c_str()), 0);
    owner_ = CreateWindow("TESTWND", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, kInstance,
                          nullptr);
    ShowWindow(owner_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    orvanta::script::SetFailureHandler(nullptr);
    _chdir("C:\\");
    RemoveFixture();
    WindowTest::TearDown();
  }

  // Runs the dialog with the script; a failed step is recorded and cancels
  // the dialog so the test goes on.
  Outcome Run(bool save, const std::string& script, DWORD flags, const char* filter = kFaxFilter,
              DWORD bufferSize = 256, const char* defaultExtension = nullptr) {
    Outcome out;
    orvanta::script::SetFailureHandler([&out](int line, const std::string& what) {
      ADD_FAILURE() << "line " << line << ": " << what;
      out.failedLines.push_back(line);
      PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    });
    orvanta::script::Start(Here(script));
    buffer_.assign(300, '#');
    buffer_[0] = '\0';
    title_.assign(64, '\0');
    OPENFILENAME& ofn = out.ofn;
    ofn.lStructSize = sizeof(OPENFILENAME);
    ofn.hwndOwner = owner_;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer_.data();
    ofn.nMaxFile = bufferSize;
    ofn.lpstrFileTitle = title_.data();
    ofn.nMaxFileTitle = static_cast<DWORD>(title_.size());
    ofn.Flags = flags | (hook_ != nullptr ? OFN_ENABLEHOOK : 0);
    ofn.lpfnHook = hook_;
    ofn.lpstrDefExt = defaultExtension;
    out.result = save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    out.error = CommDlgExtendedError();
    if (out.result) out.file = buffer_.data();
    orvanta::script::SetFailureHandler(nullptr);
    return out;
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : orvanta::testing::MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  HWND owner_ = 0;
  LPOFNHOOKPROC hook_ = nullptr;
  std::string buffer_;
  std::string title_;
};

constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

TEST_F(FileDialogTest, TypedNameGivesFullPathAndOffsets) {
  const Outcome out = Run(false,
                          "expect-title Open\n"
                          "expect-text 1088 c:\\cdtest\n"
                          "expect-text 1152 *.tif\n"
                          "type FAX1.TIF\n"
                          "key Enter\n",
                          kOpenFlags);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.error, 0u);
  EXPECT_EQ(out.file, Here("C:\\CDTEST\\FAX1.TIF"));
  EXPECT_EQ(out.ofn.nFileOffset, Here("c:\\cdtest\\").size());
  EXPECT_STREQ(out.file.c_str() + out.ofn.nFileExtension, "TIF");
  EXPECT_STREQ(title_.c_str(), "FAX1.TIF");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FileDialogTest, PickedFromListShownInLowerCase) {
  // A name on disk in capitals shows in lower case; a click on OK takes it
  // and hands back the full path as DOS writes it.
  const Outcome out = Run(false,
                          "select 1120 fax2.tif\n"
                          "expect-text 1152 fax2.tif\n"
                          "click 1\n",
                          kOpenFlags);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.file, Here("C:\\CDTEST\\FAX2.TIF"));
}

// What the double-click test clicks: an item of a list, and what to do next.
struct DoubleClick {
  int list;
  const char* item;
  const char* then;
};
DoubleClick& Planned() {
  static DoubleClick planned{};
  return planned;
}

// Once the dialog is filled, its script double-clicks the planned item
// where it shows.
UINT CALLBACK DoubleClickPlanned(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  const HWND list = GetDlgItem(dialog, Planned().list);
  const LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(Planned().item));
  const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  POINT p{10, static_cast<int>(index) * height + height / 2};
  ClientToScreen(list, &p);
  const std::string click = "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
  orvanta::script::Start(click + click + Here(Planned().then));
  return TRUE;
}

TEST_F(FileDialogTest, DoubleClickOpensFileOrFolder) {
  struct Case {
    DoubleClick click;
    const char* want;
  };
  const Case cases[] = {
      {{lst1, "fax1.tif", ""}, "C:\\CDTEST\\FAX1.TIF"},
      {{lst2, "inbox", "expect-text 1088 c:\\cdtest\\inbox\nselect 1120 page.tif\nkey Enter\n"},
       "C:\\CDTEST\\INBOX\\PAGE.TIF"},
  };
  hook_ = DoubleClickPlanned;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click.item);
    _chdir(Here("C:\\CDTEST").c_str());
    Planned() = c.click;
    const Outcome out = Run(false, "", kOpenFlags);
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.file, Here(c.want));
  }
}

// What the dialog shows as it opens: the directory rows, the one
// selected, and the file type's label.
struct Opening {
  std::vector<std::string> rows;
  LRESULT selected = -1;
  std::string typeLabel;
};
Opening& Opened() {
  static Opening opened;
  return opened;
}

UINT CALLBACK RecordOpening(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  Opening& opened = Opened();
  opened = Opening{};
  const HWND list = GetDlgItem(dialog, lst2);
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[64] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    opened.rows.push_back(text);
  }
  opened.selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  char label[64] = "";
  GetDlgItemText(dialog, stc2, label, sizeof label);
  opened.typeLabel = label;
  return TRUE;
}

TEST_F(FileDialogTest, DirectoriesListThePathThenItsFoldersAndTheTypeLabelSuitsTheDialog) {
  ASSERT_EQ(_mkdir(Here("C:\\CDTEST\\INBOX\\OLD").c_str()), 0);
  ASSERT_EQ(_chdir(Here("C:\\CDTEST\\INBOX").c_str()), 0);
  hook_ = RecordOpening;
  struct Case {
    bool save;
    const char* label;
  };
  for (const Case& c : {Case{false, "List Files of &Type:"}, Case{true, "Save File as &Type:"}}) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(Run(c.save, "key Esc\n", kOpenFlags).result);
    EXPECT_EQ(Opened().rows, (std::vector<std::string>{"c:\\", Here("cdtest"), "inbox", "old"}));
    EXPECT_EQ(Opened().selected, 2) << "the folder itself";
    EXPECT_EQ(Opened().typeLabel, c.label);
  }
  _chdir("C:\\");
  _rmdir(Here("C:\\CDTEST\\INBOX\\OLD").c_str());
}

TEST_F(FileDialogTest, FileTypeAndTypedPatternRefilterTheList) {
  struct Case {
    const char* script;
    const char* want;
    DWORD filterIndex;
  };
  const Case cases[] = {
      // The second file type lists the raw files only.
      {"select 1136 T4 Files(*.T4)\nexpect-text 1152 *.t4\nselect 1120 raw.t4\nclick 1\n",
       "C:\\CDTEST\\RAW.T4", 2},
      // A pattern typed and OK: the list changes, the dialog stays.
      {"type *.txt\nkey Enter\nexpect-title Open\nexpect-text 1152 *.txt\nselect 1120 notes.txt\n"
       "key Enter\n",
       "C:\\CDTEST\\NOTES.TXT", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome out = Run(false, c.script, kOpenFlags);
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.file, Here(c.want));
    EXPECT_EQ(out.ofn.nFilterIndex, c.filterIndex);
  }
  // A file the pattern leaves out is not in the list.
  std::vector<int> lines;
  orvanta::script::SetFailureHandler([&lines](int line, const std::string&) {
    lines.push_back(line);
    PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
  });
  orvanta::script::Start("type *.txt\nkey Enter\nselect 1120 fax1.tif\n");
  OPENFILENAME ofn{};
  char file[256] = "";
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_;
  ofn.lpstrFilter = kFaxFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.Flags = kOpenFlags;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(lines, std::vector<int>{3});
}

TEST_F(FileDialogTest, ChangesIntoOtherFolders) {
  struct Case {
    const char* script;
    const char* want;
  };
  const Case cases[] = {
      // A folder typed in the name field.
      {"type inbox\nkey Enter\nexpect-text 1088 c:\\cdtest\\inbox\nexpect-text 1152 *.tif\n"
       "type page.tif\nkey Enter\n",
       "C:\\CDTEST\\INBOX\\PAGE.TIF"},
      // A folder picked in the directory list, then back up to the one above.
      {"select 1121 inbox\nclick 1\nexpect-text 1088 c:\\cdtest\\inbox\nselect 1121 cdtest\n"
       "click 1\nexpect-text 1088 c:\\cdtest\nselect 1121 inbox\nclick 1\n"
       "select 1120 page.tif\nclick 1\n",
       "C:\\CDTEST\\INBOX\\PAGE.TIF"},
      // Up to the drive's root and down again.
      {"select 1121 c:\\\nclick 1\nexpect-text 1088 c:\\\nselect 1121 cdtest\nclick 1\n"
       "expect-text 1088 c:\\cdtest\nselect 1121 inbox\nclick 1\nselect 1120 page.tif\nclick 1\n",
       "C:\\CDTEST\\INBOX\\PAGE.TIF"},
      // A folder and pattern in one.
      {"type \\cdtest\\inbox\\*.tif\nkey Enter\nexpect-text 1088 c:\\cdtest\\inbox\n"
       "select 1120 page.tif\nclick 1\n",
       "C:\\CDTEST\\INBOX\\PAGE.TIF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    _chdir(Here("C:\\CDTEST").c_str());
    const Outcome out = Run(false, c.script, kOpenFlags);
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.file, Here(c.want));
  }
  // The program's current folder followed the last choice.
  char cwd[128];
  ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_STREQ(cwd, Here("C:\\CDTEST\\INBOX").c_str());
}

TEST_F(FileDialogTest, NoChangeDirKeepsTheProgramsFolder) {
  const Outcome out = Run(false, "type inbox\\page.tif\nkey Enter\n", kOpenFlags | OFN_NOCHANGEDIR);
  ASSERT_TRUE(out.result);
  char cwd[128];
  ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_STREQ(cwd, Here("C:\\CDTEST").c_str());
}

TEST_F(FileDialogTest, CancelGivesFalseWithoutError) {
  for (const char* script : {"click 2\n", "type fax1.tif\nkey Esc\n"}) {
    SCOPED_TRACE(script);
    const Outcome out = Run(false, script, kOpenFlags);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.error, 0u);
    EXPECT_EQ(buffer_[0], '\0');
  }
}

TEST_F(FileDialogTest, MustExistRefusesWithMessageAndStaysOpen) {
  struct Case {
    const char* typed;
    DWORD flags;
    const char* message;
  };
  const Case cases[] = {
      {"missing.tif", kOpenFlags,
       "C:\\CDTEST\\MISSING.TIF\nFile not found.\nPlease verify the correct filename was given."},
      {"nowhere\\x.tif", kOpenFlags,
       "C:\\CDTEST\\NOWHERE\nPath not found.\nPlease verify the correct path was given."},
      {"nowhere\\*.tif", kOpenFlags,
       "C:\\CDTEST\\NOWHERE\nPath not found.\nPlease verify the correct path was given."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    orvanta::testing::ClearRecords();
    const Outcome out =
        Run(false,
            std::string("type ") + c.typed + "\nkey Enter\nanswer OK\nexpect-title Open\nclick 2\n",
            c.flags);
    EXPECT_FALSE(out.result);
    EXPECT_EQ(out.error, 0u);
    const auto boxes = orvanta::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Here(c.message));
    EXPECT_EQ(boxes[0].caption, "Open");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
  }
  // Without the flag a new name is given back as it is.
  const Outcome out = Run(false, "type new.tif\nkey Enter\n", OFN_HIDEREADONLY);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.file, Here("C:\\CDTEST\\new.tif"));
}

TEST_F(FileDialogTest, OverwritePromptAsksBeforeReplacing) {
  const char* const question = "C:\\CDTEST\\FAX1.TIF already exists.\nReplace existing file?";
  // Yes takes the existing file.
  Outcome out =
      Run(true, "expect-title Save As\ntype fax1.tif\nkey Enter\nanswer Yes\n", kSaveFlags);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.file, Here("C:\\CDTEST\\FAX1.TIF"));
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{Here(question)});
  EXPECT_EQ(orvanta::testing::MessageBoxes()[0].style & MB_TYPEMASK, MB_YESNO);
  // No leaves the dialog up for another name; a new name is not asked
  // about, and comes back as typed, the name the file is made under.
  orvanta::testing::ClearRecords();
  out = Run(true,
            "type fax1.tif\nkey Enter\nanswer No\nexpect-title Save As\ntype copy.tif\nkey Enter\n",
            kSaveFlags);
  ASSERT_TRUE(out.result);
  EXPECT_EQ(out.file, Here("C:\\CDTEST\\copy.tif"));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Here(question)});
}

// The extension is added to the name as typed.
TEST_F(FileDialogTest, DefaultExtensionAddedToBareName) {
  struct Case {
    const char* typed;
    const char* want;
    bool different;
  };
  const Case cases[] = {
      {"book", "C:\\CDTEST\\book.PHB", false},
      {"book.txt", "C:\\CDTEST\\book.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Outcome out = Run(false, std::string("type ") + c.typed + "\nkey Enter\n",
                            OFN_PATHMUSTEXIST | OFN_SHOWHELP, kBookFilter, 256, "PHB");
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.file, Here(c.want));
    EXPECT_EQ((out.ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.different);
  }
}

TEST_F(FileDialogTest, TooSmallBufferGivesNeededSize) {
  const Outcome out = Run(false, "type fax1.tif\nkey Enter\n", kOpenFlags, kFaxFilter, 10);
  EXPECT_FALSE(out.result);
  EXPECT_EQ(out.error, FNERR_BUFFERTOOSMALL);
  const std::string want = Here("c:\\cdtest\\fax1.tif");
  EXPECT_EQ(static_cast<unsigned char>(buffer_[0]) | (static_cast<unsigned char>(buffer_[1]) << 8),
            static_cast<int>(want.size() + 1));
  // Nothing past the buffer the program gave was written.
  EXPECT_EQ(buffer_.substr(10, 20), std::string(20, '#'));
}

TEST_F(FileDialogTest, HostFolderByPosixPathUnderZ) {
  const fs::path folder = fs::path(::testing::TempDir()) / "cdhost";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "Scan.TIF") << "x";
  const std::string host = fs::canonical(folder).string();
  std::string dosStyle = host;
  for (char& ch : dosStyle) ch = ch == '/' ? '\\' : ch;
  std::string want = "z:" + host + "/scan.tif";
  for (char& ch : want) ch = ch == '/' ? '\\' : static_cast<char>(std::toupper(ch));
  // The host's path as it is, or from the root of Z: once chosen in the list.
  for (const std::string& typed : {"type " + host, "select 1137 z:\ntype " + dosStyle}) {
    SCOPED_TRACE(typed);
    const Outcome out =
        Run(false, typed + "\nkey Enter\nselect 1120 scan.tif\nkey Enter\n", kOpenFlags);
    ASSERT_TRUE(out.result);
    EXPECT_EQ(out.file, want);
    // The path names the host file.
    const HFILE f = _lopen(out.file.c_str(), READ);
    EXPECT_NE(f, HFILE_ERROR);
    _lclose(f);
  }
  fs::remove_all(folder);
}

TEST_F(FileDialogTest, RecordChecksAndFileTitle) {
  OPENFILENAME ofn{};
  char file[32] = "";
  ofn.lStructSize = 12;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);

  char title[16];
  EXPECT_EQ(GetFileTitle("C:\\FAX\\PAGE.TIF", title, sizeof title), 0);
  EXPECT_STREQ(title, "PAGE.TIF");
  EXPECT_EQ(GetFileTitle("C:\\FAX\\PAGE.TIF", title, 4), 9);
  EXPECT_LT(GetFileTitle("C:\\FAX\\", title, sizeof title), 0);
  EXPECT_LT(GetFileTitle("C:\\*.TIF", title, sizeof title), 0);
}

}  // namespace
