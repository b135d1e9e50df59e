#include "export_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(ExportGuardTest, AnExceptionBecomesTheEntrysFailureAndALineOnStderr) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(glyphon::Guarded("CONVERTPROC", 1, []() -> int { throw std::runtime_error("lost"); }),
            1);
  EXPECT_EQ(glyphon::Guarded("GLYPHON", 0, []() -> int { throw std::bad_alloc(); }), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("GLYPHON: CONVERTPROC stopped by an exception: lost\n"), std::string::npos)
      << said;
  EXPECT_NE(said.find("GLYPHON: GLYPHON stopped by an exception: std::bad_alloc\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(glyphon::Guarded("GLYPHONSITUATION", 0, [] { return 1; }), 1);
}

}  // namespace
