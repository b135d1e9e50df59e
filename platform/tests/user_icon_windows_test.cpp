// Minimised windows: where their icons go, what the icon cell and the
// title show, and that nothing of their children shows or paints.

#include "orvanta/script.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

class IconWindows : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = kInstance;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hIcon = LoadIcon(0, IDI_HAND);
    wc.lpszClassName = "WITHICON";
    RegisterClass(&wc);
  }
  static HWND Framed(const char* className, const char* title) {
    const HWND w = CreateWindow(className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 80,
                                400, 300, 0, 0, kInstance, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    return w;
  }
  static RECT RectOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
  // The icon as DrawIcon puts it on the desktop's colour: pixels of the
  // cell, row by row.
  static std::vector<COLORREF> IconOnDesktop(HICON icon) {
    const int side = GetSystemMetrics(SM_CXICON) + 4;
    const HDC screen = GetDC(0);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT all{0, 0, side, side};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BACKGROUND));
    DrawIcon(memory, 2, 2, icon);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(0, screen);
    return pixels;
  }
  static std::vector<COLORREF> ScreenPixels(const RECT& r) {
    const HDC screen = GetDC(0);
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(0, screen);
    return pixels;
  }
  int PaintsOf(HWND w) {
    int n = 0;
    for (const Logged& m : Log()) n += m.hwnd == w && m.message == WM_PAINT;
    return n;
  }
};

TEST_F(IconWindows, IconsFillTheCellsOfTheBottomRowInTurn) {
  const int spacingX = GetSystemMetrics(SM_CXICONSPACING);
  const int spacingY = GetSystemMetrics(SM_CYICONSPACING);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const HWND first = Framed("WITHICON", "First");
  const HWND second = Framed("WITHICON", "A title long enough to take two lines");
  const RECT normal = RectOf(first);
  ShowWindow(first, SW_MINIMIZE);
  ShowWindow(second, SW_MINIMIZE);
  const RECT a = RectOf(first);
  const RECT b = RectOf(second);
  EXPECT_EQ((a.left + a.right) / 2, spacingX / 2);
  EXPECT_EQ((b.left + b.right) / 2, spacingX + spacingX / 2);
  for (const RECT& r : {a, b}) {
    EXPECT_EQ(r.top, screenHeight - spacingY);
    EXPECT_LE(r.bottom, screenHeight) << "the title on the screen";
    EXPECT_LE(r.right - r.left, spacingX);
  }
  EXPECT_GT(b.bottom - b.top, a.bottom - a.top) << "a second line of title";
  // A new title is laid out in the same cell.
  SetWindowText(first, "First, now with a longer title");
  const RECT longer = RectOf(first);
  EXPECT_EQ((longer.left + longer.right) / 2, spacingX / 2);
  EXPECT_EQ(longer.top, a.top);
  EXPECT_EQ(longer.bottom, b.bottom);
  EXPECT_TRUE(IsIconic(first));
  RECT client{};
  GetClientRect(first, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON) + 4);
  EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYICON) + 4);

  // Restored, the window is back; minimised again it takes the first free
  // cell.
  ShowWindow(first, SW_RESTORE);
  const RECT back = RectOf(first);
  EXPECT_EQ(back.left, normal.left);
  EXPECT_EQ(back.bottom, normal.bottom);
  const HWND third = Framed("WITHICON", "Third");
  ShowWindow(third, SW_MINIMIZE);
  EXPECT_EQ(RectOf(third).left, a.left);
  DestroyWindow(first);
  DestroyWindow(second);
  DestroyWindow(third);
}

TEST_F(IconWindows, TheCellShowsTheClassIconAndNothingOfTheChildren) {
  struct Case {
    const char* className;
    LPCSTR icon;
  };
  for (const Case& c : {Case{"WITHICON", IDI_HAND}, Case{"TESTWND", IDI_APPLICATION}}) {
    SCOPED_TRACE(c.className);
    const HWND w = Framed(c.className, "Fax");
    const HWND child = Child(w, 1, 0, 0, 100, 60);
    Drain();
    ShowWindow(w, SW_MINIMIZE);
    Log().clear();
    Drain();
    const RECT r = RectOf(w);
    POINT cell{0, 0};
    ClientToScreen(w, &cell);
    const int side = GetSystemMetrics(SM_CXICON) + 4;
    EXPECT_EQ(ScreenPixels(RECT{cell.x, cell.y, cell.x + side, cell.y + side}),
              IconOnDesktop(LoadIcon(0, c.icon)));
    EXPECT_EQ(PaintsOf(child), 0);
    EXPECT_EQ(WindowFromPoint(POINT{cell.x + side / 2, cell.y + side / 2}), w);

    // The title under the cell.
    int ink = 0;
    for (COLORREF p : ScreenPixels(RECT{r.left, cell.y + side, r.right, r.bottom}))
      ink += p != GetSysColor(COLOR_BACKGROUND);
    EXPECT_GT(ink, 10);

    // What the program paints meanwhile does not show.
    InvalidateRect(w, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    Drain();
    EXPECT_EQ(PaintsOf(child), 0);
    EXPECT_EQ(ScreenPixels(RECT{cell.x, cell.y, cell.x + side, cell.y + side}),
              IconOnDesktop(LoadIcon(0, c.icon)));

    // Restored, the child paints again.
    ShowWindow(w, SW_RESTORE);
    Drain();
    EXPECT_GT(PaintsOf(child), 0);
    DestroyWindow(w);
  }
}

TEST_F(IconWindows, AnIconsSystemMenuOpensAboveItAndRestoresIt) {
  const HWND w = Framed("WITHICON", "Fax");
  ShowWindow(w, SW_MINIMIZE);
  SetActiveWindow(w);
  Drain();
  const RECT icon = RectOf(w);
  COLORREF above = 0;
  RunIdleSteps([&](int step) {
    switch (step) {
      case 0: orvanta::script::RunStep("key Alt+Space"); break;
      case 1: {
        const HDC screen = GetDC(0);
        above = GetPixel(screen, icon.left + 8, icon.top - 8);
        ReleaseDC(0, screen);
        orvanta::script::RunStep("key Enter");  // its first item: Restore
        break;
      }
      case 2: PostQuitMessage(0); break;
      default: return false;
    }
    return true;
  });
  EXPECT_EQ(above, GetSysColor(COLOR_MENU)) << "the popup above the icon";
  EXPECT_FALSE(IsIconic(w));
  DestroyWindow(w);
}

TEST_F(IconWindows, TheOnlyWindowMinimisedStaysActiveAndTheKeyboardReachesItsIcon) {
  const HWND w = Framed("WITHICON", "Fax");
  const HWND child = Child(w, 1, 0, 0, 100, 60);
  SetFocus(child);
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Drain();
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), 0) << "an icon holds no focus";
  // Its title is drawn as the active window's.
  const RECT r = RectOf(w);
  POINT cell{0, 0};
  ClientToScreen(w, &cell);
  const int side = GetSystemMetrics(SM_CYICON) + 4;
  int active = 0;
  for (COLORREF p : ScreenPixels(RECT{r.left, cell.y + side, r.right, r.bottom}))
    active += p == GetSysColor(COLOR_ACTIVECAPTION);
  EXPECT_GT(active, 10);

  // The icon's system menu: Size and Minimize greyed, the rest to choose.
  EXPECT_NE(orvanta::script::RunStep("menu System > Size"), "");
  const HMENU menu = GetSystemMenu(w, FALSE);
  const struct {
    UINT command;
    bool greyed;
  } items[] = {{SC_RESTORE, false},
               {SC_MOVE, false},
               {SC_SIZE, true},
               {SC_MINIMIZE, true},
               {SC_MAXIMIZE, false}};
  for (const auto& item : items)
    EXPECT_EQ((GetMenuState(menu, item.command, MF_BYCOMMAND) & MF_GRAYED) != 0, item.greyed)
        << item.command;

  // Enter restores it, and the keyboard is back in the window.
  EXPECT_EQ(orvanta::script::RunStep("key Enter"), "");
  Drain();
  EXPECT_FALSE(IsIconic(w));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  // Restored, its own menu greys Restore again.
  EXPECT_NE(orvanta::script::RunStep("menu System > Restore"), "");
  EXPECT_NE(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyWindow(w);
}

TEST_F(IconWindows, MinimisingPassesActivationToAnotherWindowWhenOneCanTakeIt) {
  const HWND other = Framed("WITHICON", "Other");
  const HWND w = Framed("WITHICON", "Fax");
  ASSERT_EQ(GetActiveWindow(), w);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(GetFocus(), other);
  DestroyWindow(w);
  DestroyWindow(other);
}

}  // namespace
