// ORVANTA_DEBUG: what a program asks of the layer that it does not act on,
// reported on stderr once a place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

constexpr int kUnknownIndex = 9999;

int LinesOf(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

class DebugTraceTest : public ::testing::Test {
 protected:
  static void Trace(const char* channels) {
    setenv("ORVANTA_DEBUG", channels, 1);
    orvanta::testing::ReadDebugSetting();
  }
  void TearDown() override {
    unsetenv("ORVANTA_DEBUG");
    orvanta::testing::ReadDebugSetting();
  }
};

TEST_F(DebugTraceTest, AnUnknownIndexIsReportedOnceForEachValue) {
  Trace("unhandled");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(GetSystemMetrics(kUnknownIndex), 0);
  EXPECT_EQ(GetSystemMetrics(kUnknownIndex), 0);
  GetSystemMetrics(SM_CXSCREEN);
  const std::string once = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesOf(once), 1) << once;
  EXPECT_NE(once.find("GetSystemMetrics index 9999"), std::string::npos) << once;

  ::testing::internal::CaptureStderr();
  GetSystemMetrics(kUnknownIndex + 1);
  GetSystemMetrics(kUnknownIndex);
  const std::string other = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(LinesOf(other), 1) << other;
  EXPECT_NE(other.find("GetSystemMetrics index 10000"), std::string::npos) << other;
}

TEST_F(DebugTraceTest, AChannelNamesAKindOrAComponent) {
  struct Case {
    const char* channels;
    bool reported;
  };
  const Case cases[] = {
      {"unhandled", true},  {"user", true},         {"all", true},         {"gdi,user", true},
      {"", false},          {"gdi", false},         {"kernel,gdi", false}, {"unhandledx", false},
      {"exception", false}, {",,unhandled,", true},
  };
  for (const Case& c : cases) {
    Trace(c.channels);
    ::testing::internal::CaptureStderr();
    GetSystemMetrics(kUnknownIndex);
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesOf(out), c.reported ? 1 : 0) << "ORVANTA_DEBUG=" << c.channels << ": " << out;
  }
}

}  // namespace
