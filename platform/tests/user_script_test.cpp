// The script harness driving a small program: its menu, a message box, its
// title, and the frame it draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvanta/script.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

const MenuItemTemplate kFileItems[] = {
    {"&Open...\tCtrl+O", 100, 0, nullptr, 0},
    {"E&xit", 102, 0, nullptr, 0},
};
const MenuItemTemplate kBar[] = {{"&File", 0, MF_POPUP, kFileItems, 2}};

class ScriptTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Answers() = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_COMMAND && wParam == 100) {
        if (MessageBox(hwnd, "Open a file?", "Demo", MB_YESNO) == IDYES)
          SetWindowText(hwnd, "Demo - opened");
        return 0;
      }
      if (message == WM_COMMAND && wParam == 102) {
        DestroyWindow(hwnd);
        return 0;
      }
      if (message == WM_DESTROY) PostQuitMessage(0);
      return std::nullopt;
    };
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    for (const MenuItemTemplate& t : kFileItems) AppendMenu(file, MF_STRING, t.id, t.text);
    AppendMenu(bar, MF_POPUP, file, kBar[0].text);
    window_ = CreateWindow("TESTWND", "Demo", WS_OVERLAPPEDWINDOW, 20, 30, 320, 200, 0, bar,
                           kInstance, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
  }
  void TearDown() override {
    orvanta::script::SetFailureHandler(nullptr);
    WindowTest::TearDown();
  }
  // The program's loop until it quits.
  static void Loop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  HWND window_ = 0;
};

TEST_F(ScriptTest, DrivesMenuAndMessageBox) {
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  orvanta::script::Start(
      "# a comment\n"
      "expect-title Demo\n"
      "menu File > Open...\n"
      "expect-message Open a file?\n"
      "answer Yes\n"
      "wait idle\n"
      "expect-title Demo - opened\n"
      "menu File > Exit\n");
  Loop();
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(orvanta::script::PendingSteps(), 0);
}

// A modal dialog opened from the menu: an auto check box inside a group
// box, OK as the default button.
const DialogItem kOptionItems[] = {
    {10, "BUTTON", "Options", BS_GROUPBOX, 4, 4, 100, 40},
    {11, "BUTTON", "&Fine", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 16, 80, 10},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 50, 40, 14},
};
const DialogResource kOptions = {nullptr,      0,         DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                                 10,           10,        110,
                                 70,           "Options", nullptr,
                                 nullptr,      0,         nullptr,
                                 kOptionItems, 3};

struct OptionsSeen {
  int result = 0;
  UINT fine = 0;
};
OptionsSeen& Seen() {
  static OptionsSeen seen;
  return seen;
}

BOOL CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && wParam == IDOK) {
    Seen().fine = IsDlgButtonChecked(dialog, 11);
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST_F(ScriptTest, MenuOpensModalDialogThatTheScriptDrives) {
  Seen() = OptionsSeen{};
  const Answer demo = Answers();
  Answers() = [demo](HWND hwnd, UINT message, WPARAM wParam,
                     LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_COMMAND && wParam == 103) {
      Seen().result = DialogBoxIndirectParam(kInstance, &kOptions, hwnd, OptionsProc, 0);
      return 0;
    }
    return demo(hwnd, message, wParam, lParam);
  };
  const HMENU file = GetSubMenu(GetMenu(window_), 0);
  AppendMenu(file, MF_STRING, 103, "&Options...");
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  // The check box lies inside the group box, which covers its point.
  orvanta::script::Start(
      "menu File > Options...\n"
      "expect-title Options\n"
      "click 11\n"
      "key Enter\n"
      "wait idle\n"
      "expect-title Demo\n"
      "menu File > Exit\n");
  Loop();
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(Seen().result, IDOK);
  EXPECT_EQ(Seen().fine, static_cast<UINT>(BST_CHECKED));
  EXPECT_FALSE(IsWindow(window_));
}

// OK refuses once with a message box, as a program that checks a field
// does; the second click on it is a click of its own, never lost.
BOOL CALLBACK RefusingOnceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && wParam == IDOK) {
    if (++Seen().result == 1) {
      MessageBox(0, "Not yet.", "Options", MB_OK | MB_ICONEXCLAMATION);
    } else {
      EndDialog(dialog, IDOK);
    }
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST_F(ScriptTest, AClickAfterAnAnsweredMessageBoxIsAClickAgain) {
  Seen() = OptionsSeen{};
  int result = 0;
  const Answer demo = Answers();
  Answers() = [demo, &result](HWND hwnd, UINT message, WPARAM wParam,
                              LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_COMMAND && wParam == 105) {
      result = DialogBoxIndirectParam(kInstance, &kOptions, hwnd, RefusingOnceProc, 0);
      return 0;
    }
    return demo(hwnd, message, wParam, lParam);
  };
  AppendMenu(GetSubMenu(GetMenu(window_), 0), MF_STRING, 105, "&Refusing...");
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  orvanta::script::Start(
      "menu File > Refusing...\n"
      "click 1\n"
      "expect-message Not yet.\n"
      "answer OK\n"
      "click 1\n"
      "wait idle\n"
      "expect-title Demo\n"
      "menu File > Exit\n");
  Loop();
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(Seen().result, 2) << "OK seen twice";
  EXPECT_EQ(result, IDOK);
}

TEST_F(ScriptTest, FailedExpectationNamesItsLine) {
  std::vector<int> lines;
  orvanta::script::SetFailureHandler([&](int line, const std::string&) {
    lines.push_back(line);
    PostQuitMessage(0);
  });
  orvanta::script::Start("wait idle\n\nexpect-title Other\nclose\n");
  Loop();
  EXPECT_EQ(lines, std::vector<int>{3});
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_NE(orvanta::script::RunStep("frobnicate"), "");
  EXPECT_NE(orvanta::script::RunStep("key Hyper+Q"), "");
}

TEST_F(ScriptTest, KeyboardOpensTheMenuAndChoosesAnItem) {
  // Alt alone selects the bar, Down opens File, Down moves to Exit, Enter
  // chooses it.
  orvanta::script::Start("key Alt\nkey Down\nkey Down\nkey Enter\n");
  Loop();
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(ScriptTest, AltLetterAndAccessKey) {
  orvanta::script::Start("key Alt+F\ntype x\n");
  Loop();
  EXPECT_FALSE(IsWindow(window_));
}

// A popup's state carries its item count in the high byte; eight items and
// more must not read as a separator.
TEST_F(ScriptTest, MenuStepFindsAPopupOfManyItems) {
  const HMENU many = CreatePopupMenu();
  for (int i = 1; i <= 9; ++i)
    AppendMenu(many, MF_STRING, static_cast<UINT>(200 + i), ("Item " + std::to_string(i)).c_str());
  AppendMenu(GetMenu(window_), MF_POPUP, many, "&Many");
  WPARAM chosen = 0;
  Answers() = [&chosen](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_COMMAND) return std::nullopt;
    chosen = wParam;
    return 0;
  };
  EXPECT_EQ(orvanta::script::RunStep("menu Many > Item 9"), "");
  EXPECT_EQ(chosen, 209u);
}

// A script file may be UTF-8, as written on the host, or Windows-1252
// already; either way the session sees Windows-1252.
TEST_F(ScriptTest, ScriptFilesInUtf8OrWindows1252) {
  struct Case {
    const char* name;
    std::string file;
    std::string typed;
    std::vector<int> failedLines;
  };
  const Case cases[] = {
      {"utf-8",
       "menu Rotation > Rotate 90\xC2\xB0\ntype Z\xC3\xBCrich \xE2\x82\xAC"
       "5\n",
       "Z\xFCrich \x80"
       "5",
       {}},
      {"windows-1252",
       "menu Rotation > Rotate 90\xB0\ntype Z\xFCrich \x80"
       "5\n",
       "Z\xFCrich \x80"
       "5",
       {}},
      {"utf-8 with a byte order mark and CR LF",
       "\xEF\xBB\xBFmenu Rotation > Rotate 90\xC2\xB0\r\ntype \xC3\xBC\r\n",
       "\xFC",
       {}},
      // A comment may hold anything; a step Windows-1252 cannot hold fails.
      {"a character Windows-1252 lacks",
       "# \xE2\x98\x85\nmenu Rotation > Rotate 90\xC2\xB0\ntype \xE2\x98\x85\ntype x\n",
       "",
       {3}},
  };
  const HMENU rotation = CreatePopupMenu();
  AppendMenu(rotation, MF_STRING, 300, "&Rotate 90\xB0");
  AppendMenu(GetMenu(window_), MF_POPUP, rotation, "&Rotation");
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "script_encoding.script";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WPARAM> commands;
    std::string typed;
    Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_COMMAND) commands.push_back(wParam);
      if (message == WM_CHAR) typed += static_cast<char>(wParam);
      return std::nullopt;
    };
    std::vector<int> failed;
    orvanta::script::SetFailureHandler(
        [&](int line, const std::string&) { failed.push_back(line); });
    std::ofstream(file, std::ios::binary) << c.file;
    SetFocus(window_);
    ASSERT_TRUE(orvanta::script::StartFile(file.string()));
    Loop();
    EXPECT_EQ(commands, std::vector<WPARAM>{300});
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(failed, c.failedLines);
  }
  std::filesystem::remove(file);
}

// A window that follows the mouse in a loop of its own from the press, as
// a rubber band does, until the button is released.
struct Tracked {
  std::vector<POINT> moves;  // client points seen inside the loop
  POINT released{-1, -1};
  bool seenFromMainLoop = false;
};

TEST_F(ScriptTest, DragIsSeenByAMouseTrackingLoop) {
  Tracked tracked;
  const Answer demo = Answers();
  Answers() = [&, demo](HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_MOUSEMOVE && GetCapture() == 0 && wParam & MK_LBUTTON)
      tracked.seenFromMainLoop = true;
    if (message != WM_LBUTTONDOWN) return demo(hwnd, message, wParam, lParam);
    SetCapture(hwnd);
    MSG msg{};
    do {
      WaitMessage();
      if (!PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        MSG quit;
        if (PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) || GetCapture() != hwnd) break;
        continue;
      }
      const POINT at{static_cast<int16_t>(LOWORD(msg.lParam)),
                     static_cast<int16_t>(HIWORD(msg.lParam))};
      if (msg.message == WM_MOUSEMOVE) tracked.moves.push_back(at);
      if (msg.message == WM_LBUTTONUP) tracked.released = at;
    } while (msg.message != WM_LBUTTONUP);
    ReleaseCapture();
    SetWindowText(hwnd, "Released");
    return 0;
  };
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  POINT from{40, 50};
  POINT to{200, 150};
  ClientToScreen(window_, &from);
  ClientToScreen(window_, &to);
  // The step after the drag runs once the loop has seen the release.
  orvanta::script::Start("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
                         std::to_string(to.x) + " " + std::to_string(to.y) +
                         "\nexpect-title Released\n");
  Loop();
  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_GE(tracked.moves.size(), 2u);
  EXPECT_EQ(tracked.moves.back().x, 200);
  EXPECT_EQ(tracked.moves.back().y, 150);
  EXPECT_GT(tracked.moves.front().x, 40) << "a move between the corners";
  EXPECT_LT(tracked.moves.front().x, 200);
  EXPECT_EQ(tracked.released.x, 200);
  EXPECT_EQ(tracked.released.y, 150);
  EXPECT_FALSE(tracked.seenFromMainLoop);
  EXPECT_EQ(orvanta::script::PendingSteps(), 0);
}

// The frame's own loop follows a drag of the caption.
TEST_F(ScriptTest, DragOfTheCaptionMovesTheWindow) {
  RECT before;
  GetWindowRect(window_, &before);
  const int y = before.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  orvanta::script::Start("drag 150 " + std::to_string(y) + " 250 " + std::to_string(y + 60) + "\n");
  Loop();
  RECT after;
  GetWindowRect(window_, &after);
  EXPECT_EQ(after.left - before.left, 100);
  EXPECT_EQ(after.top - before.top, 60);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

// `select` on lists of several selections clicks the item as a user would;
// an item is named by its whole text or by its text up to a TAB.
TEST_F(ScriptTest, SelectPicksAnItemOfAListOfSeveralSelections) {
  // Names padded to the number column with TABs, or with blanks and a TAB.
  const char* kNames[] = {"Adams\t\t0123", "Baker\t\t4567",   "Chen\t\t8910",   "Dubois\t\t1112",
                          "Evans\t\t1314", "Fischer\t\t1516", "Garcia\t\t1718", "Kim      \t1920"};
  struct Case {
    const char* name;
    DWORD style;
    std::vector<int> selectedBefore;
    std::string step;
    std::vector<int> selectedAfter;  // empty with `fails`
    bool fails;
  };
  const Case cases[] = {
      {"extended, by name, scrolled into view",
       LBS_EXTENDEDSEL,
       {0, 2},
       "select 50 Kim",
       {7},
       false},
      {"extended, whole text, any case",
       LBS_EXTENDEDSEL,
       {},
       "select 50 baker\t\t4567",
       {1},
       false},
      {"extended, a prefix is no name", LBS_EXTENDEDSEL, {}, "select 50 Ki", {}, true},
      {"extended, the part after the TAB is no name",
       LBS_EXTENDEDSEL,
       {},
       "select 50 1920",
       {},
       true},
      {"toggles, one more item", LBS_MULTIPLESEL, {0}, "select 50 Evans", {0, 4}, false},
      {"toggles, an item already on stays on",
       LBS_MULTIPLESEL,
       {0, 4},
       "select 50 Evans",
       {0, 4},
       false},
      {"single, by name", 0, {}, "select 50 Garcia", {6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND list = CreateWindow(
        "LISTBOX", "",
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS | c.style, 10,
        10, 160, 60, window_, static_cast<HMENU>(50), kInstance, nullptr);
    for (const char* name : kNames)
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (int i : c.selectedBefore) SendMessage(list, LB_SETSEL, TRUE, i);
    int changes = 0;
    Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_COMMAND && wParam == 50 && HIWORD(lParam) == LBN_SELCHANGE) ++changes;
      return std::nullopt;
    };
    SetActiveWindow(window_);
    const std::string failure = orvanta::script::RunStep(c.step);
    Drain();
    EXPECT_EQ(!failure.empty(), c.fails) << failure;
    if (!c.fails) {
      std::vector<int> selected;
      for (int i = 0; i < 8; ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) selected.push_back(i);
      EXPECT_EQ(selected, c.selectedAfter);
      EXPECT_EQ(changes, c.selectedBefore == c.selectedAfter ? 0 : 1);
    }
    DestroyWindow(list);
  }
}

// Combo boxes one below the other, the first one's list place over the
// second one's field: each field is clicked, typed blanks are kept, and a
// message of two lines is named with "\\n".
TEST_F(ScriptTest, ClicksComboBoxesTypesBlanksAndNamesMessagesOfSeveralLines) {
  const Answer demo = Answers();
  Answers() = [demo](HWND hwnd, UINT message, WPARAM wParam,
                     LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_COMMAND && wParam == 104) {
      MessageBox(hwnd, "Line one\nLine two", "Demo", MB_OK);
      return 0;
    }
    return demo(hwnd, message, wParam, lParam);
  };
  AppendMenu(GetSubMenu(GetMenu(window_), 0), MF_STRING, 104, "&Two lines");
  HWND combos[2];
  for (int i = 0; i < 2; ++i)
    combos[i] = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, 10,
                             10 + 30 * i, 150, 100, window_, static_cast<HMENU>(60 + i), kInstance,
                             nullptr);
  std::vector<std::string> failures;
  orvanta::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  orvanta::script::Start(
      "click 60\n"
      "type  two  blanks \r\n"
      "click 61\n"
      "type x\n"
      "menu File > Two lines\n"
      "expect-message Line one\\nLine two\n"
      "answer OK\n"
      "wait idle\n");
  Loop();
  char text[32] = {};
  GetWindowText(combos[0], text, sizeof text);
  EXPECT_STREQ(text, " two  blanks ");
  GetWindowText(combos[1], text, sizeof text);
  EXPECT_STREQ(text, "x");
  EXPECT_TRUE(failures.empty()) << failures.front();
}

// A list that a window above it covers cannot be clicked.
TEST_F(ScriptTest, SelectRefusesACoveredList) {
  const HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, 10, 10,
                                 160, 60, window_, static_cast<HMENU>(50), kInstance, nullptr);
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Adams\t\t0123"));
  const HWND cover = Child(window_, 51, 0, 0, 200, 100);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(window_);
  const std::string failure = orvanta::script::RunStep("select 50 Adams");
  EXPECT_NE(failure.find("covered"), std::string::npos) << failure;
  Drain();
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ScriptTest, NewTitleShowsInTheCaptionAtOnce) {
  const HDC screen = GetDC(0);
  auto captionRow = [screen] {
    std::vector<COLORREF> row;
    for (int x = 20 + 30; x < 20 + 290; ++x) row.push_back(GetPixel(screen, x, 30 + 4 + 9));
    return row;
  };
  const std::vector<COLORREF> before = captionRow();
  SetWindowText(window_, "A quite different and much longer title");
  // No message is dispatched in between: the frame was redrawn by the call.
  EXPECT_NE(captionRow(), before);
  ReleaseDC(0, screen);
}

TEST_F(ScriptTest, FrameCaptionAndMenuBarAreDrawn) {
  const std::filesystem::path png =
      std::filesystem::path(::testing::TempDir()) / "frames_desktop.png";
  EXPECT_EQ(orvanta::script::RunStep("snapshot " + png.string()), "");
  EXPECT_TRUE(std::filesystem::exists(png));
  const HDC screen = GetDC(0);
  // Frame line, active caption, caption text colour somewhere, menu bar.
  EXPECT_EQ(GetPixel(screen, 20, 30), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen, 20 + 40, 30 + 6), RGB(0, 0, 128));
  EXPECT_EQ(GetPixel(screen, 20 + 300, 30 + 4 + 20 + 17), RGB(0, 0, 0));  // bar's bottom line
  EXPECT_EQ(GetPixel(screen, 20 + 200, 30 + 4 + 20 + 8), RGB(255, 255, 255));
  ReleaseDC(0, screen);
  SetActiveWindow(0);
  std::filesystem::remove(png);
}

}  // namespace
