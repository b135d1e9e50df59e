// BitBlt and PatBlt: every ternary raster operation against its formula on
// monochrome and colour bitmaps, unaligned offsets, conversions between
// monochrome and colour, brushes, clipping to the bitmaps, bad input.
#include <gtest/gtest.h>

#include "gdi_pixels.h"
#include "orvanta/testing.h"

namespace {

using gdi_test::Canvas;
using gdi_test::Pixels;
using gdi_test::RandomPixels;

int RopResult(int index, int p, int s, int d) { return (index >> ((p << 2) | (s << 1) | d)) & 1; }

uint8_t RopByte(int index, uint8_t p, uint8_t s, uint8_t d) {
  uint8_t r = 0;
  for (int bit = 0; bit < 8; ++bit)
    r |= static_cast<uint8_t>(RopResult(index, (p >> bit) & 1, (s >> bit) & 1, (d >> bit) & 1)
                              << bit);
  return r;
}

DWORD RopCode(int index) { return static_cast<DWORD>(index) << 16; }

class GdiRaster : public ::testing::Test {
 protected:
  void SetUp() override { live_ = orvanta::testing::LiveGdiObjects(); }
  void TearDown() override { EXPECT_EQ(orvanta::testing::LiveGdiObjects(), live_); }
  int live_ = 0;
};

TEST_F(GdiRaster, EveryRopOnMonochromeMatchesItsFormula) {
  const int w = 200, h = 6;
  const Pixels source = RandomPixels(w, h, 1, 1);
  const Pixels before = RandomPixels(w, h, 1, 2);
  Canvas src(source);
  Canvas dst(before);
  // The grey brush dithers on a monochrome bitmap; its pattern as drawn.
  SelectObject(dst.Dc(), GetStockObject(GRAY_BRUSH));
  Canvas patternCanvas(w, h, 1);
  SelectObject(patternCanvas.Dc(), GetStockObject(GRAY_BRUSH));
  ASSERT_TRUE(PatBlt(patternCanvas.Dc(), 0, 0, w, h, PATCOPY));
  const Pixels pattern = patternCanvas.Get();

  struct Offsets {
    int dx, sx, width;
  };
  for (const Offsets o : {Offsets{0, 0, 200}, Offsets{5, 11, 131}, Offsets{63, 1, 70},
                          Offsets{64, 3, 129}, Offsets{7, 0, 1}}) {
    for (int index = 0; index < 256; ++index) {
      dst.Set(before);
      ASSERT_TRUE(BitBlt(dst.Dc(), o.dx, 1, o.width, 4, src.Dc(), o.sx, 2, RopCode(index)));
      const Pixels after = dst.Get();
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool inside = x >= o.dx && x < o.dx + o.width && y >= 1 && y < 5;
          const int expected = inside
                                   ? RopResult(index, pattern.Bit(x, y),
                                               source.Bit(x - o.dx + o.sx, y + 1), before.Bit(x, y))
                                   : before.Bit(x, y);
          ASSERT_EQ(after.Bit(x, y), expected)
              << "rop " << index << " dx " << o.dx << " sx " << o.sx << " at " << x << "," << y;
        }
    }
  }
  SelectObject(dst.Dc(), GetStockObject(WHITE_BRUSH));
  SelectObject(patternCanvas.Dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiRaster, EveryRopOnColourMatchesItsFormula) {
  const int w = 9, h = 3;
  const Pixels source = RandomPixels(w, h, 24, 3);
  const Pixels before = RandomPixels(w, h, 24, 4);
  Canvas src(source);
  Canvas dst(before);
  const COLORREF colour = RGB(0x12, 0xA5, 0xF0);
  const HBRUSH brush = CreateSolidBrush(colour);
  const HGDIOBJ oldBrush = SelectObject(dst.Dc(), brush);
  const uint8_t brushBytes[3] = {0xF0, 0xA5, 0x12};  // blue, green, red
  for (int index = 0; index < 256; ++index) {
    dst.Set(before);
    ASSERT_TRUE(BitBlt(dst.Dc(), 1, 0, 7, 2, src.Dc(), 2, 1, RopCode(index)));
    const Pixels after = dst.Get();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) {
          const bool inside = x >= 1 && x < 8 && y < 2;
          const uint8_t d = before.Pixel(x, y)[c];
          const uint8_t expected =
              inside ? RopByte(index, brushBytes[c], source.Pixel(x + 1, y + 1)[c], d) : d;
          ASSERT_EQ(after.Pixel(x, y)[c], expected) << "rop " << index << " at " << x << "," << y;
        }
  }
  SelectObject(dst.Dc(), oldBrush);
  DeleteObject(brush);
}

TEST_F(GdiRaster, MonochromeToColourUsesTheDestinationsTextAndBackground) {
  Pixels mono(10, 1, 1);
  for (int x = 0; x < 10; ++x) mono.SetBit(x, 0, x % 3 == 0);
  Canvas src(mono);
  Canvas dst(10, 1, 24);
  SetTextColor(dst.Dc(), RGB(10, 20, 30));
  SetBkColor(dst.Dc(), RGB(200, 150, 100));
  SetTextColor(src.Dc(), RGB(1, 2, 3));  // the source's colours play no part
  ASSERT_TRUE(BitBlt(dst.Dc(), 0, 0, 10, 1, src.Dc(), 0, 0, SRCCOPY));
  const Pixels out = dst.Get();
  for (int x = 0; x < 10; ++x) {
    const uint8_t* p = out.Pixel(x, 0);
    if (x % 3 == 0)
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{100, 150, 200})) << x;
    else
      EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{30, 20, 10})) << x;
  }
}

TEST_F(GdiRaster, ColourToMonochromeSetsThePixelsOfTheSourceBackground) {
  Pixels colour(5, 1, 24);
  const uint8_t values[5][3] = {{1, 2, 3}, {255, 255, 255}, {0, 0, 0}, {1, 2, 3}, {1, 2, 4}};
  for (int x = 0; x < 5; ++x)
    for (int c = 0; c < 3; ++c) colour.Pixel(x, 0)[c] = values[x][c];
  Canvas src(colour);
  Canvas dst(5, 1, 1);
  SetBkColor(src.Dc(), RGB(3, 2, 1));  // blue 1, green 2, red 3
  ASSERT_TRUE(BitBlt(dst.Dc(), 0, 0, 5, 1, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Get().Text(), ".##.#\n");
}

TEST_F(GdiRaster, SolidBrushesOnMonochromeAreNearestOrDithered) {
  struct Case {
    int stock;
    int whitePixelsOf64;
  };
  for (const Case c : {Case{WHITE_BRUSH, 64}, Case{BLACK_BRUSH, 0}, Case{GRAY_BRUSH, 32},
                       Case{LTGRAY_BRUSH, 48}, Case{DKGRAY_BRUSH, 16}}) {
    Canvas canvas(16, 16, 1);
    SelectObject(canvas.Dc(), GetStockObject(c.stock));
    ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 16, 16, PATCOPY));
    const Pixels p = canvas.Get();
    int white = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        white += p.Bit(x, y);
        // The pattern repeats every 8 pixels both ways.
        ASSERT_EQ(p.Bit(x, y), p.Bit(x + 8, y + 8));
      }
    EXPECT_EQ(white, c.whitePixelsOf64) << c.stock;
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
  }
  // Grey alternates pixel by pixel.
  Canvas grey(4, 2, 1);
  SelectObject(grey.Dc(), GetStockObject(GRAY_BRUSH));
  PatBlt(grey.Dc(), 0, 0, 4, 2, PATCOPY);
  EXPECT_EQ(grey.Get().Text(), ".#.#\n#.#.\n");
  SelectObject(grey.Dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiRaster, SolidBrushOnColourIsExact) {
  Canvas canvas(3, 1, 24);
  SelectObject(canvas.Dc(), GetStockObject(LTGRAY_BRUSH));
  ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 3, 1, PATCOPY));
  for (int x = 0; x < 3; ++x)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(canvas.Get().Pixel(x, 0)[c], 192);
  SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiRaster, TransfersStayInsideBothBitmaps) {
  const Pixels source = RandomPixels(8, 8, 1, 5);
  Canvas src(source);
  Canvas dst(8, 8, 1);
  PatBlt(dst.Dc(), 0, 0, 8, 8, BLACKNESS);
  // Partly outside the destination and the source; negative and huge values.
  EXPECT_TRUE(BitBlt(dst.Dc(), -3, 5, 10, 10, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.Dc(), 6, 0, 100000, 30000, src.Dc(), 5, 5, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.Dc(), 0, 0, -5, 3, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(dst.Dc(), 0, 0, 0, 3, src.Dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(PatBlt(dst.Dc(), -100000, -100000, 200000, 2, DSTINVERT));
  const Pixels out = dst.Get();
  for (int y = 5; y < 8; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(out.Bit(x, y), source.Bit(x + 3, y - 5)) << x << "," << y;
  // Source pixels beyond the source bitmap leave the destination alone.
  EXPECT_EQ(out.Bit(7, 7), 0);
}

TEST_F(GdiRaster, OverlappingCopyWithinOneBitmap) {
  const Pixels start = RandomPixels(100, 20, 1, 6);
  Canvas canvas(start);
  ASSERT_TRUE(BitBlt(canvas.Dc(), 3, 2, 90, 15, canvas.Dc(), 0, 0, SRCCOPY));
  const Pixels out = canvas.Get();
  for (int y = 2; y < 17; ++y)
    for (int x = 3; x < 93; ++x) ASSERT_EQ(out.Bit(x, y), start.Bit(x - 3, y - 2)) << x << "," << y;
}

TEST_F(GdiRaster, BadHandlesAndStaleBitmapsFail) {
  Canvas canvas(8, 8, 1);
  EXPECT_FALSE(BitBlt(0, 0, 0, 8, 8, canvas.Dc(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(canvas.Dc(), 0, 0, 8, 8, 0, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(canvas.Dc(), 0, 0, 8, 8, 0, 0, 0, DSTINVERT));  // no source needed
  EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 8, 8, SRCCOPY));
  EXPECT_FALSE(PatBlt(0x7FFF, 0, 0, 8, 8, PATCOPY));
  // A bitmap selected in a DC cannot be deleted, so the DC keeps drawing.
  EXPECT_FALSE(DeleteObject(canvas.Bitmap()));
  EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 8, 8, WHITENESS));
  // Huge bitmaps are refused without being allocated.
  EXPECT_EQ(CreateBitmap(30000, 30000, 1, 24, nullptr), 0);
}

TEST_F(GdiRaster, ScreenDCDrawsIntoTheDesktop) {
  const HDC screen = GetDC(0);
  ASSERT_NE(screen, 0);
  SelectObject(screen, GetStockObject(BLACK_BRUSH));
  ASSERT_TRUE(PatBlt(screen, 10, 10, 4, 4, PATCOPY));
  Canvas copy(4, 4, 24);
  PatBlt(copy.Dc(), 0, 0, 4, 4, WHITENESS);
  ASSERT_TRUE(BitBlt(copy.Dc(), 0, 0, 4, 4, screen, 10, 10, SRCCOPY));
  for (uint8_t b : copy.Get().bytes) EXPECT_EQ(b, 0);
  RECT box{};
  EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 1024);
  EXPECT_EQ(box.bottom, 768);
  SelectObject(screen, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(ReleaseDC(0, screen), 1);
}

}  // namespace
