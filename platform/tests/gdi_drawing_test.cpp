// Lines, rectangles, fills and the binary raster operations on small
// monochrome pictures ('#' black, '.' white), and saved DC states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "gdi_pixels.h"
#include "orvanta/testing.h"

namespace {

using gdi_test::Canvas;
using gdi_test::FromText;
using gdi_test::Join;
using gdi_test::Pixels;

class GdiDrawing : public ::testing::Test {
 protected:
  void SetUp() override { live_ = orvanta::testing::LiveGdiObjects(); }
  void TearDown() override { EXPECT_EQ(orvanta::testing::LiveGdiObjects(), live_); }
  int live_ = 0;
};

// A white canvas of the picture's size, drawn on, read back as text.
std::string Draw(int w, int h, const std::function<void(HDC)>& draw) {
  Pixels white(w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) white.SetBit(x, y, true);
  Canvas canvas(white);
  draw(canvas.Dc());
  const std::string text = canvas.Get().Text();
  SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
  SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
  return text;
}

TEST_F(GdiDrawing, LinesLeaveTheirEndPointOut) {
  struct Case {
    POINT from, to;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {{1, 1}, {6, 1}, {"........", ".#####..", "........"}},
      {{6, 1}, {1, 1}, {"........", "..#####.", "........"}},
      {{0, 0}, {4, 2}, {"##......", "..##....", "........"}},
      {{2, 0}, {2, 3}, {"..#.....", "..#.....", "..#....."}},
      {{0, 2}, {3, -1}, {"..#.....", ".#......", "#......."}},
      {{3, 1}, {3, 1}, {"........", "........", "........"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(8, 3,
                   [&](HDC dc) {
                     MoveTo(dc, c.from.x, c.from.y);
                     EXPECT_TRUE(LineTo(dc, c.to.x, c.to.y));
                   }),
              Join(c.picture))
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
  }
}

TEST_F(GdiDrawing, PenWidthsAndStyles) {
  struct Case {
    int style, width, bkMode;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {PS_SOLID, 0, OPAQUE, {"..........", ".#######..", ".........."}},
      {PS_SOLID, 2, OPAQUE, {"..........", ".########.", ".########."}},
      {PS_DOT, 1, OPAQUE, {"..........", ".#.#.#.#..", ".........."}},
      {PS_NULL, 1, OPAQUE, {"..........", "..........", ".........."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(10, 3,
                   [&](HDC dc) {
                     const HPEN pen = CreatePen(c.style, c.width, RGB(0, 0, 0));
                     const HGDIOBJ old = SelectObject(dc, pen);
                     SetBkMode(dc, c.bkMode);
                     MoveTo(dc, 1, 1);
                     LineTo(dc, 8, 1);
                     SelectObject(dc, old);
                     DeleteObject(pen);
                   }),
              Join(c.picture))
        << c.style << " width " << c.width;
  }
}

TEST_F(GdiDrawing, DottedGapsTakeTheBackgroundWhenOpaque) {
  Pixels black(8, 1, 1);
  for (const int mode : {OPAQUE, TRANSPARENT}) {
    Canvas canvas(black);
    const HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
    const HGDIOBJ old = SelectObject(canvas.Dc(), pen);
    SetBkMode(canvas.Dc(), mode);
    SetBkColor(canvas.Dc(), RGB(0, 0, 0));
    MoveTo(canvas.Dc(), 0, 0);
    LineTo(canvas.Dc(), 8, 0);
    EXPECT_EQ(canvas.Get().Text(), ".#.#.#.#\n");
    SetBkColor(canvas.Dc(), RGB(255, 255, 255));
    MoveTo(canvas.Dc(), 0, 0);
    LineTo(canvas.Dc(), 8, 0);
    EXPECT_EQ(canvas.Get().Text(), mode == OPAQUE ? "........\n" : ".#.#.#.#\n");
    SelectObject(canvas.Dc(), old);
    DeleteObject(pen);
  }
}

TEST_F(GdiDrawing, EveryBinaryRasterOperation) {
  using Op = std::function<bool(bool, bool)>;
  const Op ops[16] = {
      [](bool, bool) { return false; },          // R2_BLACK
      [](bool p, bool d) { return !(p || d); },  // R2_NOTMERGEPEN
      [](bool p, bool d) { return !p && d; },    // R2_MASKNOTPEN
      [](bool p, bool) { return !p; },           // R2_NOTCOPYPEN
      [](bool p, bool d) { return p && !d; },    // R2_MASKPENNOT
      [](bool, bool d) { return !d; },           // R2_NOT
      [](bool p, bool d) { return p != d; },     // R2_XORPEN
      [](bool p, bool d) { return !(p && d); },  // R2_NOTMASKPEN
      [](bool p, bool d) { return p && d; },     // R2_MASKPEN
      [](bool p, bool d) { return p == d; },     // R2_NOTXORPEN
      [](bool, bool d) { return d; },            // R2_NOP
      [](bool p, bool d) { return !p || d; },    // R2_MERGENOTPEN
      [](bool p, bool) { return p; },            // R2_COPYPEN
      [](bool p, bool d) { return p || !d; },    // R2_MERGEPENNOT
      [](bool p, bool d) { return p || d; },     // R2_MERGEPEN
      [](bool, bool) { return true; },           // R2_WHITE
  };
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    for (const bool pen : {false, true}) {
      Canvas canvas(FromText({"#.", ".."}));
      EXPECT_EQ(SetROP2(canvas.Dc(), mode), R2_COPYPEN);
      EXPECT_EQ(GetROP2(canvas.Dc()), mode);
      SelectObject(canvas.Dc(), GetStockObject(pen ? WHITE_PEN : BLACK_PEN));
      MoveTo(canvas.Dc(), 0, 0);
      LineTo(canvas.Dc(), 2, 0);
      const Pixels out = canvas.Get();
      EXPECT_EQ(out.Bit(0, 0), ops[mode - 1](pen, false)) << mode << " pen " << pen;
      EXPECT_EQ(out.Bit(1, 0), ops[mode - 1](pen, true)) << mode << " pen " << pen;
      EXPECT_TRUE(out.Bit(0, 1));
      SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    }
  }
  Canvas canvas(2, 2, 1);
  EXPECT_EQ(SetROP2(canvas.Dc(), 0), 0);
  EXPECT_EQ(SetROP2(canvas.Dc(), 17), 0);
}

TEST_F(GdiDrawing, RectanglesFramesAndFills) {
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {"outline, no brush",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 1, 1, 6, 5);
       },
       {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
      {"no pen: the inside one short",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         Rectangle(dc, 1, 1, 6, 5);
       },
       {"........", ".####...", ".####...", ".####...", "........", "........"}},
      {"corners swapped",
       [](HDC dc) {
         SelectObject(dc, GetStockObject(BLACK_BRUSH));
         Rectangle(dc, 6, 5, 1, 1);
       },
       {"........", ".#####..", ".#####..", ".#####..", ".#####..", "........"}},
      {"fill",
       [](HDC dc) {
         const RECT r{2, 1, 5, 3};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {"........", "..###...", "..###...", "........", "........", "........"}},
      {"frame",
       [](HDC dc) {
         const RECT r{0, 0, 4, 4};
         FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       },
       {"####....", "#..#....", "#..#....", "####....", "........", "........"}},
      {"invert",
       [](HDC dc) {
         const RECT a{0, 0, 3, 2}, b{1, 1, 4, 3};
         InvertRect(dc, &a);
         InvertRect(dc, &b);
       },
       {"###.....", "#..#....", ".###....", "........", "........", "........"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(8, 6, c.draw), Join(c.picture)) << c.name;
}

TEST_F(GdiDrawing, NotXorOutlineDrawnTwiceRestores) {
  const Pixels start = gdi_test::RandomPixels(40, 30, 1, 21);
  Canvas canvas(start);
  const HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  const HGDIOBJ old = SelectObject(canvas.Dc(), dotted);
  SetROP2(canvas.Dc(), R2_NOTXORPEN);
  Rectangle(canvas.Dc(), 3, 4, 30, 25);
  const Pixels once = canvas.Get();
  EXPECT_NE(once.bytes, start.bytes);
  EXPECT_EQ(once.Bit(3, 4), !start.Bit(3, 4));     // a dot: inverted
  EXPECT_EQ(once.Bit(4, 4), start.Bit(4, 4));      // a gap in white: kept
  EXPECT_EQ(once.Bit(10, 10), start.Bit(10, 10));  // the white brush keeps the inside
  Rectangle(canvas.Dc(), 3, 4, 30, 25);
  EXPECT_EQ(canvas.Get().bytes, start.bytes);
  SelectObject(canvas.Dc(), old);
  DeleteObject(dotted);
}

TEST_F(GdiDrawing, ClippedDottedOutlineKeepsItsDots) {
  const Pixels start = gdi_test::RandomPixels(40, 30, 1, 22);
  Canvas whole(start), clipped(start);
  const HPEN dotted = CreatePen(PS_DASHDOT, 1, RGB(0, 0, 0));
  for (Canvas* c : {&whole, &clipped}) {
    SelectObject(c->Dc(), dotted);
    SelectObject(c->Dc(), GetStockObject(NULL_BRUSH));
  }
  IntersectClipRect(clipped.Dc(), 7, 2, 33, 20);
  Rectangle(whole.Dc(), 3, 4, 37, 27);
  Rectangle(clipped.Dc(), 3, 4, 37, 27);
  const Pixels a = whole.Get(), b = clipped.Get();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 7 && x < 33 && y >= 2 && y < 20;
      ASSERT_EQ(b.Bit(x, y), inside ? a.Bit(x, y) : start.Bit(x, y)) << x << "," << y;
    }
  for (Canvas* c : {&whole, &clipped}) {
    SelectObject(c->Dc(), GetStockObject(BLACK_PEN));
    SelectObject(c->Dc(), GetStockObject(WHITE_BRUSH));
  }
  DeleteObject(dotted);
}

TEST_F(GdiDrawing, WidePenRectangleAndPixels) {
  EXPECT_EQ(Draw(7, 6,
                 [](HDC dc) {
                   const HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
                   const HGDIOBJ old = SelectObject(dc, wide);
                   SelectObject(dc, GetStockObject(NULL_BRUSH));
                   Rectangle(dc, 0, 0, 6, 6);
                   EXPECT_EQ(SetPixel(dc, 3, 3, RGB(10, 10, 10)), RGB(0, 0, 0));
                   EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
                   EXPECT_EQ(GetPixel(dc, 7, 0), CLR_INVALID);
                   SelectObject(dc, old);
                   DeleteObject(wide);
                 }),
            Join({"######.", "######.", "##..##.", "##.###.", "######.", "######."}));
}

// Every step of Bresenham's walk from the start, the error starting at
// half the longer axis; the end point is left out.
std::string ReferenceLine(int w, int h, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  Pixels p(w, h, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetBit(x, y, true);
  const int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t steps = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int64_t error = steps / 2, x = x0, y = y0;
  for (int64_t i = 0; i < steps; ++i) {
    if (x >= 0 && x < w && y >= 0 && y < h)
      p.SetBit(static_cast<int>(x), static_cast<int>(y), false);
    error -= minor;
    if (error < 0) {
      error += steps;
      if (xMajor)
        y += sy;
      else
        x += sx;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
  }
  return p.Text();
}

TEST_F(GdiDrawing, LongLinesMatchTheFullWalk) {
  struct Case {
    int x0, y0, x1, y1;
  };
  for (const Case c :
       {Case{2 - 1700000, 1 - 700000, 19, 8}, Case{19, 8, 2 - 1700000, 1 - 700000},
        Case{-5, 900001, 13, -3}, Case{1000003, 5, -999999, 6}, Case{3, -400000, 9, 400000}}) {
    EXPECT_EQ(Draw(20, 12,
                   [&](HDC dc) {
                     MoveTo(dc, c.x0, c.y0);
                     LineTo(dc, c.x1, c.y1);
                   }),
              ReferenceLine(20, 12, c.x0, c.y0, c.x1, c.y1))
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST_F(GdiDrawing, HugeCoordinatesDrawOnlyWhatIsVisible) {
  EXPECT_EQ(Draw(6, 3,
                 [](HDC dc) {
                   SelectObject(dc, GetStockObject(BLACK_BRUSH));
                   Rectangle(dc, -2000000000, 2, 2000000000, 2000000000);
                   MoveTo(dc, -2000000000, 0);
                   LineTo(dc, 2000000000, 0);
                   const HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
                   const HGDIOBJ old = SelectObject(dc, dotted);
                   SelectObject(dc, GetStockObject(NULL_BRUSH));
                   Rectangle(dc, -2000000000, -2000000000, 2000000000, 2000000000);
                   SelectObject(dc, old);
                   DeleteObject(dotted);
                   PatBlt(dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, DSTINVERT);
                 }),
            Join({"######", "......", "######"}));
}

TEST_F(GdiDrawing, LinesUseTheMappingAndTheClip) {
  EXPECT_EQ(Draw(8, 2,
                 [](HDC dc) {
                   SetMapMode(dc, MM_ANISOTROPIC);
                   SetWindowExt(dc, 2, 2);
                   SetViewportExt(dc, 1, 1);
                   IntersectClipRect(dc, 4, 0, 16, 4);
                   MoveTo(dc, 0, 2);
                   LineTo(dc, 14, 2);
                 }),
            Join({"........", "..#####."}));
}

TEST_F(GdiDrawing, CurrentPositionAndColours) {
  Canvas canvas(2, 2, 1);
  EXPECT_EQ(MoveTo(canvas.Dc(), -3, 4), MAKELONG(0, 0));
  POINT old{};
  EXPECT_TRUE(MoveToEx(canvas.Dc(), 1, 1, &old));
  EXPECT_EQ(old.x, -3);
  LineTo(canvas.Dc(), 7, 9);
  EXPECT_EQ(GetCurrentPosition(canvas.Dc()), MAKELONG(7, 9));
  EXPECT_EQ(SetTextColor(canvas.Dc(), RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(canvas.Dc()), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(canvas.Dc(), RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(canvas.Dc()), RGB(4, 5, 6));
  EXPECT_EQ(SetBkMode(canvas.Dc(), TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(canvas.Dc(), 7), 0);
  EXPECT_EQ(GetBkMode(canvas.Dc()), TRANSPARENT);
  EXPECT_EQ(SetBkColor(0, 0), CLR_INVALID);
  EXPECT_FALSE(LineTo(0, 1, 1));
}

TEST_F(GdiDrawing, SaveAndRestoreStates) {
  Canvas canvas(4, 4, 1);
  const HDC dc = canvas.Dc();
  EXPECT_EQ(SaveDC(dc), 1);
  SetTextColor(dc, RGB(9, 9, 9));
  SetMapMode(dc, MM_ANISOTROPIC);
  IntersectClipRect(dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(dc), 2);
  SetTextColor(dc, RGB(7, 7, 7));
  EXPECT_EQ(SaveDC(dc), 3);
  SetROP2(dc, R2_XORPEN);
  EXPECT_TRUE(RestoreDC(dc, -1));  // back to state 3
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetTextColor(dc), RGB(7, 7, 7));
  EXPECT_TRUE(RestoreDC(dc, 1));  // back past 2 to 1
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  RECT box{};
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
  EXPECT_FALSE(RestoreDC(dc, -1));
  EXPECT_FALSE(RestoreDC(dc, 0));
  EXPECT_EQ(SaveDC(0), 0);
  // The bitmap selected at the save comes back; the one selected since is
  // free again to be deleted.
  SaveDC(dc);
  const HBITMAP other = CreateBitmap(2, 2, 1, 1, nullptr);
  SelectObject(dc, other);
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_TRUE(DeleteObject(other));
  PatBlt(dc, 0, 0, 4, 4, WHITENESS);
  EXPECT_EQ(canvas.Get().Text(), "....\n....\n....\n....\n");
}

}  // namespace
