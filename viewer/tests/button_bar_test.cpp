// The button bar in a small main window of the test's own: the commands its
// buttons post, the pictures it draws while a button is held and latched,
// and the notices that keep it in step with the document.
#include "viewer/shell/button_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orvanta/input.h"
#include "orvanta/testing.h"
#include "viewer/resources/pictures.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;

std::vector<std::pair<WPARAM, LPARAM>>& Commands() {
  static std::vector<std::pair<WPARAM, LPARAM>> commands;
  return commands;
}

LRESULT CALLBACK TestMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    Commands().emplace_back(wParam, lParam);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The menu items the bar checks.
HMENU ViewMenu() {
  const HMENU bar = CreateMenu();
  const HMENU view = CreatePopupMenu();
  for (WORD id : {IDM_ONE_BIT_PER_PIXEL, IDM_WHOLE_PAGE, IDM_FIT_WIDTH, IDM_ZOOM_MODE, IDM_INVERT,
                  IDM_NO_ROTATION, IDM_ROTATE_90, IDM_ROTATE_180, IDM_ROTATE_270})
    AppendMenu(view, MF_STRING, id, "item");
  AppendMenu(bar, MF_POPUP, view, "&View");
  return bar;
}

// Delivers what is queued; a button that keeps asking to be drawn again
// would never let the queue run dry.
void Pump() {
  MSG msg;
  for (int n = 0; PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++n) {
    if (n > 10000) {
      ADD_FAILURE() << "the queue does not run dry";
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// 24-bit pixels, bottom row first.
std::vector<BYTE> Pixels(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  std::vector<BYTE> bits(static_cast<size_t>((width * 3 + 3) / 4 * 4 * height));
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
  return bits;
}

// What a window shows, as a bitmap of the screen's format.
HBITMAP CaptureWindow(HWND window, int& width, int& height) {
  RECT r;
  GetClientRect(window, &r);
  width = r.right;
  height = r.bottom;
  const HDC screen = GetDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return bitmap;
}

class ButtonBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ResetWindowing();
    orvanta::testing::ClearRecords();
    g_ViewerState.Reset();
    RegisterViewerModule();
    Commands().clear();
    WNDCLASS main{};
    main.lpfnWndProc = TestMainProc;
    main.hInstance = g_ViewerState.instance;
    main.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    main.lpszClassName = "BARTESTMAIN";
    ASSERT_NE(RegisterClass(&main), 0);
    WNDCLASS bar{};
    bar.style = 0x3003;
    bar.lpfnWndProc = TOOLBARWNDPROC;
    bar.hInstance = g_ViewerState.instance;
    bar.hCursor = LoadCursor(0, IDC_ARROW);
    bar.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    bar.lpszClassName = "TOOLBAR_ZT";
    ASSERT_NE(RegisterClass(&bar), 0);
    CreateMainWindowWithBar();
  }

  void CreateMainWindowWithBar() {
    main_ = CreateWindow("BARTESTMAIN", "Bar", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640,
                         200, 0, ViewMenu(), g_ViewerState.instance, nullptr);
    g_ViewerState.FaxDocument.mainWindow = main_;
    RECT client;
    GetClientRect(main_, &client);
    bar_ = CreateWindow("TOOLBAR_ZT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, 0, 0,
                        client.right, kButtonBarHeight, main_, 0, g_ViewerState.instance, nullptr);
    ShowWindow(main_, SW_SHOWNORMAL);
    UpdateWindow(main_);
    Pump();
    ASSERT_NE(g_ViewerState.buttonBar.dialog, 0);
  }

  void TearDown() override {
    if (IsWindow(main_)) DestroyWindow(main_);
    Pump();
    orvanta::testing::ResetWindowing();
    g_ViewerState.Reset();
  }

  HWND Button(int id) const { return GetDlgItem(g_ViewerState.buttonBar.dialog, id); }

  void Press(int id, bool down) {
    RECT r;
    GetWindowRect(Button(id), &r);
    orvanta::input::MouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    orvanta::input::MouseButton(orvanta::input::Button::Left, down);
    Pump();
  }

  // Whether the button shows exactly the picture, from its top-left corner.
  ::testing::AssertionResult Shows(int id, WORD picture) {
    int width = 0;
    int height = 0;
    const HBITMAP shown = CaptureWindow(Button(id), width, height);
    const HDC screen = GetDC(0);
    const HDC memory = CreateCompatibleDC(screen);
    const HDC source = CreateCompatibleDC(screen);
    const HBITMAP want = CreateCompatibleBitmap(screen, width, height);
    const HBITMAP loaded = LoadBitmap(g_ViewerState.instance, MAKEINTRESOURCE(picture));
    // A button wider or taller than its picture shows the picture in its
    // top left corner; the rest is the button's own background.
    BITMAP size{};
    GetObject(loaded, sizeof size, &size);
    const HGDIOBJ oldWant = SelectObject(memory, want);
    const HGDIOBJ oldLoaded = SelectObject(source, shown);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, loaded);
    BitBlt(memory, 0, 0, std::min<int>(width, size.bmWidth), std::min<int>(height, size.bmHeight),
           source, 0, 0, SRCCOPY);
    SelectObject(memory, oldWant);
    SelectObject(source, oldLoaded);
    const bool same = loaded != 0 && width > 0 && height > 0 &&
                      Pixels(screen, shown, width, height) == Pixels(screen, want, width, height);
    DeleteObject(loaded);
    DeleteObject(want);
    DeleteObject(shown);
    DeleteDC(source);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "button " << id << " does not show picture " << picture;
  }

  HWND main_ = 0;
  HWND bar_ = 0;
};

TEST_F(ButtonBarTest, EachButtonPostsItsMenuCommand) {
  const std::pair<int, WORD> buttons[] = {
      {IDB_BAR_OPEN, IDM_OPEN},
      {IDB_BAR_SAVE_AS, IDM_SAVE_AS},
      {IDB_BAR_PRINT, IDM_PRINT},
      {IDB_BAR_FIT_WIDTH, IDM_FIT_WIDTH},
      {IDB_BAR_WHOLE_PAGE, IDM_WHOLE_PAGE},
      {IDB_BAR_ZOOM, IDM_ZOOM_MODE},
      {IDB_BAR_INVERT, IDM_INVERT},
      {IDB_BAR_ROTATE_0, IDM_NO_ROTATION},
      {IDB_BAR_ROTATE_90, IDM_ROTATE_90},
      {IDB_BAR_ROTATE_180, IDM_ROTATE_180},
      {IDB_BAR_ROTATE_270, IDM_ROTATE_270},
      {IDB_BAR_FIRST_PAGE, IDM_FIRST_PAGE},
      {IDB_BAR_PREVIOUS_PAGE, IDM_PREVIOUS_PAGE},
      {IDB_BAR_GOTO_PAGE, IDM_GOTO_PAGE},
      {IDB_BAR_NEXT_PAGE, IDM_NEXT_PAGE},
      {IDB_BAR_LAST_PAGE, IDM_LAST_PAGE},
  };
  for (const auto& [id, command] : buttons) {
    SCOPED_TRACE(id);
    Commands().clear();
    Press(id, true);
    EXPECT_TRUE(Commands().empty()) << "a command before the release";
    Press(id, false);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].first, command);
    EXPECT_EQ(Commands()[0].second, 0);
  }
}

TEST_F(ButtonBarTest, StartsWithFitWidthAndNoTurnLatched) {
  EXPECT_TRUE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_DOWN));
  EXPECT_FALSE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_UP));
  EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_UP));
  EXPECT_TRUE(Shows(IDB_BAR_ZOOM, IDB_ZOOM_UP));
  EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_UP));
  EXPECT_TRUE(Shows(IDB_BAR_ROTATE_0, IDB_ROTATE_0_DOWN));
  EXPECT_TRUE(Shows(IDB_BAR_ROTATE_90, IDB_ROTATE_90_UP));
  EXPECT_TRUE(Shows(IDB_BAR_OPEN, IDB_OPEN_UP));
  EXPECT_TRUE(Shows(IDB_BAR_PRINT, IDB_PRINT_UP));
}

TEST_F(ButtonBarTest, HeldButtonShowsItsPressedPictureAndLatchesItsGroup) {
  Press(IDB_BAR_OPEN, true);
  EXPECT_TRUE(Shows(IDB_BAR_OPEN, IDB_OPEN_DOWN));
  Press(IDB_BAR_OPEN, false);
  EXPECT_TRUE(Shows(IDB_BAR_OPEN, IDB_OPEN_UP));

  // Pressing "Fit" pops "W" up at once and stays down after the release,
  // before any notice confirms it.
  Press(IDB_BAR_WHOLE_PAGE, true);
  EXPECT_EQ(g_ViewerState.buttonBar.latchedViewButton, IDB_BAR_WHOLE_PAGE);
  EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN));
  EXPECT_TRUE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_UP));
  Press(IDB_BAR_WHOLE_PAGE, false);
  EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN));

  Press(IDB_BAR_ROTATE_180, true);
  Press(IDB_BAR_ROTATE_180, false);
  EXPECT_EQ(g_ViewerState.buttonBar.latchedRotationButton, IDB_BAR_ROTATE_180);
  EXPECT_TRUE(Shows(IDB_BAR_ROTATE_180, IDB_ROTATE_180_DOWN));
  EXPECT_TRUE(Shows(IDB_BAR_ROTATE_0, IDB_ROTATE_0_UP));
}

TEST_F(ButtonBarTest, InvertStaysDownUntilTheNoticeSaysOtherwise) {
  // No page: the command does nothing, only the button's look changes.
  Press(IDB_BAR_INVERT, true);
  EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_DOWN));
  Press(IDB_BAR_INVERT, false);
  EXPECT_TRUE(g_ViewerState.buttonBar.invertButtonDown);
  EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_LATCHED));
  EXPECT_EQ(g_ViewerState.FaxDocument.inverted, 0);

  SendBarNotice(BAR_NOTICE_INVERTED, 0);
  Pump();
  EXPECT_FALSE(g_ViewerState.buttonBar.invertButtonDown);
  EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_UP));

  SendBarNotice(BAR_NOTICE_INVERTED, 1);
  Pump();
  EXPECT_EQ(g_ViewerState.FaxDocument.inverted, 1);
  EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_LATCHED));
  EXPECT_TRUE(GetMenuState(GetMenu(main_), IDM_INVERT, MF_BYCOMMAND) & MF_CHECKED);
  SendBarNotice(BAR_NOTICE_INVERTED, 0);
  EXPECT_FALSE(GetMenuState(GetMenu(main_), IDM_INVERT, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(ButtonBarTest, ViewModeNoticeLatchesItsButtonAndChecksTheMenu) {
  struct Case {
    int16_t mode;
    int latched;
    WORD picture;
    WORD checked;  // 0: the bar checks nothing
  };
  const Case cases[] = {
      {WholePage, IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN, IDM_WHOLE_PAGE},
      {ZoomView, IDB_BAR_ZOOM, IDB_ZOOM_DOWN, 0},
      {FitWidth, IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_DOWN, IDM_FIT_WIDTH},
      {OneBitPerPixel, IDB_BAR_ZOOM, IDB_ZOOM_DOWN, 0},
  };
  int16_t before = g_ViewerState.FaxDocument.viewMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const UINT checks = GetMenuState(GetMenu(main_), IDM_WHOLE_PAGE, MF_BYCOMMAND) << 1 |
                        GetMenuState(GetMenu(main_), IDM_FIT_WIDTH, MF_BYCOMMAND);
    SendBarNotice(BAR_NOTICE_VIEW_MODE, static_cast<WORD>(c.mode));
    Pump();
    EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, c.mode);
    EXPECT_EQ(g_ViewerState.FaxDocument.previousViewMode, before);
    EXPECT_EQ(g_ViewerState.buttonBar.latchedViewButton, c.latched);
    EXPECT_TRUE(Shows(c.latched, c.picture));
    if (c.checked != 0) {
      EXPECT_TRUE(GetMenuState(GetMenu(main_), c.checked, MF_BYCOMMAND) & MF_CHECKED);
    } else {
      EXPECT_EQ(GetMenuState(GetMenu(main_), IDM_WHOLE_PAGE, MF_BYCOMMAND) << 1 |
                    GetMenuState(GetMenu(main_), IDM_FIT_WIDTH, MF_BYCOMMAND),
                checks);
    }
    before = c.mode;
  }
  EXPECT_TRUE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_UP));
  EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_UP));
}

TEST_F(ButtonBarTest, RotationNoticeLatchesItsButtonAndChecksItsItem) {
  struct Case {
    int16_t state;
    int button;
    WORD picture;
    WORD item;
  };
  const Case cases[] = {
      {1, IDB_BAR_ROTATE_90, IDB_ROTATE_90_DOWN, IDM_ROTATE_90},
      {2, IDB_BAR_ROTATE_180, IDB_ROTATE_180_DOWN, IDM_ROTATE_180},
      {3, IDB_BAR_ROTATE_270, IDB_ROTATE_270_DOWN, IDM_ROTATE_270},
      {0, IDB_BAR_ROTATE_0, IDB_ROTATE_0_DOWN, IDM_NO_ROTATION},
  };
  const WORD items[] = {IDM_NO_ROTATION, IDM_ROTATE_90, IDM_ROTATE_180, IDM_ROTATE_270};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SendBarNotice(BAR_NOTICE_ROTATION, static_cast<WORD>(c.state));
    Pump();
    EXPECT_EQ(g_ViewerState.FaxDocument.rotationState, c.state);
    EXPECT_EQ(g_ViewerState.buttonBar.latchedRotationButton, c.button);
    EXPECT_TRUE(Shows(c.button, c.picture));
    for (WORD item : items)
      EXPECT_EQ((GetMenuState(GetMenu(main_), item, MF_BYCOMMAND) & MF_CHECKED) != 0,
                item == c.item)
          << item;
  }
  EXPECT_TRUE(Shows(IDB_BAR_ROTATE_270, IDB_ROTATE_270_UP));
}

TEST_F(ButtonBarTest, BarLooksAsItsGoldenPicture) {
  SendBarNotice(BAR_NOTICE_INVERTED, 1);
  SendBarNotice(BAR_NOTICE_ROTATION, 1);
  Pump();
  int width = 0;
  int height = 0;
  const HBITMAP shown = CaptureWindow(bar_, width, height);
  const std::string dir = MakeTempDir();
  ExpectGoldenPicture(shown, dir, "button_bar.png");
  RemoveTree(dir);
}

TEST_F(ButtonBarTest, DestroyingTheBarReleasesItsPenAndEndsTheLoop) {
  // The first bar made what the layer keeps for every later window.
  DestroyWindow(main_);
  Pump();
  MSG msg;
  while (PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  const int objects = orvanta::testing::LiveGdiObjects();
  CreateMainWindowWithBar();
  EXPECT_NE(g_ViewerState.buttonBar.highlightPen, 0);
  DestroyWindow(main_);
  EXPECT_EQ(g_ViewerState.buttonBar.dialog, 0);
  EXPECT_EQ(g_ViewerState.buttonBar.highlightPen, 0);
  EXPECT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
}

}  // namespace
