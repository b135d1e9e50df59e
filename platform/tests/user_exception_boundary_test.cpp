// Where C++ exceptions stop: a program's procedure that throws is cut
// short at the layer, which reports it and gives its caller what a call
// that did nothing gives.
#include <stdexcept>
#include <string>

#include "window_test_support.h"

namespace {

using window_test::Answers;
using window_test::WindowTest;

constexpr UINT kThrows = WM_USER + 7;
constexpr UINT kAnswers = WM_USER + 8;

int LinesOf(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

void CALLBACK ThrowingTimer(HWND, UINT, UINT, DWORD) { throw std::runtime_error("timer"); }
BOOL CALLBACK ThrowingEnumeration(HWND, LPARAM) { throw std::logic_error("enumeration"); }

class ExceptionBoundaryTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    orvanta::testing::ReadDebugSetting();  // nothing reported yet
  }
};

TEST_F(ExceptionBoundaryTest, AWindowProcedureThatThrowsAnswersZeroAndTheProgramGoesOn) {
  Answers() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == kThrows) throw std::runtime_error("out of paper");
    if (message == kAnswers) return 42;
    return std::nullopt;
  };
  const HWND window = Popup(0, 0, 100, 100);
  ASSERT_NE(window, 0);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SendMessage(window, kThrows, 0, 0), 0);
  EXPECT_EQ(SendMessage(window, kThrows, 0, 0), 0);
  ASSERT_TRUE(PostMessage(window, kThrows, 0, 0));
  Drain();
  const std::string report = ::testing::internal::GetCapturedStderr();
  // Always reported, once for the place, with what the exception said.
  EXPECT_EQ(LinesOf(report), 1) << report;
  EXPECT_NE(report.find("out of paper"), std::string::npos) << report;

  // The window is whole: it answers, and destroyed it is gone.
  EXPECT_EQ(SendMessage(window, kAnswers, 0, 0), 42);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ExceptionBoundaryTest, CallbacksThatThrowEndTheirCall) {
  const HWND window = Popup(0, 0, 100, 100);
  ASSERT_NE(window, 0);
  ::testing::internal::CaptureStderr();
  const MSG timer{window, WM_TIMER, 3, reinterpret_cast<LPARAM>(ThrowingTimer), 0, {0, 0}};
  EXPECT_EQ(DispatchMessage(&timer), 0);
  EXPECT_FALSE(EnumWindows(ThrowingEnumeration, 0));
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesOf(report), 2) << report;
  EXPECT_TRUE(IsWindow(window));
}

}  // namespace
