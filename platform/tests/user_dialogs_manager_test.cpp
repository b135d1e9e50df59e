// The dialog manager: templates, modal loops driven by injected keys, the
// keyboard interface, and the item helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/input.h"
#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

constexpr UINT kBmGetCheck = WM_USER + 0;
constexpr UINT kBmSetCheck = WM_USER + 1;
constexpr UINT kBmSetStyle = WM_USER + 4;

// A button of the tests' own: push (0), default push (1) or radio (4).
LRESULT CALLBACK TestButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD type = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
  switch (message) {
    case WM_GETDLGCODE:
      if (type == 4) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return type == 1 ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case kBmGetCheck: return GetWindowWord(hwnd, 0);
    case kBmSetCheck: SetWindowWord(hwnd, 0, wParam); return 0;
    case kBmSetStyle:
      SetWindowLong(
          hwnd, GWL_STYLE,
          static_cast<LONG>((static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & ~0x0Fu) |
                            (wParam & 0x0F)));
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// A field that takes characters, like an edit control.
LRESULT CALLBACK TestEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

constexpr DWORD kPush = 0;
constexpr DWORD kDefPush = 1;
constexpr DWORD kRadio = 4;

const DialogItem kItems[] = {
    {101, "TEDIT", "", WS_TABSTOP | WS_GROUP, 4, 4, 60, 12},
    {102, "TEDIT", "", WS_TABSTOP, 4, 20, 60, 12},
    {201, "TBUTTON", "&Alpha", kRadio | WS_TABSTOP | WS_GROUP, 4, 36, 40, 10},
    {202, "TBUTTON", "&Beta", kRadio, 4, 48, 40, 10},
    {203, "TBUTTON", "&Gamma", kRadio, 4, 60, 40, 10},
    {IDOK, "TBUTTON", "OK", kDefPush | WS_TABSTOP | WS_GROUP, 70, 4, 40, 14},
    {IDCANCEL, "TBUTTON", "Cancel", kPush | WS_TABSTOP, 70, 22, 40, 14},
};
// Tab stops among which some will be disabled or hidden, and one control
// that is no tab stop.
const DialogItem kNavigationItems[] = {
    {301, "TEDIT", "", WS_TABSTOP | WS_GROUP, 4, 4, 60, 12},
    {302, "TEDIT", "", WS_TABSTOP | WS_DISABLED, 4, 20, 60, 12},
    {303, "TEDIT", "", WS_TABSTOP, 4, 36, 60, 12},
    {304, "TEDIT", "", WS_TABSTOP, 4, 52, 60, 12},
    {305, "TEDIT", "", 0, 4, 68, 60, 12},
    {IDOK, "TBUTTON", "OK", kDefPush | WS_TABSTOP | WS_GROUP, 70, 4, 40, 14},
};

// "&&" shows one "&": a label and buttons whose texts hold it.
const DialogItem kAmpersandItems[] = {
    {401, "STATIC", "Fish && &Chef", SS_LEFT, 4, 4, 80, 10},
    {402, "TEDIT", "", WS_TABSTOP, 4, 16, 60, 12},
    {403, "BUTTON", "&&Go", BS_PUSHBUTTON | WS_TABSTOP, 4, 32, 40, 14},
    {404, "BUTTON", "Salt && &Pepper", BS_PUSHBUTTON | WS_TABSTOP, 48, 32, 70, 14},
    {405, "TEDIT", "", WS_TABSTOP, 4, 50, 60, 12},
};

const DialogItem kBrokenItems[] = {{1, "NOSUCHCLASS", "", 0, 0, 0, 10, 10}};

const DialogResource kDialogs[] = {
    {"Options", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 10, 10, 120, 80,
     "Options", nullptr, nullptr, 0, nullptr, kItems, 7},
    {nullptr, 7, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 20, 20, 100, 40, "Broken", nullptr, nullptr,
     0, nullptr, kBrokenItems, 1},
    {"NAVIGATE", 0, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 10, 10, 120, 90, "Navigate", nullptr,
     nullptr, 0, nullptr, kNavigationItems, 6},
    {"AMPERSANDS", 0, WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 10, 10, 130, 70,
     "Ampersands", nullptr, nullptr, 0, nullptr, kAmpersandItems, 5},
};
// The frames: a modal frame with and without its caption, the frame of
// WS_DLGFRAME alone (an About box), and a caption without a modal frame.
const DialogResource kFramedDialogs[] = {
    {"CAPTIONED", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 80, 40, "Framed"},
    {"BARE", 0, WS_POPUP | DS_MODALFRAME, 10, 10, 80, 40, nullptr},
    {"ABOUT", 0, WS_POPUP | WS_DLGFRAME | DS_MODALFRAME, 10, 10, 80, 40, nullptr},
    {"DLGFRAME", 0, WS_POPUP | WS_DLGFRAME, 10, 10, 80, 40, nullptr},
    {"BORDERED", 0, WS_POPUP | WS_CAPTION, 10, 10, 80, 40, "Bordered"},
    {"TINY", 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 4, 2, "Tiny"},
};
const ModuleResources kResources{nullptr, 0, nullptr, 0, kDialogs, 4};
const ModuleResources kFramedResources{nullptr, 0, nullptr, 0, kFramedDialogs, 6};

// What the dialog procedure saw.
struct Seen {
  HWND dialog = 0;
  std::vector<int> commands;
  int nestedResult = 0;
  bool outerEnabledDuringNested = true;
  LPARAM initParam = 0;
};
Seen& Saw() {
  static Seen seen;
  return seen;
}
HINSTANCE& Instance() {
  static HINSTANCE instance = 0;
  return instance;
}

BOOL CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (Saw().dialog == 0) Saw().dialog = dialog;
      Saw().initParam = lParam;
      return TRUE;
    case WM_USER + 50:
      Saw().nestedResult = DialogBoxParam(Instance(), "OPTIONS", dialog, OptionsProc, 2);
      return TRUE;
    case WM_COMMAND:
      Saw().commands.push_back(static_cast<int>(wParam));
      if (wParam == IDOK) EndDialog(dialog, 77);
      if (wParam == IDCANCEL) {
        if (dialog != Saw().dialog) Saw().outerEnabledDuringNested = IsWindowEnabled(Saw().dialog);
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    default: return FALSE;
  }
}

void Press(int key) {
  orvanta::input::Key(key, true);
  orvanta::input::Key(key, false);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ResetWindowing();
    orvanta::testing::ClearRecords();
    Saw() = Seen{};
    Instance() = RegisterModule("DLGTEST", &kResources);
    Register("TBUTTON", TestButtonProc, 2);
    Register("TEDIT", TestEditProc, 0);
  }
  void TearDown() override {
    orvanta::testing::SetIdleHook(nullptr);
    orvanta::testing::ResetWindowing();
    MSG msg;
    while (PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    UnregisterModule(Instance());
  }
  static void Register(const char* name, WNDPROC proc, int extra) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = Instance();
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  // Runs each step when the queue is empty; records the focused control's
  // id before each step.
  static std::vector<int>& FocusTrail() {
    static std::vector<int> trail;
    return trail;
  }
  static void Script(std::vector<std::function<void()>> steps) {
    FocusTrail().clear();
    auto next = std::make_shared<size_t>(0);
    orvanta::testing::SetIdleHook([steps = std::move(steps), next] {
      if (*next >= steps.size()) return false;
      FocusTrail().push_back(GetDlgCtrlID(GetFocus()));
      steps[(*next)++]();
      return true;
    });
  }
  static HWND Owner() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = Instance();
    wc.lpszClassName = "TOWNER";
    RegisterClass(&wc);
    HWND owner = CreateWindow("TOWNER", "owner", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 300, 200,
                              0, 0, Instance(), nullptr);
    SetActiveWindow(owner);
    return owner;
  }
};

TEST_F(Dialogs, TabArrowsAndEnterDriveAModalDialog) {
  HWND owner = Owner();
  bool ownerEnabledInside = true;
  Script({[] { Press(VK_TAB); }, [] { Press(VK_TAB); }, [] { Press(VK_DOWN); },
          [] { Press(VK_DOWN); }, [] { Press(VK_DOWN); }, [] { Press(VK_TAB); },
          [] { Press(VK_TAB); }, [] { Press(VK_TAB); }, [] { orvanta::input::Key(VK_SHIFT, true); },
          [] { Press(VK_TAB); }, [] { orvanta::input::Key(VK_SHIFT, false); },
          [&] {
            ownerEnabledInside = IsWindowEnabled(owner);
            SendMessage(Saw().dialog, WM_NEXTDLGCTL, GetDlgItem(Saw().dialog, 101), TRUE);
          },
          [] { Press(VK_RETURN); }});
  const int result = DialogBoxParam(Instance(), "options", owner, OptionsProc, 5);
  EXPECT_EQ(result, 77);
  EXPECT_EQ(Saw().initParam, 5);
  EXPECT_EQ(FocusTrail(), (std::vector<int>{101, 102, 201, 202, 203, 201, IDOK, IDCANCEL, 101, 101,
                                            IDCANCEL, IDCANCEL, 101}));
  EXPECT_EQ(Saw().commands, (std::vector<int>{IDOK}));
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_FALSE(IsWindow(Saw().dialog));
}

TEST_F(Dialogs, EscapeCancelsAndNestedDialogsDisableTheirOwners) {
  Script({[] { PostMessage(Saw().dialog, WM_USER + 50, 0, 0); }, [] { Press(VK_ESCAPE); },
          [] { Press(VK_ESCAPE); }});
  const int result = DialogBoxParam(Instance(), "OPTIONS", 0, OptionsProc, 1);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Saw().nestedResult, IDCANCEL);
  EXPECT_FALSE(Saw().outerEnabledDuringNested);
  EXPECT_EQ(Saw().commands, (std::vector<int>{IDCANCEL, IDCANCEL}));
}

TEST_F(Dialogs, DefaultButtonAndAccessKeys) {
  HWND dialog = CreateDialogParam(Instance(), "Options", 0, OptionsProc, 0);
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), 0);
  SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
  EXPECT_EQ(static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0)),
            MAKELONG(IDCANCEL, DC_HASDEFID));
  EXPECT_EQ(GetWindowLong(GetDlgItem(dialog, IDCANCEL), GWL_STYLE) & 0x0F, 1);
  // Alt+G moves to Gamma; a plain "b" in the edit field stays its own.
  MSG alt{dialog, WM_SYSCHAR, 'g', 0, 0, {0, 0}};
  IsDialogMessage(dialog, &alt);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 203);
  SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 101), TRUE);
  MSG plain{GetFocus(), WM_CHAR, 'b', 0, 0, {0, 0}};
  IsDialogMessage(dialog, &plain);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
  MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  IsDialogMessage(dialog, &enter);
  EXPECT_EQ(Saw().commands, (std::vector<int>{IDCANCEL}));
  EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 201), TRUE), GetDlgItem(dialog, 203));
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 101), TRUE), GetDlgItem(dialog, IDCANCEL));
  DestroyWindow(dialog);
}

TEST_F(Dialogs, AModalFrameIsTheThickDialogFrameWithOrWithoutCaption) {
  const HINSTANCE framed = RegisterModule("FRAMED", &kFramedResources);
  const COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF band = GetSysColor(COLOR_ACTIVECAPTION);
  struct Case {
    const char* name;
    int frame;
    std::vector<COLORREF> edge;  // the left edge from outside in, the client's first
  };
  const Case cases[] = {
      {"CAPTIONED", 4, {line, band, band, line, GetSysColor(COLOR_WINDOW)}},
      {"BARE", 4, {line, band, band, line, GetSysColor(COLOR_WINDOW)}},
      {"ABOUT", 4, {line, band, band, line, GetSysColor(COLOR_WINDOW)}},
      {"DLGFRAME", 4, {line, band, band, line, GetSysColor(COLOR_WINDOW)}},
      {"BORDERED", 1, {line, GetSysColor(COLOR_WINDOW)}},
      // Smaller than its frame and caption: the client area still inside them.
      {"TINY", 4, {line, band, band, line}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND dialog = CreateDialogParam(framed, c.name, 0, OptionsProc, 0);
    ASSERT_NE(dialog, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    // The client area the template asks for, inside the frame.
    for (const DialogResource& t : kFramedDialogs) {
      if (std::string(t.name) != c.name) continue;
      RECT asked{0, 0, t.cx, t.cy};
      MapDialogRect(dialog, &asked);
      EXPECT_EQ(client.right, asked.right);
      EXPECT_EQ(client.bottom, asked.bottom);
    }
    EXPECT_EQ(origin.x - window.left, c.frame);
    EXPECT_EQ(window.right - (origin.x + client.right), c.frame);
    EXPECT_EQ(window.bottom - (origin.y + client.bottom), c.frame);
    const HDC screen = GetDC(0);
    const int y = origin.y + client.bottom / 2;
    std::vector<COLORREF> edge;
    for (size_t x = 0; x < c.edge.size(); ++x)
      edge.push_back(GetPixel(screen, window.left + static_cast<int>(x), y));
    ReleaseDC(0, screen);
    EXPECT_EQ(edge, c.edge);
    DestroyWindow(dialog);
  }
  UnregisterModule(framed);
}

TEST_F(Dialogs, TabAndNextDlgCtlSkipDisabledAndHiddenControls) {
  // The dialog itself is not shown yet, as during WM_INITDIALOG.
  HWND dialog = CreateDialogParam(Instance(), "NAVIGATE", 0, OptionsProc, 0);
  ASSERT_NE(dialog, 0);
  ShowWindow(GetDlgItem(dialog, 303), SW_HIDE);
  auto tab = [dialog] {
    MSG msg{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    IsDialogMessage(dialog, &msg);
    return GetDlgCtrlID(GetFocus());
  };
  auto next = [dialog](BOOL previous) {
    SendMessage(dialog, WM_NEXTDLGCTL, previous, FALSE);
    return GetDlgCtrlID(GetFocus());
  };
  SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 301), TRUE);
  EXPECT_EQ(tab(), 304);
  EXPECT_EQ(tab(), IDOK);
  EXPECT_EQ(tab(), 301);
  EXPECT_EQ(next(TRUE), IDOK);
  EXPECT_EQ(next(TRUE), 304);
  EXPECT_EQ(next(TRUE), 301);
  EXPECT_EQ(next(FALSE), 304);
  EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 304), TRUE), GetDlgItem(dialog, 301));

  // Enabled and shown again, they are stops like the others.
  EnableWindow(GetDlgItem(dialog, 302), TRUE);
  ShowWindow(GetDlgItem(dialog, 303), SW_SHOWNA);
  SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 301), TRUE);
  EXPECT_EQ(tab(), 302);
  EXPECT_EQ(next(FALSE), 303);
  EXPECT_EQ(next(TRUE), 302);
  DestroyWindow(dialog);
}

// The pixels of a control in the text colour: their box, and how many lie
// on its lowest row (an underline's).
struct Ink {
  RECT box{};
  int lowestRow = 0;
};

Ink InkOf(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  const HDC dc = GetDC(control);
  Ink ink{RECT{r.right, r.bottom, 0, 0}, 0};
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      if (GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
        ink.box = RECT{std::min<int>(ink.box.left, x), std::min<int>(ink.box.top, y),
                       std::max<int>(ink.box.right, x + 1), std::max<int>(ink.box.bottom, y + 1)};
      }
  for (int x = 0; x < r.right; ++x)
    ink.lowestRow += GetPixel(dc, x, ink.box.bottom - 1) == GetSysColor(COLOR_WINDOWTEXT);
  ReleaseDC(control, dc);
  return ink;
}

int ExtentOf(HWND control, const char* text) {
  const HDC dc = GetDC(control);
  const HGDIOBJ old =
      SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

TEST_F(Dialogs, DoubleAmpersandIsALiteralNeverTheAccessKey) {
  HWND dialog = CreateDialogParam(Instance(), "AMPERSANDS", 0, OptionsProc, 0);
  ASSERT_NE(dialog, 0);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  auto alt = [dialog](char key) {
    MSG m{dialog, WM_SYSCHAR, static_cast<WPARAM>(key), 0, 0, {0, 0}};
    IsDialogMessage(dialog, &m);
    return GetDlgCtrlID(GetFocus());
  };
  SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, 405), TRUE);
  EXPECT_EQ(alt('c'), 402) << "the label's key moves to the control after it";
  EXPECT_EQ(alt('&'), 402) << "\"&&\" marks no key";
  EXPECT_EQ(alt('g'), 402) << "nor does the letter after it";
  EXPECT_TRUE(Saw().commands.empty());
  EXPECT_EQ(alt('p'), 404);
  EXPECT_EQ(Saw().commands, (std::vector<int>{404}));

  // The label shows "Fish & Chef" with the C underlined, and only the C.
  const HWND label = GetDlgItem(dialog, 401);
  const Ink ink = InkOf(label);
  EXPECT_NEAR(ink.box.right - ink.box.left, ExtentOf(label, "Fish & Chef"), 1);
  EXPECT_NEAR(ink.lowestRow, ExtentOf(label, "C"), 1);
  DestroyWindow(dialog);
}

TEST_F(Dialogs, DialogBoxFailsWithMinusOne) {
  EXPECT_EQ(DialogBoxParam(Instance(), "NoSuchDialog", 0, OptionsProc, 0), -1);
  EXPECT_EQ(DialogBoxParam(Instance(), MAKEINTRESOURCE(7), 0, OptionsProc, 0), -1);
  EXPECT_EQ(CreateDialog(Instance(), MAKEINTRESOURCE(7), 0, OptionsProc), 0);
}

TEST_F(Dialogs, ItemIntegersAndButtons) {
  HWND dialog = CreateDialogParam(Instance(), "Options", 0, OptionsProc, 0);
  ASSERT_NE(dialog, 0);
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  };
  const Case cases[] = {
      {"123", TRUE, TRUE, 123},
      {" 42 ", FALSE, TRUE, 42},
      {"-5", TRUE, TRUE, 65531},
      {"-5", FALSE, FALSE, 0},
      {"32767", TRUE, TRUE, 32767},
      {"32768", TRUE, FALSE, 0},
      {"-32768", TRUE, TRUE, 32768},
      {"65535", FALSE, TRUE, 65535},
      {"65536", FALSE, FALSE, 0},
      {"12a", TRUE, FALSE, 0},
      {"", FALSE, FALSE, 0},
      {"-", TRUE, FALSE, 0},
      {"99999999999999999999999999999999999999", FALSE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SetDlgItemText(dialog, 101, c.text);
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  char text[16];
  SetDlgItemInt(dialog, 102, 65535, TRUE);
  GetDlgItemText(dialog, 102, text, sizeof text);
  EXPECT_STREQ(text, "-1");
  SetDlgItemInt(dialog, 102, 65535, FALSE);
  GetDlgItemText(dialog, 102, text, sizeof text);
  EXPECT_STREQ(text, "65535");
  EXPECT_EQ(GetDlgItemText(dialog, 999, text, sizeof text), 0);
  EXPECT_STREQ(text, "");

  CheckRadioButton(dialog, 201, 203, 202);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 201), 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 202), 1);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 203), 0);
  CheckRadioButton(dialog, 201, 203, 203);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 202), 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 203), 1);
  CheckDlgButton(dialog, 201, 1);
  EXPECT_EQ(SendDlgItemMessage(dialog, 201, kBmGetCheck, 0, 0), 1);
  DestroyWindow(dialog);
}

TEST_F(Dialogs, DialogUnitsFollowTheSystemFont) {
  // The mean width of the letters and the cell height: 8 by 16 for the
  // System font, 7 by 13 for 8-point MS Sans Serif made bold.
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(static_cast<DWORD>(units)), 8);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(units)), 16);
  HWND dialog = CreateDialogParam(Instance(), "Options", 0, OptionsProc, 0);
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 120 * 8 / 4);
  EXPECT_EQ(client.bottom, 80 * 16 / 8);
  DestroyWindow(dialog);

  // "System" at any size is the System font; another face gives its own units.
  const DialogResource system{
      nullptr, 0, WS_POPUP | DS_SETFONT, 0, 0, 40, 16, "", nullptr, nullptr, 8, "System"};
  const DialogResource sans{nullptr, 0, WS_POPUP | DS_SETFONT, 0, 0, 40, 16, "", nullptr,
                            nullptr, 8, "MS Sans Serif"};
  dialog = CreateDialogIndirectParam(Instance(), &system, 0, OptionsProc, 0);
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 40 * 8 / 4);
  EXPECT_EQ(client.bottom, 16 * 16 / 8);
  DestroyWindow(dialog);
  dialog = CreateDialogIndirectParam(Instance(), &sans, 0, OptionsProc, 0);
  RECT base{0, 0, 4, 8};
  MapDialogRect(dialog, &base);
  EXPECT_EQ(base.right, 7);
  EXPECT_EQ(base.bottom, 13);
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 10 * base.right);
  EXPECT_EQ(client.bottom, 2 * base.bottom);
  // The template's face is made bold, like the System font.
  const HFONT font = static_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, 0);
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  EXPECT_EQ(metrics.tmWeight, FW_BOLD);
  EXPECT_EQ(metrics.tmHeight, base.bottom);
  DestroyWindow(dialog);
}

TEST_F(Dialogs, MessageBoxIsAnsweredThroughTheIdleHook) {
  WNDCLASS button{};
  if (!GetClassInfo(0, "BUTTON", &button)) {
    HWND probe = CreateWindow("BUTTON", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    if (probe == 0) GTEST_SKIP() << "no BUTTON class";
    DestroyWindow(probe);
  }
  std::string seenCaption;
  Script({[&] {
    char caption[32];
    GetWindowText(GetActiveWindow(), caption, sizeof caption);
    seenCaption = caption;
    Press(VK_RETURN);
  }});
  EXPECT_EQ(
      MessageBox(0, "Save the changes?", nullptr, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
      IDNO);
  EXPECT_EQ(seenCaption, "Error");
  Script({[] { Press(VK_ESCAPE); }});
  EXPECT_EQ(MessageBox(0, "Done.", "Fax", MB_OK), IDOK);
  Script({[] { Press(VK_TAB); }, [] { Press(VK_RETURN); }});
  EXPECT_EQ(MessageBox(0, "Line busy.", "Fax", MB_RETRYCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  ASSERT_EQ(orvanta::testing::MessageBoxes().size(), 3u);
  EXPECT_EQ(orvanta::testing::MessageBoxes()[0].text, "Save the changes?");
}

HBRUSH& FieldBrush() {
  static HBRUSH brush = 0;
  return brush;
}

BOOL CALLBACK OwnFocusProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: SetFocus(GetDlgItem(dialog, 102)); return FALSE;
    case WM_CTLCOLOR:
      return HIWORD(static_cast<DWORD>(lParam)) == 1 ? static_cast<BOOL>(FieldBrush()) : FALSE;
    case WM_USER + 7: SetWindowLong(dialog, DWL_MSGRESULT, 1234); return TRUE;
    default: return FALSE;
  }
}

TEST_F(Dialogs, ProcedureAnswersFocusBrushAndResult) {
  FieldBrush() = CreateSolidBrush(RGB(1, 2, 3));
  HWND dialog = CreateDialog(Instance(), "Options", 0, OwnFocusProc);
  ASSERT_NE(dialog, 0);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 102);
  HWND field = GetDlgItem(dialog, 101);
  HDC dc = GetDC(field);
  EXPECT_EQ(SendMessage(dialog, WM_CTLCOLOR, dc, static_cast<LPARAM>(MAKELONG(field, 1))),
            FieldBrush());
  ReleaseDC(field, dc);
  EXPECT_EQ(SendMessage(dialog, WM_USER + 7, 0, 0), 1234);
  DestroyWindow(dialog);
  DeleteObject(FieldBrush());
}

// Every control asks its parent for its colours with its own code, and the
// dialog's procedure is asked for the brush its background is erased with.
const DialogItem kColouredItems[] = {
    {501, "STATIC", "Label", SS_LEFT, 4, 4, 40, 10},
    {502, "BUTTON", "Check", BS_CHECKBOX, 4, 16, 40, 10},
    {503, "BUTTON", "Push", BS_PUSHBUTTON, 4, 28, 40, 14},
    {504, "EDIT", "text", WS_BORDER, 50, 4, 40, 12},
    {505, "LISTBOX", "", WS_BORDER, 50, 20, 40, 30},
    {506, "SCROLLBAR", "", SBS_VERT, 100, 4, 8, 40},
};
const DialogResource kColoured{
    nullptr, 0,       WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr, nullptr, nullptr,
    0,       nullptr, kColouredItems,        6};

struct ColourRequest {
  int id;
  UINT code;
};
std::vector<ColourRequest>& ColourRequests() {
  static std::vector<ColourRequest> requests;
  return requests;
}
HBRUSH& GreyBrush() {
  static HBRUSH brush = 0;
  return brush;
}

BOOL CALLBACK ColouringProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_CTLCOLOR) return FALSE;
  const auto from = static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam)));
  const UINT code = HIWORD(static_cast<DWORD>(lParam));
  ColourRequests().push_back({from == dialog ? 0 : GetDlgCtrlID(from), code});
  return code == CTLCOLOR_DLG ? static_cast<BOOL>(GreyBrush()) : FALSE;
}

TEST_F(Dialogs, TheProcedureColoursTheBackgroundAndEachControlAsksWithItsCode) {
  HWND probe = CreateWindow("EDIT", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  if (probe == 0) GTEST_SKIP() << "no standard controls";
  DestroyWindow(probe);
  ColourRequests().clear();
  GreyBrush() = CreateSolidBrush(RGB(192, 192, 192));
  HWND dialog = CreateDialogIndirectParam(Instance(), &kColoured, 0, ColouringProc, 0);
  ASSERT_NE(dialog, 0);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  const struct {
    int id;
    UINT code;
  } expected[] = {{0, CTLCOLOR_DLG},        {501, CTLCOLOR_STATIC}, {502, CTLCOLOR_BTN},
                  {503, CTLCOLOR_BTN},      {504, CTLCOLOR_EDIT},   {505, CTLCOLOR_LISTBOX},
                  {506, CTLCOLOR_SCROLLBAR}};
  for (const auto& want : expected) {
    const bool asked =
        std::any_of(ColourRequests().begin(), ColourRequests().end(),
                    [&](const ColourRequest& r) { return r.id == want.id && r.code == want.code; });
    EXPECT_TRUE(asked) << "control " << want.id << " code " << want.code;
  }
  // Beside the controls, below the last one: the dialog's own background.
  RECT client;
  GetClientRect(dialog, &client);
  POINT spot{client.right / 2, client.bottom - 2};
  ClientToScreen(dialog, &spot);
  const HDC screen = GetDC(0);
  EXPECT_EQ(GetPixel(screen, spot.x, spot.y), RGB(192, 192, 192));
  ReleaseDC(0, screen);
  DestroyWindow(dialog);
  DeleteObject(GreyBrush());
}

// Enter and Escape with a drop-down list open close the list; the dialog
// takes them once it is closed.
const DialogItem kDropItems[] = {
    {301, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 4, 4, 60, 40},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 4, 40, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 70, 22, 40, 14},
};
const DialogResource kDrop{nullptr,    0,      WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                           10,         10,     120,
                           50,         "Drop", nullptr,
                           nullptr,    0,      nullptr,
                           kDropItems, 3};

BOOL CALLBACK DropProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    for (const char* item : {"one", "two"})
      SendDlgItemMessage(dialog, 301, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(dialog, 301, CB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    const auto chosen = SendDlgItemMessage(dialog, 301, CB_GETCURSEL, 0, 0);
    EndDialog(dialog, static_cast<int>(wParam) * 10 + static_cast<int>(chosen));
    return TRUE;
  }
  return FALSE;
}

TEST_F(Dialogs, EnterAndEscapeCloseAnOpenDropDownListFirst) {
  HWND probe = CreateWindow("COMBOBOX", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  if (probe == 0) GTEST_SKIP() << "no standard controls";
  DestroyWindow(probe);
  const auto dropped = [] { return SendMessage(GetFocus(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
  for (const int key : {VK_RETURN, VK_ESCAPE}) {
    bool stillOpen = false;
    Script({[] { Press(VK_F4); }, [] { Press(VK_DOWN); },
            [key, &dropped] {
              EXPECT_TRUE(dropped());
              Press(key);
            },
            [&] {
              stillOpen = !dropped();
              Press(key);
            }});
    const int result = DialogBoxIndirectParam(Instance(), &kDrop, 0, DropProc, 0);
    EXPECT_TRUE(stillOpen) << "the list closed, the dialog stayed";
    EXPECT_EQ(result, (key == VK_RETURN ? IDOK : IDCANCEL) * 10 + 1) << key;
  }
}

// The standard controls in a template, when the layer has them.
const DialogItem kStandardItems[] = {
    {101, "EDIT", "12", WS_TABSTOP | WS_BORDER | WS_GROUP, 4, 4, 60, 12},
    {201, "BUTTON", "&One", 0x09 | WS_TABSTOP | WS_GROUP, 4, 20, 40, 10},
    {202, "BUTTON", "&Two", 0x09, 4, 32, 40, 10},
    {IDOK, "BUTTON", "OK", 0x01 | WS_TABSTOP | WS_GROUP, 70, 4, 40, 14},
};
const DialogResource kStandard{nullptr,
                               0,
                               WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                               10,
                               10,
                               120,
                               50,
                               "Standard",
                               nullptr,
                               nullptr,
                               8,
                               "MS Sans Serif",
                               kStandardItems,
                               4};

BOOL CALLBACK StandardProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    CheckRadioButton(dialog, 201, 202, 201);
    return TRUE;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    BOOL translated = FALSE;
    const UINT value = GetDlgItemInt(dialog, 101, &translated, FALSE);
    EndDialog(dialog, translated ? static_cast<int>(value) * 10 +
                                       static_cast<int>(IsDlgButtonChecked(dialog, 202))
                                 : -2);
    return TRUE;
  }
  return FALSE;
}

TEST_F(Dialogs, StandardControlsInAModalDialog) {
  HWND probe = CreateWindow("EDIT", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  if (probe == 0) GTEST_SKIP() << "no standard controls";
  DestroyWindow(probe);
  // The field takes "3"; Tab to the radio buttons, Down checks the second.
  Script({[] { orvanta::input::Char('3'); }, [] { Press(VK_TAB); }, [] { Press(VK_DOWN); },
          [] { Press(VK_RETURN); }});
  const int result = DialogBoxIndirectParam(Instance(), &kStandard, 0, StandardProc, 0);
  EXPECT_EQ(result, 31);  // the field came selected, so "3" replaced "12"
  EXPECT_EQ(FocusTrail(), (std::vector<int>{101, 101, 201, 202}));
}

}  // namespace
