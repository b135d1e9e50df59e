#include "export_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(ExportGuardTest, AnExceptionBecomesTheEntrysFailureAndALineOnStderr) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(teldir::Guarded("GETTRANSMISSIONPARAMS", 0, []() -> int { throw std::bad_alloc(); }),
            0);
  EXPECT_EQ(teldir::Guarded("PHONEEDITDLGPROC", 0, []() -> int { throw 7; }), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("TELDIR: GETTRANSMISSIONPARAMS stopped by an exception: std::bad_alloc"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("TELDIR: PHONEEDITDLGPROC stopped by an exception\n"), std::string::npos)
      << said;
  EXPECT_EQ(teldir::Guarded("WEP", 0, [] { return 1; }), 1) << "a result passes unchanged";
}

}  // namespace
