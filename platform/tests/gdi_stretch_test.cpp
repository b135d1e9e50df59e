// StretchBlt: the three stretch modes against a slow reference that follows
// the span definition, mirroring through negative extents, monochrome onto
// colour, and BitBlt stretching through a scaling mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "gdi_pixels.h"
#include "orvanta/testing.h"

namespace {

using gdi_test::Canvas;
using gdi_test::Pixels;
using gdi_test::RandomPixels;

struct Rect {
  int x, y, w, h;
};

// Destination pixel i of a D-pixel axis takes source pixels floor(i*S/D)
// .. floor((i+1)*S/D) - 1, at least one.
void Span(int i, int s, int d, int& first, int& count) {
  first = static_cast<int>(static_cast<int64_t>(i) * s / d);
  const int end = static_cast<int>(static_cast<int64_t>(i + 1) * s / d);
  count = end > first ? end - first : 1;
}

int Start(int origin, int extent) { return extent >= 0 ? origin : origin + extent + 1; }

// The reference picture of a stretch onto `before` (monochrome source; the
// destination monochrome, or colour with black text on white background).
// A pixel whose span starts outside the source is left alone; a span that
// runs out of the source is cut there. Only pixels `visible` says are drawn.
template <class Visible>
Pixels Reference(const Pixels& source, const Rect& from, const Pixels& before, const Rect& to,
                 int mode, const Visible& visible) {
  Pixels out = before;
  const int dw = std::abs(to.w), dh = std::abs(to.h), sw = std::abs(from.w), sh = std::abs(from.h);
  const bool flipX = (to.w < 0) != (from.w < 0);
  const bool flipY = (to.h < 0) != (from.h < 0);
  const int dx0 = Start(to.x, to.w), dy0 = Start(to.y, to.h);
  const int sx0 = Start(from.x, from.w), sy0 = Start(from.y, from.h);
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) {
      int cx, nx, cy, ny;
      Span(flipX ? dw - 1 - i : i, sw, dw, cx, nx);
      Span(flipY ? dh - 1 - j : j, sh, dh, cy, ny);
      if (mode == COLORONCOLOR) nx = ny = 1;
      cx += sx0;
      cy += sy0;
      if (cx < 0 || cy < 0 || cx >= source.width || cy >= source.height) continue;
      nx = std::min(nx, source.width - cx);
      ny = std::min(ny, source.height - cy);
      bool all = true, any = false;
      for (int y = cy; y < cy + ny; ++y)
        for (int x = cx; x < cx + nx; ++x) {
          const bool bit = source.Bit(x, y);
          all = all && bit;
          any = any || bit;
        }
      const bool bit = mode == WHITEONBLACK ? any : all;  // COLORONCOLOR: one pixel
      const int x = dx0 + i, y = dy0 + j;
      if (x < 0 || y < 0 || x >= out.width || y >= out.height || !visible(x, y)) continue;
      if (out.bitsPerPixel == 1) {
        out.SetBit(x, y, bit);
      } else {
        for (int c = 0; c < 3; ++c) out.Pixel(x, y)[c] = bit ? 255 : 0;
      }
    }
  return out;
}

Pixels Reference(const Pixels& source, const Rect& from, const Pixels& before, const Rect& to,
                 int mode) {
  return Reference(source, from, before, to, mode, [](int, int) { return true; });
}

class GdiStretch : public ::testing::Test {
 protected:
  void SetUp() override { live_ = orvanta::testing::LiveGdiObjects(); }
  void TearDown() override { EXPECT_EQ(orvanta::testing::LiveGdiObjects(), live_); }
  int live_ = 0;
};

TEST_F(GdiStretch, ModesMatchTheReference) {
  const Pixels source = RandomPixels(90, 70, 1, 11);
  Canvas src(source);
  struct Case {
    const char* name;
    Rect from, to;
  };
  const Case cases[] = {
      {"shrink", {3, 2, 80, 61}, {1, 2, 29, 23}},
      {"shrink by more than 9", {0, 0, 90, 70}, {5, 5, 7, 6}},
      {"enlarge", {10, 10, 13, 9}, {0, 0, 77, 50}},
      {"same size", {5, 7, 40, 30}, {9, 1, 40, 30}},
      {"mixed", {0, 0, 60, 20}, {3, 0, 41, 55}},
      {"mirror destination x", {0, 0, 50, 40}, {60, 3, -31, 22}},
      {"mirror source y", {0, 39, 50, -40}, {2, 3, 31, 22}},
      {"both negative, no mirror", {49, 39, -50, -40}, {60, 40, -31, -22}},
      {"mirror both axes", {0, 0, 50, 40}, {60, 40, -50, -40}},
  };
  for (const int bpp : {1, 24}) {
    for (const int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR}) {
      for (const Case& c : cases) {
        const Pixels before = RandomPixels(97, 77, bpp, 12);
        Canvas dst(before);
        SetStretchBltMode(dst.Dc(), mode);
        ASSERT_TRUE(StretchBlt(dst.Dc(), c.to.x, c.to.y, c.to.w, c.to.h, src.Dc(), c.from.x,
                               c.from.y, c.from.w, c.from.h, SRCCOPY));
        const Pixels expected = Reference(source, c.from, before, c.to, mode);
        EXPECT_EQ(dst.Get().bytes, expected.bytes) << c.name << " mode " << mode << " bpp " << bpp;
      }
    }
  }
}

// Random stretches, mostly shrinking (where rows are merged and packed a
// word and a byte at a time), some by more than 64, some enlarging or
// mirroring; rectangles reaching out of both bitmaps; clips that split rows
// into several pieces.
TEST_F(GdiStretch, RandomStretchesMatchTheReference) {
  std::mt19937 random(21);
  auto between = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  for (int round = 0; round < 400; ++round) {
    const int bpp = between(0, 1) == 0 ? 1 : 24;
    const int mode = between(BLACKONWHITE, COLORONCOLOR);
    // Every fifth: a wide source shrunk by tens of pixels, of the colour a
    // merge drops with a rare pixel of the other, which must win its span.
    const bool wide = round % 5 == 0;
    const int sw = wide ? between(300, 700) : between(1, 160), sh = between(1, 40);
    // Otherwise 1/8, 1/2 or 7/8 of the bits set at random, or runs of up to 60.
    const int kind = between(0, 3);
    Pixels source(sw, sh, 1);
    for (int y = 0; y < sh; ++y) {
      bool run = between(0, 1) != 0;
      int left = between(1, 60);
      for (int x = 0; x < sw; ++x) {
        if (--left == 0) {
          run = !run;
          left = between(1, 60);
        }
        bool bit = kind == 3 ? run : random() % 8 < (kind == 0 ? 1u : kind * 3u + 1);
        if (wide) bit = (random() % 150 == 0) != (mode == BLACKONWHITE);
        source.SetBit(x, y, bit);
      }
    }
    const int dw = between(1, 90), dh = between(1, 30);
    Rect from{between(-3, sw - 1), between(-2, sh - 1), 0, 0};
    from.w = between(1, sw + 3);
    from.h = between(1, sh + 2);
    Rect to{between(-4, dw - 1), between(-2, dh - 1), 0, 0};
    const int shape = wide ? 0 : between(0, 9);
    to.w = wide        ? between(1, std::max(1, from.w / 40))
           : shape < 7 ? between(1, std::max(1, std::min(from.w, 95)))
                       : between(1, 95);
    to.h = between(1, 35);
    if (shape == 9) to.w = -to.w;  // mirrored

    Canvas src(source);
    const Pixels before = RandomPixels(dw, dh, bpp, static_cast<uint32_t>(round));
    Canvas dst(before);
    SetStretchBltMode(dst.Dc(), mode);
    // A clip rectangle, and maybe a hole in it that splits rows.
    const RECT clip{between(-2, dw / 2), between(-2, dh / 2), between(dw / 2, dw + 2),
                    between(dh / 2, dh + 2)};
    const bool clipped = between(0, 2) != 0, hole = between(0, 1) != 0;
    const int gx = between(0, dw), gy = between(0, dh);
    const RECT gap{gx, gy, between(gx, dw), between(gy, dh)};
    if (clipped) IntersectClipRect(dst.Dc(), clip.left, clip.top, clip.right, clip.bottom);
    if (hole) ExcludeClipRect(dst.Dc(), gap.left, gap.top, gap.right, gap.bottom);
    auto visible = [&](int x, int y) {
      if (clipped && (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom))
        return false;
      return !(hole && x >= gap.left && x < gap.right && y >= gap.top && y < gap.bottom);
    };
    ASSERT_TRUE(StretchBlt(dst.Dc(), to.x, to.y, to.w, to.h, src.Dc(), from.x, from.y, from.w,
                           from.h, SRCCOPY));
    const Pixels expected = Reference(source, from, before, to, mode, visible);
    ASSERT_EQ(dst.Get().bytes, expected.bytes)
        << "round " << round << " mode " << mode << " bpp " << bpp << " source " << sw << "x" << sh
        << " from " << from.x << "," << from.y << " " << from.w << "x" << from.h << " to " << to.x
        << "," << to.y << " " << to.w << "x" << to.h;
  }
}

TEST_F(GdiStretch, HalftoneActsAsColorOnColorAndModesAreKept) {
  Canvas dst(2, 2, 1);
  EXPECT_EQ(GetStretchBltMode(dst.Dc()), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dst.Dc(), HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dst.Dc(), 9), 0);
  EXPECT_EQ(GetStretchBltMode(dst.Dc()), HALFTONE);
  // Only the first pixel of each 2x2 span counts.
  Canvas src(gdi_test::FromText({"....", ".#..", "..#.", "...."}));
  ASSERT_TRUE(StretchBlt(dst.Dc(), 0, 0, 2, 2, src.Dc(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(dst.Get().Text(), "..\n.#\n");
}

TEST_F(GdiStretch, BlackOnWhiteKeepsThinBlackLinesWhiteOnBlackKeepsWhite) {
  // One black column in four survives shrinking to a quarter only when
  // black wins.
  const Pixels source = gdi_test::FromText({"..#.....", "..#.....", "..#.....", "..#....."});
  Canvas src(source);
  struct Case {
    int mode;
    const char* picture;
  };
  for (const Case c : {Case{BLACKONWHITE, "#.\n#.\n"}, Case{WHITEONBLACK, "..\n..\n"},
                       Case{COLORONCOLOR, "..\n..\n"}}) {
    Canvas dst(2, 2, 1);
    SetStretchBltMode(dst.Dc(), c.mode);
    ASSERT_TRUE(StretchBlt(dst.Dc(), 0, 0, 2, 2, src.Dc(), 0, 0, 8, 4, SRCCOPY));
    EXPECT_EQ(dst.Get().Text(), c.picture) << c.mode;
  }
}

TEST_F(GdiStretch, BitBltStretchesThroughTheDestinationMapping) {
  const Pixels source = RandomPixels(40, 40, 1, 13);
  Canvas src(source);
  Canvas dst(30, 30, 1);
  PatBlt(dst.Dc(), 0, 0, 30, 30, WHITENESS);
  SetMapMode(dst.Dc(), MM_ISOTROPIC);
  SetWindowExt(dst.Dc(), 40, 40);
  SetViewportExt(dst.Dc(), 20, 20);
  SetViewportOrg(dst.Dc(), 5, 5);
  ASSERT_TRUE(BitBlt(dst.Dc(), 0, 0, 40, 40, src.Dc(), 0, 0, SRCCOPY));
  Pixels white(30, 30, 1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) white.SetBit(x, y, true);
  const Pixels expected = Reference(source, {0, 0, 40, 40}, white, {5, 5, 20, 20}, BLACKONWHITE);
  EXPECT_EQ(dst.Get().bytes, expected.bytes);
}

TEST_F(GdiStretch, ClippedStretchDrawsTheSamePixels) {
  const Pixels source = RandomPixels(64, 64, 1, 14);
  Canvas src(source);
  const Pixels before = RandomPixels(50, 50, 1, 15);
  Canvas whole(before);
  Canvas clipped(before);
  SetStretchBltMode(whole.Dc(), WHITEONBLACK);
  SetStretchBltMode(clipped.Dc(), WHITEONBLACK);
  ASSERT_TRUE(StretchBlt(whole.Dc(), 2, 3, 41, 37, src.Dc(), 0, 0, 64, 64, SRCCOPY));
  IntersectClipRect(clipped.Dc(), 10, 12, 30, 33);
  ASSERT_TRUE(StretchBlt(clipped.Dc(), 2, 3, 41, 37, src.Dc(), 0, 0, 64, 64, SRCCOPY));
  const Pixels a = whole.Get(), b = clipped.Get();
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 12 && y < 33;
      ASSERT_EQ(b.Bit(x, y), inside ? a.Bit(x, y) : before.Bit(x, y)) << x << "," << y;
    }
}

// PBM files (1 is black) of monochrome pixels (1 is white).
void WritePbm(const Pixels& p, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << p.width << " " << p.height << "\n";
  const int rowBytes = (p.width + 7) / 8;
  for (int y = 0; y < p.height; ++y)
    for (int i = 0; i < rowBytes; ++i) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = i * 8 + bit;
        if (x < p.width && !p.Bit(x, y)) byte = static_cast<uint8_t>(byte | (0x80 >> bit));
      }
      out.put(static_cast<char>(byte));
    }
}

Pixels ReadPbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0;
  in >> magic >> w >> h;
  in.get();
  Pixels p(w, h, 1);
  if (magic != "P4" || w <= 0 || h <= 0) return Pixels();
  const int rowBytes = (w + 7) / 8;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < rowBytes; ++i) {
      const int byte = in.get();
      for (int bit = 0; bit < 8 && i * 8 + bit < w; ++bit)
        p.SetBit(i * 8 + bit, y, ((byte >> (7 - bit)) & 1) == 0);
    }
  return p;
}

// netpbm's pamenlarge and pamflip judge enlarging by whole factors and
// mirroring, which every stretch mode does alike.
TEST_F(GdiStretch, EnlargingAndMirroringAgreeWithNetpbm) {
  const Pixels source = RandomPixels(37, 23, 1, 16);
  const std::string dir = ::testing::TempDir();
  const std::string in = dir + "/gdi_stretch_in.pbm", out = dir + "/gdi_stretch_out.pbm";
  WritePbm(source, in);
  Canvas src(source);
  struct Case {
    const char* tool;
    int width, height;  // the destination extents; negative mirrors
  };
  for (const Case c :
       {Case{"pamenlarge -xscale=3 -yscale=2", 111, 46}, Case{"pamflip -lr", -37, 23},
        Case{"pamflip -tb", 37, -23}, Case{"pamflip -r180", -37, -23}}) {
    const std::string command = std::string(c.tool) + " '" + in + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Pixels expected = ReadPbm(out);
    ASSERT_EQ(expected.width, std::abs(c.width));
    for (const int mode : {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR}) {
      Canvas dst(expected.width, expected.height, 1);
      SetStretchBltMode(dst.Dc(), mode);
      const int x = c.width < 0 ? -c.width - 1 : 0, y = c.height < 0 ? -c.height - 1 : 0;
      ASSERT_TRUE(StretchBlt(dst.Dc(), x, y, c.width, c.height, src.Dc(), 0, 0, 37, 23, SRCCOPY));
      EXPECT_EQ(dst.Get().bytes, expected.bytes) << c.tool << " mode " << mode;
    }
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
}

}  // namespace
