// Moving and sizing windows with the mouse, and window scroll bars pressed
// with it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "orvanta/input.h"
#include "window_test_support.h"

namespace {

using orvanta::input::Button;
using window_test::Log;

class UserMoveSize : public window_test::WindowTest {
 protected:
  HWND Framed(DWORD extraStyle = 0) {
    const HWND w = CreateWindow("TESTWND", "Frame", WS_OVERLAPPEDWINDOW | extraStyle, 100, 100, 300,
                                200, 0, 0, window_test::kInstance, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    Drain();
    return w;
  }
  // Presses at `from`, moves in two steps to `to`, lets go; the steps after
  // the press come one at a time as the window waits for input.
  static void Drag(POINT from, POINT to) {
    const std::vector<std::function<void()>> steps = {
        [=] { orvanta::input::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2); },
        [=] { orvanta::input::MouseMove(to.x, to.y); },
        [] { orvanta::input::MouseButton(Button::Left, false); },
    };
    size_t next = 0;
    orvanta::testing::SetIdleHook([&] {
      if (next == steps.size()) return false;
      steps[next++]();
      return true;
    });
    orvanta::input::MouseMove(from.x, from.y);
    orvanta::input::MouseButton(Button::Left, true);
    Drain();
    // A press that started no loop takes the rest without waiting.
    while (next < steps.size()) steps[next++]();
    orvanta::testing::SetIdleHook(nullptr);
    Drain();
  }
  static RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
};

TEST_F(UserMoveSize, CaptionDragMovesTheWindow) {
  const HWND w = Framed();
  const int captionY = 100 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  Log().clear();
  Drag({200, captionY}, {260, captionY + 45});
  const RECT r = WindowRect(w);
  EXPECT_EQ(r.left, 160);
  EXPECT_EQ(r.top, 145);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_EQ(GetCapture(), 0);
  // The press became a move command; the window heard of every step.
  bool command = false;
  int moves = 0;
  for (const auto& m : Log()) {
    if (m.message == WM_SYSCOMMAND && m.wParam == SC_MOVE + HTCAPTION) command = true;
    if (m.message == WM_MOVE) ++moves;
  }
  EXPECT_TRUE(command);
  EXPECT_EQ(moves, 2);
}

TEST_F(UserMoveSize, BorderDragSizesWithinTheTrackingLimits) {
  struct Case {
    POINT from;
    POINT to;
    RECT expected;
  };
  const int minW = GetSystemMetrics(SM_CXMINTRACK);
  const int minH = GetSystemMetrics(SM_CYMINTRACK);
  const Case cases[] = {
      {{398, 200}, {450, 220}, {100, 100, 452, 300}},
      {{100, 299}, {80, 330}, {80, 100, 400, 331}},  // bottom left corner
      {{250, 100}, {250, 80}, {100, 80, 400, 300}},  // top
      {{100, 200}, {500, 200}, {400 - minW, 100, 400, 300}},
      {{250, 300 - 1}, {250, 50}, {100, 100, 400, 100 + minH}},
  };
  for (const Case& c : cases) {
    const HWND w = Framed();
    Log().clear();
    Drag(c.from, c.to);
    const RECT r = WindowRect(w);
    EXPECT_EQ(r.left, c.expected.left) << c.from.x << "," << c.from.y;
    EXPECT_EQ(r.top, c.expected.top) << c.from.x << "," << c.from.y;
    EXPECT_EQ(r.right, c.expected.right) << c.from.x << "," << c.from.y;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.from.x << "," << c.from.y;
    DestroyWindow(w);
    Drain();
  }
}

TEST_F(UserMoveSize, ThinFramesAndMaximizedWindowsStayPut) {
  const HWND thin = CreateWindow("TESTWND", "Thin", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100,
                                 100, 300, 200, 0, 0, window_test::kInstance, nullptr);
  Drain();
  Drag({399, 200}, {450, 200});
  EXPECT_EQ(WindowRect(thin).right, 400);
  DestroyWindow(thin);

  const HWND big = Framed();
  ShowWindow(big, SW_SHOWMAXIMIZED);
  Drain();
  const RECT before = WindowRect(big);
  Drag({300, GetSystemMetrics(SM_CYCAPTION) / 2}, {350, 60});
  EXPECT_EQ(WindowRect(big).left, before.left);
  EXPECT_EQ(WindowRect(big).top, before.top);
}

TEST_F(UserMoveSize, PressOnWindowScrollBarScrolls) {
  const HWND w = Framed(WS_VSCROLL);
  SetScrollRange(w, SB_VERT, 0, 10, FALSE);
  RECT client{};
  GetClientRect(w, &client);
  POINT bottom{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 2};
  ClientToScreen(w, &bottom);
  bottom.y = std::min(bottom.y, 299 - GetSystemMetrics(SM_CYFRAME));
  Log().clear();
  orvanta::input::MouseMove(bottom.x, bottom.y);
  orvanta::input::MouseButton(Button::Left, true);
  orvanta::input::MouseButton(Button::Left, false);
  Drain();
  std::vector<WPARAM> codes;
  for (const auto& m : Log())
    if (m.message == WM_VSCROLL) codes.push_back(m.wParam);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), static_cast<WPARAM>(SB_LINEDOWN));
}

}  // namespace
