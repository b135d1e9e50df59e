// The differential tests' comparison of two decodes of the same stream.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "viewer/tests/reference_t4_walk.h"

// The same result, run store entries and sink calls, bit for bit.
inline void ExpectSameOutcome(const WalkOutcome& expected, const WalkOutcome& actual,
                              const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(expected.result, actual.result);
  EXPECT_EQ(expected.stored, actual.stored);
  ASSERT_EQ(expected.lines.size(), actual.lines.size());
  for (size_t k = 0; k < expected.lines.size(); ++k) {
    ASSERT_EQ(expected.lines[k].number, actual.lines[k].number) << "sink call " << k;
    ASSERT_TRUE(expected.lines[k].bits == actual.lines[k].bits) << "bits of sink call " << k;
  }
}
