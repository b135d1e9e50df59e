// Mapping modes: conversions with their rounding, the isotropic
// adjustment, the packed results of the Set/Get functions and the Ex forms.
#include <gtest/gtest.h>

#include "win16/win16.h"

namespace {

class GdiMapping : public ::testing::Test {
 protected:
  void SetUp() override { dc_ = CreateCompatibleDC(0); }
  void TearDown() override { DeleteDC(dc_); }
  HDC dc_ = 0;
};

struct Mapping {
  int mode;
  POINT windowOrg;
  SIZE windowExt;
  POINT viewportOrg;
  SIZE viewportExt;
};

void Apply(HDC dc, const Mapping& m) {
  SetMapMode(dc, m.mode);
  SetWindowExt(dc, m.windowExt.cx, m.windowExt.cy);
  SetViewportExt(dc, m.viewportExt.cx, m.viewportExt.cy);
  SetWindowOrg(dc, m.windowOrg.x, m.windowOrg.y);
  SetViewportOrg(dc, m.viewportOrg.x, m.viewportOrg.y);
}

TEST_F(GdiMapping, ConversionsRoundHalfAwayFromZero) {
  struct Case {
    Mapping mapping;
    POINT logical;
    POINT device;
  };
  const Mapping text{MM_TEXT, {10, 20}, {1, 1}, {5, 5}, {1, 1}};
  const Mapping half{MM_ANISOTROPIC, {0, 0}, {4, 4}, {0, 0}, {2, 2}};
  const Mapping flipped{MM_ANISOTROPIC, {100, 0}, {3, 10}, {7, 50}, {-2, -10}};
  const Mapping page{MM_ISOTROPIC, {0, 0}, {1728, 2200}, {20, 20}, {984, 728}};
  const Case cases[] = {
      {text, {0, 0}, {-5, -15}},
      {text, {10, 20}, {5, 5}},
      {half, {1, -1}, {1, -1}},  // 0.5 and -0.5
      {half, {3, -3}, {2, -2}},  // 1.5 and -1.5
      {half, {5, 6}, {3, 3}},
      {flipped, {101, 1}, {6, 49}},  // 7 - 0.667 and 50 - 1
      {flipped, {98, -3}, {8, 53}},  // 7 + 1.333 and 50 + 3
      {flipped, {100, 0}, {7, 50}},
      // 728 / 2200 of the page height; x is cut to the same scale: 572.
      {page, {1728, 2200}, {592, 748}},
      {page, {864, 1100}, {306, 384}},
  };
  for (const Case& c : cases) {
    Apply(dc_, c.mapping);
    POINT p = c.logical;
    ASSERT_TRUE(LPtoDP(dc_, &p, 1));
    EXPECT_EQ(p.x, c.device.x) << c.logical.x << "," << c.logical.y << " mode " << c.mapping.mode;
    EXPECT_EQ(p.y, c.device.y) << c.logical.x << "," << c.logical.y << " mode " << c.mapping.mode;
  }
}

TEST_F(GdiMapping, DeviceToLogicalInvertsTheMapping) {
  Apply(dc_, {MM_ANISOTROPIC, {10, 10}, {4, 4}, {0, 0}, {2, 2}});
  POINT points[3] = {{0, 0}, {1, 1}, {-3, 2}};
  ASSERT_TRUE(DPtoLP(dc_, points, 3));
  EXPECT_EQ(points[0].x, 10);
  EXPECT_EQ(points[1].y, 12);
  EXPECT_EQ(points[2].x, 4);
  EXPECT_EQ(points[2].y, 14);
  EXPECT_FALSE(DPtoLP(0, points, 1));
}

TEST_F(GdiMapping, IsotropicShrinksTheViewportOnOneAxisKeepingSigns) {
  struct Case {
    SIZE window, viewport, adjusted;
  };
  for (const Case& c :
       {Case{{100, 50}, {300, 300}, {300, 150}}, Case{{100, 50}, {300, -300}, {300, -150}},
        Case{{50, 100}, {-300, 300}, {-150, 300}}, Case{{1728, 2200}, {984, 728}, {572, 728}},
        Case{{10, 10}, {7, 7}, {7, 7}}}) {
    SetMapMode(dc_, MM_ISOTROPIC);
    SetWindowExt(dc_, c.window.cx, c.window.cy);
    SetViewportExt(dc_, c.viewport.cx, c.viewport.cy);
    SIZE got{};
    ASSERT_TRUE(GetViewportExtEx(dc_, &got));
    EXPECT_EQ(got.cx, c.adjusted.cx);
    EXPECT_EQ(got.cy, c.adjusted.cy);
    SetMapMode(dc_, MM_TEXT);
  }
}

TEST_F(GdiMapping, ResultsPackTheOldValues) {
  EXPECT_EQ(SetMapMode(dc_, MM_ANISOTROPIC), MM_TEXT);
  EXPECT_EQ(SetWindowOrg(dc_, -1, 2), MAKELONG(0, 0));
  EXPECT_EQ(SetWindowOrg(dc_, 5, 6), MAKELONG(0xFFFF, 2));
  EXPECT_EQ(GetWindowOrg(dc_), MAKELONG(5, 6));
  EXPECT_EQ(SetWindowExt(dc_, 300, -200), MAKELONG(1, 1));
  EXPECT_EQ(GetWindowExt(dc_), MAKELONG(300, static_cast<WORD>(-200)));
  EXPECT_EQ(SetViewportExt(dc_, 0, 5), 0u);  // a zero extent is refused
  EXPECT_EQ(SetViewportOrg(dc_, 7, 8), 0u);
  POINT old{};
  EXPECT_TRUE(SetViewportOrgEx(dc_, 1, 1, &old));
  EXPECT_EQ(old.x, 7);
  SIZE oldExt{};
  EXPECT_TRUE(SetWindowExtEx(dc_, 2, 2, &oldExt));
  EXPECT_EQ(oldExt.cy, -200);
  EXPECT_EQ(SetMapMode(dc_, 99), 0);
  EXPECT_EQ(GetMapMode(dc_), MM_ANISOTROPIC);
  // MM_TEXT puts the extents back to one and ignores new ones.
  EXPECT_EQ(SetMapMode(dc_, MM_TEXT), MM_ANISOTROPIC);
  SetWindowExt(dc_, 10, 10);
  EXPECT_EQ(GetWindowExt(dc_), MAKELONG(1, 1));
}

TEST_F(GdiMapping, MetricModesRunYUp) {
  SetMapMode(dc_, MM_LOMETRIC);
  POINT p{254, 254};
  LPtoDP(dc_, &p, 1);
  EXPECT_EQ(p.x, 96);
  EXPECT_EQ(p.y, -96);
}

}  // namespace
