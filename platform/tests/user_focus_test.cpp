// Focus and activation: their messages, and where they go when windows go.
#include "orvanta/input.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

class UserFocus : public WindowTest {
 protected:
  const std::vector<UINT> kWatched{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                                   WM_SETFOCUS};
};

TEST_F(UserFocus, ActivatingAnotherWindowSendsWindowsSequence) {
  const HWND a = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HWND b = Popup(50, 50, 100, 100, WS_BORDER);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  Log().clear();
  EXPECT_EQ(SetActiveWindow(b), a);
  const std::vector<std::pair<HWND, UINT>> expected{{a, WM_NCACTIVATE}, {a, WM_ACTIVATE},
                                                    {b, WM_NCACTIVATE}, {b, WM_ACTIVATE},
                                                    {a, WM_KILLFOCUS},  {b, WM_SETFOCUS}};
  EXPECT_EQ(Filtered(kWatched), expected);
  EXPECT_EQ(Log()[1].wParam, WA_INACTIVE);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetTopWindow(0), b);
}

TEST_F(UserFocus, SetFocusTellsBothWindowsAboutEachOther) {
  const HWND top = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HWND edit = Child(top, 1, 0, 0, 10, 10);
  Log().clear();
  EXPECT_EQ(SetFocus(edit), top);
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].hwnd, top);
  EXPECT_EQ(Log()[0].message, WM_KILLFOCUS);
  EXPECT_EQ(Log()[0].wParam, edit);
  EXPECT_EQ(Log()[1].hwnd, edit);
  EXPECT_EQ(Log()[1].message, WM_SETFOCUS);
  EXPECT_EQ(Log()[1].wParam, top);
  // Disabling the focus window takes the focus away.
  EnableWindow(edit, FALSE);
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_EQ(SetFocus(edit), 0);
  EXPECT_EQ(GetFocus(), 0);
}

TEST_F(UserFocus, FocusAndActivationMoveWhenWindowsGo) {
  const HWND a = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HWND b = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HWND child = Child(b, 1, 0, 0, 10, 10);
  SetFocus(child);
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), b);

  SetCapture(b);
  Log().clear();
  DestroyWindow(b);
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  // Deactivation comes before WM_DESTROY.
  const auto seen = Filtered({WM_ACTIVATE, WM_DESTROY});
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), (std::pair<HWND, UINT>{b, WM_ACTIVATE}));

  Log().clear();
  DestroyWindow(a);
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);
  const auto last = Filtered({WM_ACTIVATEAPP});
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].first, a);
}

TEST_F(UserFocus, ClickingAnInactiveWindowActivatesIt) {
  const HWND a = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HWND b = Popup(200, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  ASSERT_EQ(GetActiveWindow(), b);
  Log().clear();
  orvanta::input::MouseMove(50, 50);
  orvanta::input::MouseButton(orvanta::input::Button::Left, true);
  orvanta::input::MouseButton(orvanta::input::Button::Left, false);
  EXPECT_EQ(GetActiveWindow(), a);
  const auto seen = Filtered({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR});
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1], (std::pair<HWND, UINT>{a, WM_MOUSEACTIVATE}));
  for (const Logged& m : Log()) {
    if (m.hwnd == a && m.message == WM_ACTIVATE) {
      EXPECT_EQ(m.wParam, WA_CLICKACTIVE);
    }
  }
}

}  // namespace
