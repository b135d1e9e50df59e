// The message queue: posting, sending, filters, priorities, the idle hook,
// timers and input routing.
#include <string>

#include "orvanta/input.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

class UserQueue : public WindowTest {
 protected:
  std::vector<UINT> MessagesOf(HWND w, UINT first, UINT last) {
    std::vector<UINT> result;
    for (const Logged& m : Log()) {
      if (m.hwnd == w && m.message >= first && m.message <= last) result.push_back(m.message);
    }
    return result;
  }
};

TEST_F(UserQueue, SentMessagesRunAtOncePostedOnesWhenDispatched) {
  const HWND w = Popup(0, 0, 10, 10);
  Log().clear();
  EXPECT_TRUE(PostMessage(w, WM_USER + 1, 0, 0));
  SendMessage(w, WM_USER + 2, 0, 0);
  EXPECT_EQ(MessagesOf(w, WM_USER, WM_USER + 9), (std::vector<UINT>{WM_USER + 2}));
  Drain();
  EXPECT_EQ(MessagesOf(w, WM_USER, WM_USER + 9), (std::vector<UINT>{WM_USER + 2, WM_USER + 1}));
}

TEST_F(UserQueue, QuitComesAfterPostedMessagesWithItsCode) {
  const HWND w = Popup(0, 0, 10, 10);
  PostMessage(w, WM_USER + 1, 0, 0);
  PostQuitMessage(7);
  PostMessage(w, WM_USER + 2, 0, 0);
  MSG msg;
  std::vector<UINT> got;
  while (GetMessage(&msg, 0, 0, 0)) got.push_back(msg.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7);
}

TEST_F(UserQueue, PeekFiltersByWindowAndRange) {
  const HWND a = Popup(0, 0, 10, 10);
  const HWND b = Popup(0, 0, 10, 10);
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostMessage(a, WM_USER + 3, 3, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 4, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(UserQueue, InvalidWindowsAreRefused) {
  const HWND w = Popup(0, 0, 10, 10);
  DestroyWindow(w);
  EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 0);
  MSG msg{};
  msg.hwnd = w;
  msg.message = WM_USER;
  EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST_F(UserQueue, BroadcastReachesTopLevelWindowsOnly) {
  const HWND a = Popup(0, 0, 10, 10);
  const HWND b = Popup(0, 0, 10, 10);
  const HWND child = Child(a, 1, 0, 0, 5, 5);
  Log().clear();
  SendMessage(HWND_BROADCAST, WM_USER + 1, 0, 0);
  EXPECT_TRUE(PostMessage(HWND_BROADCAST, WM_USER + 2, 0, 0));
  Drain();
  for (HWND w : {a, b}) {
    EXPECT_EQ(MessagesOf(w, WM_USER, WM_USER + 9), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  }
  EXPECT_TRUE(MessagesOf(child, WM_USER, WM_USER + 9).empty());
}

TEST_F(UserQueue, PostedBeforeInputBeforeQuitBeforePaintBeforeTimer) {
  const HWND w = Popup(0, 0, 50, 50, WS_BORDER | WS_VISIBLE);
  Drain();
  // Let it paint what showing it invalidated.
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  SetTimer(w, 1, 0, nullptr);
  InvalidateRect(w, nullptr, FALSE);
  PostQuitMessage(0);
  orvanta::input::MouseMove(20, 20);
  PostMessage(w, WM_USER, 0, 0);
  std::vector<UINT> order;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_TIMER) KillTimer(w, 1);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(UserQueue, TimerMessagesComeWhileWaiting) {
  const HWND w = Popup(0, 0, 10, 10);
  EXPECT_EQ(SetTimer(w, 5, 2, nullptr), 5);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 5);
  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
}

TEST_F(UserQueue, IdleHookRunsWhenTheQueueIsEmpty) {
  const HWND w = Popup(0, 0, 10, 10);
  int calls = 0;
  orvanta::testing::SetIdleHook([&] {
    ++calls;
    if (calls == 1) PostMessage(w, WM_USER + 1, 0, 0);
    if (calls == 2) PostMessage(w, WM_CLOSE, 0, 0);
    if (calls == 3) PostQuitMessage(3);
    return calls <= 3;
  });
  MSG msg;
  std::vector<UINT> got;
  while (GetMessage(&msg, 0, 0, 0)) {
    got.push_back(msg.message);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_CLOSE}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(msg.wParam, 3);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(UserQueue, NoInputLeftEndsTheSessionCleanly) {
  Popup(0, 0, 10, 10);
  ::testing::internal::CaptureStderr();
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no input left: ending the session\n");
  // A handler that gives nothing still ends the wait.
  int handled = 0;
  orvanta::testing::SetNoInputHandler([&] { ++handled; });
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(handled, 1);
}

TEST_F(UserQueue, KeysBecomeCharactersAndSystemKeys) {
  const HWND w = Popup(0, 0, 10, 10, WS_BORDER | WS_VISIBLE);
  ASSERT_EQ(GetFocus(), w);
  Drain();
  Log().clear();
  using orvanta::input::Key;
  Key('A', true);
  Key('A', false);
  Key(VK_SHIFT, true);
  Key('1', true);
  Key('1', true);  // repeat
  Key('1', false);
  Key(VK_SHIFT, false);
  Key(VK_MENU, true);
  Key('F', true);
  Key('F', false);
  Key(VK_MENU, false);
  Drain();
  std::string chars;
  std::vector<UINT> keys;
  std::vector<LPARAM> repeatBits;
  for (const Logged& m : Log()) {
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) chars += static_cast<char>(m.wParam);
    if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP && m.message != WM_CHAR) {
      keys.push_back(m.message);
      if (m.wParam == '1' && m.message == WM_KEYDOWN) repeatBits.push_back((m.lParam >> 30) & 1);
    }
  }
  EXPECT_EQ(chars, "a!!f");
  EXPECT_EQ(keys,
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP,
                               WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
  EXPECT_EQ(repeatBits, (std::vector<LPARAM>{0, 1}));
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(UserQueue, MouseInputIsRoutedAndDoubleClicksNeedTheClassStyle) {
  RegisterTestClass("DBL", CS_DBLCLKS, 0);
  DWORD now = 1000;
  orvanta::input::SetInputClock([&] { return now; });
  const HWND plain = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HWND dbl = Popup(200, 0, 100, 100, WS_CAPTION | WS_VISIBLE, "DBL");  // client at (201, 21)
  Drain();
  Log().clear();
  using orvanta::input::Button;
  auto click = [&](int x, int y) {
    orvanta::input::MouseMove(x, y);
    orvanta::input::MouseButton(Button::Left, true);
    orvanta::input::MouseButton(Button::Left, false);
    now += 100;
  };
  click(250, 50);
  click(251, 50);  // a double click
  click(50, 50);
  click(50, 50);   // no double click for this class
  click(250, 10);  // on the caption
  Drain();
  std::vector<std::pair<HWND, UINT>> downs;
  POINT firstClient{};
  for (const Logged& m : Log()) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK ||
        m.message == WM_NCLBUTTONDOWN) {
      if (downs.empty()) firstClient = POINT{LOWORD(m.lParam), HIWORD(m.lParam)};
      downs.emplace_back(m.hwnd, m.message);
      if (m.message == WM_LBUTTONDOWN) {
        EXPECT_TRUE(m.wParam & MK_LBUTTON);
      }
      if (m.message == WM_NCLBUTTONDOWN) {
        EXPECT_EQ(m.wParam, HTCAPTION);
      }
    }
  }
  const std::vector<std::pair<HWND, UINT>> expected{{dbl, WM_LBUTTONDOWN},
                                                    {dbl, WM_LBUTTONDBLCLK},
                                                    {plain, WM_LBUTTONDOWN},
                                                    {plain, WM_LBUTTONDOWN},
                                                    {dbl, WM_NCLBUTTONDOWN}};
  EXPECT_EQ(downs, expected);
  EXPECT_EQ(firstClient.x, 49);
  EXPECT_EQ(firstClient.y, 29);

  // The capture gets the mouse anywhere, in its client coordinates.
  SetCapture(plain);
  Log().clear();
  orvanta::input::MouseMove(260, 60);
  Drain();
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().back().hwnd, plain);
  EXPECT_EQ(Log().back().message, WM_MOUSEMOVE);
  EXPECT_EQ(LOWORD(Log().back().lParam), 259);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
  orvanta::input::SetInputClock(nullptr);
}

TEST_F(UserQueue, ClicksOnDisabledWindowsAreRefusedAndCaptionButtonsWork) {
  const HWND top = CreateWindow("TESTWND", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0,
                                0, kInstance, nullptr);
  const HWND child = Child(top, 1, 10, 10, 50, 50, WS_VISIBLE | WS_DISABLED);
  Drain();
  // A disabled child is passed over: its parent is under the point.
  EXPECT_EQ(WindowFromPoint(POINT{30, 50}), top);
  EnableWindow(top, FALSE);
  orvanta::testing::ClearRecords();
  Log().clear();
  orvanta::input::MouseMove(100, 100);
  orvanta::input::MouseButton(orvanta::input::Button::Left, true);
  orvanta::input::MouseButton(orvanta::input::Button::Left, false);
  Drain();
  EXPECT_TRUE(Filtered({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  EXPECT_EQ(orvanta::testing::Beeps().size(), 1u);
  EnableWindow(top, TRUE);
  EXPECT_FALSE(IsZoomed(top));
  // The maximise button is the rightmost box of the caption.
  orvanta::input::MouseMove(300 - 4 - 5, 4 + 10);
  orvanta::input::MouseButton(orvanta::input::Button::Left, true);
  orvanta::input::MouseButton(orvanta::input::Button::Left, false);
  Drain();
  EXPECT_TRUE(IsZoomed(top));
  EXPECT_TRUE(IsWindow(child));
}

TEST_F(UserQueue, MouseOverTheClientShowsTheClassCursor) {
  const HWND w = Popup(0, 0, 100, 100, WS_BORDER | WS_VISIBLE);
  const HCURSOR cross = LoadCursor(0, IDC_CROSS);
  SetClassWord(w, GCW_HCURSOR, cross);
  SetCursor(LoadCursor(0, IDC_ARROW));
  orvanta::input::MouseMove(50, 50);
  EXPECT_EQ(GetCursor(), cross);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 50);
  RECT clip{0, 0, 20, 20};
  ClipCursor(&clip);
  orvanta::input::MouseMove(50, 50);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 19);
  ClipCursor(nullptr);
}

}  // namespace
