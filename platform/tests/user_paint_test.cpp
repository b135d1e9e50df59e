// Update regions, WM_PAINT, BeginPaint's erasing, window DCs on the desktop
// and scrolling.
#include "window_test_support.h"

using namespace window_test;

namespace {

class UserPaint : public WindowTest {
 protected:
  // Delivers the queued paints.
  static void PaintAll() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  static COLORREF ScreenPixel(int x, int y) {
    const HDC screen = GetDC(0);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(0, screen);
    return c;
  }
  static void Fill(HWND w, const RECT& r, COLORREF colour) {
    const HDC dc = GetDC(w);
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
  }
  int CountOf(HWND w, UINT message) {
    int n = 0;
    for (const Logged& m : Log()) n += m.hwnd == w && m.message == message;
    return n;
  }
};

TEST_F(UserPaint, PaintFollowsInvalidateAndNotValidate) {
  const HWND w = Popup(0, 0, 100, 80, WS_VISIBLE);
  PaintAll();
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));

  RECT r{10, 10, 20, 30};
  InvalidateRect(w, &r, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.bottom, 30);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.hwnd, w);

  ValidateRect(w, nullptr);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));

  // A hidden window has nothing to paint.
  ShowWindow(w, SW_HIDE);
  PaintAll();
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(UserPaint, BeginPaintErasesWhenAskedAndReportsWhatWasNotErased) {
  const HWND w = Popup(0, 0, 100, 80, WS_VISIBLE);
  PaintAll();
  struct Case {
    BOOL erase;
    LRESULT eraseAnswer;  // -1: DefWindowProc
    int erases;
    BOOL fErase;
  } cases[] = {{TRUE, -1, 1, FALSE}, {TRUE, 0, 1, TRUE}, {FALSE, -1, 0, FALSE}};
  for (const Case& c : cases) {
    Answers() = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_ERASEBKGND && c.eraseAnswer != -1) return c.eraseAnswer;
      return std::nullopt;
    };
    Log().clear();
    RECT r{5, 6, 50, 40};
    InvalidateRect(w, &r, c.erase);
    PAINTSTRUCT ps;
    ASSERT_NE(BeginPaint(w, &ps), 0);
    EXPECT_EQ(CountOf(w, WM_ERASEBKGND), c.erases);
    EXPECT_EQ(ps.fErase, c.fErase);
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.top, 6);
    EXPECT_EQ(ps.rcPaint.right, 50);
    EXPECT_EQ(ps.rcPaint.bottom, 40);
    EndPaint(w, &ps);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  }
}

TEST_F(UserPaint, WindowsPaintTheDesktopInZOrderAndChildrenAreClipped) {
  RegisterTestClass("RED", 0, 0);
  const HWND lower = CreateWindow("TESTWND", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
                                  100, 100, 0, 0, kInstance, nullptr);
  const HWND child =
      CreateWindow("RED", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, lower, 1, kInstance, nullptr);
  const HWND upper = CreateWindow("TESTWND", "", WS_POPUP | WS_VISIBLE, 60, 60, 100, 100, 0, 0,
                                  kInstance, nullptr);
  PaintAll();
  // The child has no brush: paint it red by hand.
  Fill(child, RECT{0, 0, 20, 20}, RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(15, 15), RGB(255, 255, 255));  // the lower window's white
  EXPECT_EQ(ScreenPixel(25, 25), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(5, 5), GetSysColor(COLOR_BACKGROUND));

  // Drawing on the lower window touches neither the child nor the upper window.
  Fill(lower, RECT{0, 0, 100, 100}, RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(15, 15), RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(25, 25), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(80, 80), RGB(255, 255, 255));
  EXPECT_EQ(ScreenPixel(105, 50), RGB(0, 0, 255));

  // Hiding the upper window makes the lower one repaint what it covered.
  ShowWindow(upper, SW_HIDE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(lower, &update, FALSE));
  EXPECT_EQ(update.left, 50);
  EXPECT_EQ(update.top, 50);
  UpdateWindow(lower);
  EXPECT_FALSE(GetUpdateRect(lower, &update, FALSE));
  EXPECT_EQ(ScreenPixel(80, 80), RGB(255, 255, 255));
  EXPECT_EQ(ScreenPixel(15, 15), RGB(0, 0, 255));
}

TEST_F(UserPaint, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
  const HWND w = Popup(100, 100, 50, 40, WS_VISIBLE);
  PaintAll();
  Fill(w, RECT{0, 0, 50, 10}, RGB(0, 128, 0));
  ScrollWindow(w, 0, 20, nullptr, nullptr);
  EXPECT_EQ(ScreenPixel(110, 125), RGB(0, 128, 0));  // moved down by 20
  EXPECT_EQ(ScreenPixel(110, 135), RGB(255, 255, 255));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.bottom, 20);
  EXPECT_EQ(update.right, 50);
}

}  // namespace
