// WaitMessage: it waits for a message that arrived after the program last
// looked at its queue, as tracking loops that peek for one kind of message
// rely on.
#include <memory>

#include "orvanta/input.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

class UserWaitMessage : public WindowTest {
 protected:
  void TearDown() override {
    orvanta::testing::SetIdleHook(nullptr);
    WindowTest::TearDown();
  }
};

TEST_F(UserWaitMessage, MessagesAlreadySeenDoNotEndTheWait) {
  const HWND w = Popup(0, 0, 50, 50);
  PostMessage(w, WM_USER + 1, 0, 0);
  InvalidateRect(w, nullptr, TRUE);
  // A look for mouse messages only: the posted message and the paint stay.
  MSG msg;
  ASSERT_FALSE(PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  auto calls = std::make_shared<int>(0);
  orvanta::testing::SetIdleHook([calls, w] {
    if (++*calls == 1) PostMessage(w, WM_LBUTTONUP, 0, 0);
    return true;
  });
  WaitMessage();
  EXPECT_EQ(*calls, 1);
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_LBUTTONUP);
}

TEST_F(UserWaitMessage, AMessageThatCameSinceTheLastLookEndsItAtOnce) {
  const HWND w = Popup(0, 0, 50, 50);
  MSG msg;
  PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
  PostMessage(w, WM_USER + 1, 0, 0);
  auto calls = std::make_shared<int>(0);
  orvanta::testing::SetIdleHook([calls] {
    ++*calls;
    return false;
  });
  WaitMessage();
  EXPECT_EQ(*calls, 0);
}

TEST_F(UserWaitMessage, NothingMoreToComeEndsTheWait) {
  const HWND w = Popup(0, 0, 50, 50);
  InvalidateRect(w, nullptr, TRUE);
  MSG msg;
  PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
  bool handled = false;
  orvanta::testing::SetNoInputHandler([&handled] { handled = true; });
  WaitMessage();  // returns: no input can arrive any more
  EXPECT_TRUE(handled);
  orvanta::testing::SetNoInputHandler(nullptr);
}

}  // namespace
