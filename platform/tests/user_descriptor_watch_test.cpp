// Host descriptors watched from the queue's wait: their callbacks run on
// the program's thread inside GetMessage, PeekMessage and modal loops, and
// only a watch made to keep the session alive keeps a run without input
// from ending.
#include <fcntl.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <thread>

#include "orvanta/descriptor_watch.h"
#include "window_test_support.h"

using namespace window_test;

namespace {

constexpr UINT kHeard = WM_USER + 1;

struct Pipe {
  int in = -1;   // read end
  int out = -1;  // write end
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      in = fds[0];
      out = fds[1];
    }
  }
  ~Pipe() {
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
  }
  void Put() const { ASSERT_EQ(::write(out, "x", 1), 1); }
  bool Take() const {
    char c;
    return ::read(in, &c, 1) == 1;
  }
};

// A descriptor that becomes readable by itself after `ms` milliseconds.
int TimerIn(int ms) {
  const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  itimerspec when{};
  when.it_value.tv_nsec = static_cast<long>(ms) * 1000000L;
  ::timerfd_settime(fd, 0, &when, nullptr);
  return fd;
}

class DescriptorWatch : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The end of input is told, not written on stderr.
    orvanta::testing::SetNoInputHandler([this] {
      ++ended_;
      PostQuitMessage(0);
    });
    window_ = Popup(0, 0, 40, 40);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  void TearDown() override {
    orvanta::testing::SetNoInputHandler(nullptr);
    WindowTest::TearDown();
  }

  HWND window_ = 0;
  int ended_ = 0;
};

TEST_F(DescriptorWatch, TheCallbackRunsOnTheProgramsThreadInsideGetMessage) {
  Pipe pipe;
  pipe.Put();
  int calls = 0;
  std::thread::id thread;
  ASSERT_TRUE(orvanta::WatchDescriptor(pipe.in, POLLIN, [&](int fd, short revents) {
    ++calls;
    thread = std::this_thread::get_id();
    EXPECT_EQ(fd, pipe.in);
    EXPECT_NE(revents & POLLIN, 0);
    pipe.Take();
    PostMessage(window_, kHeard, 0, 0);
  }));
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, kHeard);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(thread, std::this_thread::get_id());
  // Refusals: a bad descriptor, one watched already.
  EXPECT_FALSE(orvanta::WatchDescriptor(-1, POLLIN, [](int, short) {}));
  EXPECT_FALSE(orvanta::WatchDescriptor(pipe.in, POLLIN, [](int, short) {}));
  EXPECT_TRUE(orvanta::UnwatchDescriptor(pipe.in));
  EXPECT_FALSE(orvanta::UnwatchDescriptor(pipe.in));
}

TEST_F(DescriptorWatch, PeekMessageThatFindsNothingRunsReadyCallbacks) {
  Pipe pipe;
  int calls = 0;
  orvanta::WatchDescriptor(pipe.in, POLLIN, [&](int, short) {
    ++calls;
    pipe.Take();
    PostMessage(window_, kHeard, 0, 0);
  });
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(calls, 0);
  pipe.Put();
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, kHeard);
  EXPECT_EQ(calls, 1);
  orvanta::UnwatchDescriptor(pipe.in);
}

const DialogItem kOkItem[] = {{IDOK, "BUTTON", "OK", 0x01 | WS_TABSTOP, 4, 4, 40, 14}};
const DialogResource kBox{nullptr, 0,     WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                          10,      10,    60,
                          30,      "Box", nullptr,
                          nullptr, 0,     nullptr,
                          kOkItem, 1};

// Ends with wParam when it hears kHeard.
BOOL CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == kHeard) EndDialog(dialog, static_cast<int>(wParam));
  return message == WM_INITDIALOG || message == kHeard;
}

TEST_F(DescriptorWatch, ACallbackRunsInsideAModalDialogsLoop) {
  Pipe pipe;
  pipe.Put();
  int calls = 0;
  orvanta::WatchDescriptor(pipe.in, POLLIN, [&](int, short) {
    ++calls;
    pipe.Take();
    // The dialog is up while the callback runs.
    const HWND dialog = GetActiveWindow();
    char caption[16] = {};
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "Box");
    PostMessage(dialog, kHeard, 7, 0);
  });
  EXPECT_EQ(DialogBoxIndirectParam(kInstance, &kBox, window_, BoxProc, 0), 7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ended_, 0);
  orvanta::UnwatchDescriptor(pipe.in);
}

TEST_F(DescriptorWatch, OnlyAKeepAliveWatchKeepsARunWithoutInputGoing) {
  // Nothing comes on a plain watch: the run ends as it would without it.
  Pipe idle;
  orvanta::WatchDescriptor(idle.in, POLLIN,
                           [](int, short) { ADD_FAILURE() << "nothing was sent"; });
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(ended_, 1);

  // A keep-alive watch is waited for until its descriptor is ready.
  const int timer = TimerIn(30);
  orvanta::WatchDescriptor(
      timer, POLLIN,
      [&](int fd, short) {
        uint64_t expirations = 0;
        EXPECT_EQ(::read(fd, &expirations, sizeof expirations), 8);
        orvanta::UnwatchDescriptor(fd);
        PostMessage(window_, kHeard, 0, 0);
      },
      true);
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, kHeard);
  EXPECT_EQ(ended_, 1);
  // Then nothing keeps it going any more.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(ended_, 2);
  ::close(timer);
  orvanta::UnwatchDescriptor(idle.in);
}

TEST_F(DescriptorWatch, AWaitForATimerStillHearsDescriptors) {
  ASSERT_NE(SetTimer(window_, 1, 5000, nullptr), 0u);
  const int soon = TimerIn(20);
  orvanta::WatchDescriptor(soon, POLLIN, [&](int fd, short) {
    orvanta::UnwatchDescriptor(fd);
    PostMessage(window_, kHeard, 0, 0);
  });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, kHeard) << "the wait slept until the timer";
  KillTimer(window_, 1);
  ::close(soon);
}

TEST_F(DescriptorWatch, ARunningCallbackIsNotEnteredAgainFromItsOwnNestedWait) {
  Pipe pipe;
  pipe.Put();
  int calls = 0;
  orvanta::WatchDescriptor(pipe.in, POLLIN, [&](int, short) {
    ++calls;
    // Still readable while a nested loop waits, as under a message box.
    PostMessage(window_, kHeard, 0, 0);
    MSG inner;
    EXPECT_TRUE(GetMessage(&inner, 0, 0, 0));
    EXPECT_EQ(inner.message, kHeard);
    EXPECT_FALSE(PeekMessage(&inner, 0, 0, 0, PM_REMOVE));
    pipe.Take();
  });
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(calls, 1);
  orvanta::UnwatchDescriptor(pipe.in);
}

TEST_F(DescriptorWatch, UnwatchingAReadyOneFromAnotherCallbackSkipsIt) {
  Pipe first, second;
  first.Put();
  second.Put();
  int firstCalls = 0, secondCalls = 0;
  orvanta::WatchDescriptor(first.in, POLLIN, [&](int, short) {
    ++firstCalls;
    first.Take();
    orvanta::UnwatchDescriptor(second.in);
  });
  orvanta::WatchDescriptor(second.in, POLLIN, [&](int, short) {
    ++secondCalls;
    second.Take();
    orvanta::UnwatchDescriptor(first.in);
  });
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  // Whichever ran first took the other out.
  EXPECT_EQ(firstCalls + secondCalls, 1);
  EXPECT_FALSE(orvanta::IsDescriptorWatched(first.in) && orvanta::IsDescriptorWatched(second.in));
  orvanta::UnwatchDescriptor(first.in);
  orvanta::UnwatchDescriptor(second.in);
}

TEST_F(DescriptorWatch, ADescriptorClosedWhileWatchedIsDroppedAfterOneCall) {
  int fd = TimerIn(1000);
  std::vector<short> told;
  orvanta::WatchDescriptor(
      fd, POLLIN, [&](int, short revents) { told.push_back(revents); }, true);
  ::close(fd);
  MSG msg;
  // Neither a busy loop nor a wait for ever: the run ends.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(told, std::vector<short>{POLLNVAL});
  EXPECT_FALSE(orvanta::IsDescriptorWatched(fd));
}

}  // namespace
