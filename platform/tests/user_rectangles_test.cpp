// Rectangle arithmetic: overlaps, moves and growth.
#include <gtest/gtest.h>

#include "win16/win16.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Rectangles, IntersectGivesTheCommonPartOrAnEmptyRectangle) {
  struct Case {
    RECT a, b, common;
    BOOL overlap;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, TRUE},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, TRUE},
      // Touching edges share nothing: right and bottom lie outside.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE},
      {{0, 0, 10, 10}, {-5, 20, 5, 30}, {0, 0, 0, 0}, FALSE},
      {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
  };
  for (const Case& c : cases) {
    RECT result{7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(&result, &c.a, &c.b), c.overlap);
    EXPECT_TRUE(Same(result, c.common));
  }
}

TEST(Rectangles, OffsetMovesAndInflateGrowsOnEverySide) {
  RECT r{10, 20, 30, 40};
  OffsetRect(&r, -5, 7);
  EXPECT_TRUE(Same(r, RECT{5, 27, 25, 47}));
  InflateRect(&r, 1, 2);
  EXPECT_TRUE(Same(r, RECT{4, 25, 26, 49}));
  InflateRect(&r, -1, -2);
  EXPECT_TRUE(Same(r, RECT{5, 27, 25, 47}));
}

TEST(Rectangles, EmptyMeansNoPointInside) {
  struct Case {
    RECT r;
    BOOL empty;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, TRUE},      {{0, 0, 1, 1}, FALSE},  {{5, 0, 5, 10}, TRUE},
      {{0, 7, 10, 7}, TRUE},     {{10, 0, 0, 10}, TRUE}, {{0, 10, 10, 0}, TRUE},
      {{-3, -3, -1, -2}, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRectEmpty(&c.r), c.empty);
    // The rectangles that hold no point are those no point lies in.
    EXPECT_EQ(!PtInRect(&c.r, POINT{c.r.left, c.r.top}), c.empty != 0);
  }
}

}  // namespace
