// The script harness driving a small program: its menu, a message box, its
// title, and the frame it draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "window_test_support.h"
#include "win16/script.h"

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
    win16::script::SetFailureHandler(nullptr);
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
  win16::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  win16::script::Start(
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
  EXPECT_EQ(win16::script::PendingSteps(), 0);
}

// A modal dialog opened from the menu: an auto check box inside a group
// box, OK as the default button.
const DialogItem kOptionItems[] = {
    {10, "BUTTON", "Options", BS_GROUPBOX, 4, 4, 100, 40},
    {11, "BUTTON", "&Fine", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 16, 80, 10},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 50, 40, 14},
};
const DialogResource kOptions = {nullptr, 0, DS_MODALFRAME | WS_POPUP | WS_CAPTION, 10, 10, 110,
                                 70, "Options", nullptr, nullptr, 0, nullptr, kOptionItems, 3};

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
  win16::script::SetFailureHandler(
      [&](int line, const std::string& what) { failures.push_back(std::to_string(line) + what); });
  // The check box lies inside the group box, which covers its point.
  win16::script::Start(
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

TEST_F(ScriptTest, FailedExpectationNamesItsLine) {
  std::vector<int> lines;
  win16::script::SetFailureHandler([&](int line, const std::string&) {
    lines.push_back(line);
    PostQuitMessage(0);
  });
  win16::script::Start("wait idle\n\nexpect-title Other\nclose\n");
  Loop();
  EXPECT_EQ(lines, std::vector<int>{3});
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_NE(win16::script::RunStep("frobnicate"), "");
  EXPECT_NE(win16::script::RunStep("key Hyper+Q"), "");
}

TEST_F(ScriptTest, KeyboardOpensTheMenuAndChoosesAnItem) {
  // Alt alone selects the bar, Down opens File, Down moves to Exit, Enter
  // chooses it.
  win16::script::Start("key Alt\nkey Down\nkey Down\nkey Enter\n");
  Loop();
  EXPECT_FALSE(IsWindow(window_));
}

TEST_F(ScriptTest, AltLetterAndAccessKey) {
  win16::script::Start("key Alt+F\ntype x\n");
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
  EXPECT_EQ(win16::script::RunStep("menu Many > Item 9"), "");
  EXPECT_EQ(chosen, 209u);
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
  EXPECT_EQ(win16::script::RunStep("snapshot " + png.string()), "");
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
