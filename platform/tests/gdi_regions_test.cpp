// Regions and clipping: combining rectangle regions, their queries, the
// clip region of a DC and the system clip the windowing layer sets.
#include <gtest/gtest.h>

#include "gdi_pixels.h"
#include "orvanta/testing.h"

namespace {

using gdi_test::Canvas;

class GdiRegions : public ::testing::Test {
 protected:
  void SetUp() override { live_ = orvanta::testing::LiveGdiObjects(); }
  void TearDown() override { EXPECT_EQ(orvanta::testing::LiveGdiObjects(), live_); }
  int live_ = 0;
};

TEST_F(GdiRegions, CombineGivesTheRightKindAndBox) {
  struct Case {
    RECT a, b;
    int mode;
    int kind;
    RECT box;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION, {0, 0, 20, 10}},
      {{0, 0, 10, 10}, {2, 2, 8, 8}, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
      {{0, 0, 10, 10}, {0, 0, 10, 5}, RGN_DIFF, SIMPLEREGION, {0, 5, 10, 10}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, RGN_AND, NULLREGION, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, RGN_XOR, NULLREGION, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    const HRGN a = CreateRectRgnIndirect(&c.a);
    const HRGN b = CreateRectRgnIndirect(&c.b);
    const HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    RECT box{};
    EXPECT_EQ(GetRgnBox(out, &box), c.kind);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
    for (HRGN r : {a, b, out}) EXPECT_TRUE(DeleteObject(r));
  }
}

TEST_F(GdiRegions, QueriesAndEquality) {
  const HRGN ring = CreateRectRgn(0, 0, 10, 10);
  const HRGN hole = CreateRectRgn(3, 3, 7, 7);
  ASSERT_EQ(CombineRgn(ring, ring, hole, RGN_DIFF), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(ring, 0, 0));
  EXPECT_FALSE(PtInRegion(ring, 5, 5));
  EXPECT_FALSE(PtInRegion(ring, 10, 10));
  const RECT inHole{4, 4, 6, 6}, across{5, 5, 12, 6};
  EXPECT_FALSE(RectInRegion(ring, &inHole));
  EXPECT_TRUE(RectInRegion(ring, &across));
  // The same pixels built another way compare equal.
  const HRGN rebuilt = CreateRectRgn(0, 0, 10, 3);
  const HRGN parts[3] = {CreateRectRgn(0, 3, 3, 7), CreateRectRgn(7, 3, 10, 7),
                         CreateRectRgn(0, 7, 10, 10)};
  for (HRGN p : parts) CombineRgn(rebuilt, rebuilt, p, RGN_OR);
  EXPECT_TRUE(EqualRgn(ring, rebuilt));
  EXPECT_EQ(OffsetRgn(rebuilt, 1, 0), COMPLEXREGION);
  EXPECT_FALSE(EqualRgn(ring, rebuilt));
  SetRectRgn(rebuilt, 5, 5, 1, 1);  // edges put in order
  RECT box{};
  EXPECT_EQ(GetRgnBox(rebuilt, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(GetObjectType(ring), OBJ_REGION);
  for (HRGN r : {ring, hole, rebuilt, parts[0], parts[1], parts[2]}) DeleteObject(r);
  EXPECT_EQ(CombineRgn(ring, ring, ring, RGN_OR), ERROR);  // stale handles
  EXPECT_FALSE(PtInRegion(ring, 0, 0));
}

TEST_F(GdiRegions, DrawingKeepsInsideTheClip) {
  Canvas canvas(8, 6, 1);
  const HRGN region = CreateRectRgn(1, 1, 7, 5);
  EXPECT_EQ(SelectClipRgn(canvas.Dc(), region), SIMPLEREGION);
  DeleteObject(region);  // the DC keeps its own copy
  EXPECT_EQ(ExcludeClipRect(canvas.Dc(), 3, 0, 5, 3), COMPLEXREGION);
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.Dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.bottom, 5);
  ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 8, 6, WHITENESS));
  EXPECT_EQ(canvas.Get().Text(), gdi_test::Join({"########", "#..##..#", "#..##..#", "#......#",
                                                 "#......#", "########"}));
  EXPECT_EQ(SelectClipRgn(canvas.Dc(), 0), SIMPLEREGION);
  EXPECT_EQ(IntersectClipRect(canvas.Dc(), 6, 0, 100, 100), SIMPLEREGION);
  ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 8, 6, BLACKNESS));
  EXPECT_EQ(canvas.Get().Text().substr(9, 9), "#..##.##\n");
}

TEST_F(GdiRegions, ClipRectanglesFollowTheMapping) {
  Canvas canvas(8, 2, 1);
  SetMapMode(canvas.Dc(), MM_ANISOTROPIC);
  SetWindowExt(canvas.Dc(), 2, 1);
  SetViewportExt(canvas.Dc(), 1, 1);
  IntersectClipRect(canvas.Dc(), 4, 0, 12, 2);  // device 2 .. 6
  PatBlt(canvas.Dc(), 0, 0, 16, 2, WHITENESS);
  EXPECT_EQ(canvas.Get().Text(), "##....##\n##....##\n");
  RECT box{};
  GetClipBox(canvas.Dc(), &box);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.right, 12);
}

TEST_F(GdiRegions, SystemClipLimitsEveryDrawing) {
  Canvas canvas(6, 1, 1);
  const std::vector<RECT> visible{{2, 0, 3, 1}, {3, 0, 4, 1}};
  ASSERT_TRUE(orvanta::testing::SetSystemClip(canvas.Dc(), &visible));
  SelectClipRgn(canvas.Dc(), 0);  // the program's clip does not lift it
  PatBlt(canvas.Dc(), 0, 0, 6, 1, WHITENESS);
  EXPECT_EQ(canvas.Get().Text(), "##..##\n");
  ASSERT_TRUE(orvanta::testing::SetSystemClip(canvas.Dc(), nullptr));
  PatBlt(canvas.Dc(), 0, 0, 6, 1, WHITENESS);
  EXPECT_EQ(canvas.Get().Text(), "......\n");
}

}  // namespace
