// Text on bitmaps: extents, TextOut and its alignment, DrawText's layout,
// prefixes and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

// A memory DC on a white monochrome bitmap with a font selected.
class TextCanvas {
 public:
  TextCanvas(int width, int height, HFONT font, int bitsPerPixel = 1)
      : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(0);
    bitmap_ = CreateBitmap(width, height, 1, static_cast<UINT>(bitsPerPixel), nullptr);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    oldFont_ = SelectObject(dc_, font);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~TextCanvas() {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  void Clear() { PatBlt(dc_, 0, 0, width_, height_, WHITENESS); }

  std::vector<uint8_t> Bits() const {
    BITMAP description{};
    GetObject(bitmap_, sizeof description, &description);
    std::vector<uint8_t> bits(static_cast<size_t>(description.bmWidthBytes) * height_);
    GetBitmapBits(bitmap_, static_cast<LONG>(bits.size()), bits.data());
    return bits;
  }
  // Black pixels of a monochrome canvas.
  bool Ink(const std::vector<uint8_t>& bits, int x, int y) const {
    const int stride = (width_ + 15) / 16 * 2;
    return ((bits[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1) == 0;
  }
  // The smallest rectangle holding every black pixel; empty when none.
  RECT InkBox() const {
    const auto bits = Bits();
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (Ink(bits, x, y)) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box.right == 0 ? RECT{0, 0, 0, 0} : box;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ oldBitmap_ = 0;
  HGDIOBJ oldFont_ = 0;
};

HFONT MakeFont(int height, int width, const char* face) {
  return CreateFont(height, width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = orvanta::testing::LiveGdiObjects();
    courier_ = MakeFont(14, 12, "Courier New");  // every character 12 pixels wide
    arial_ = MakeFont(16, 0, "Arial");
  }
  void TearDown() override {
    DeleteObject(courier_);
    DeleteObject(arial_);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), baseline_);
  }
  HFONT courier_ = 0;
  HFONT arial_ = 0;
  int baseline_ = 0;
};

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(TextTest, ExtentIsTheSumOfTheCharacterWidths) {
  TextCanvas canvas(64, 32, arial_);
  int widths[256] = {};
  ASSERT_TRUE(GetCharWidth(canvas.Dc(), 0, 255, widths));
  const std::string text = "Fax \x80 W\xE9lt!";  // Windows-1252: euro sign, e acute
  int sum = 0;
  for (const char c : text) sum += widths[static_cast<BYTE>(c)];
  const DWORD extent = GetTextExtent(canvas.Dc(), text.c_str(), static_cast<int>(text.size()));
  EXPECT_EQ(LOWORD(extent), sum);
  EXPECT_EQ(HIWORD(extent), 16);
  EXPECT_GT(widths[0x80], 0);
  EXPECT_NE(widths['W'], widths['i']);  // proportional

  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint(canvas.Dc(), "ab", 2, &size));
  EXPECT_EQ(size.cx, widths['a'] + widths['b']);
  // A count beyond the text stops at its end; no text, no extent.
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.Dc(), "ab", 1000)), size.cx);
  EXPECT_EQ(GetTextExtent(canvas.Dc(), nullptr, 3), 0u);
  EXPECT_EQ(GetTextExtent(0, "ab", 2), 0u);
  EXPECT_FALSE(GetTextExtentPoint(canvas.Dc(), "ab", 2, nullptr));
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.Dc(), "ab", 0)), 0);
}

TEST_F(TextTest, TextOutDrawsInsideItsCell) {
  TextCanvas canvas(200, 40, courier_);
  ASSERT_TRUE(TextOut(canvas.Dc(), 10, 5, "Hello, fax", 10));
  const RECT ink = canvas.InkBox();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + 10 * 12);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + 14);
  EXPECT_GT(ink.right - ink.left, 8 * 12);

  // Opaque background: the cell is painted in the background colour.
  SetBkColor(canvas.Dc(), RGB(0, 0, 0));
  SetTextColor(canvas.Dc(), RGB(255, 255, 255));
  canvas.Clear();
  ASSERT_TRUE(TextOut(canvas.Dc(), 10, 5, "ab", 2));
  EXPECT_TRUE(SameRect(canvas.InkBox(), RECT{10, 5, 34, 19}));
  // Transparent: only the glyphs.
  SetBkMode(canvas.Dc(), TRANSPARENT);
  canvas.Clear();
  ASSERT_TRUE(TextOut(canvas.Dc(), 10, 5, "ab", 2));
  EXPECT_TRUE(SameRect(canvas.InkBox(), RECT{0, 0, 0, 0}));  // white on white

  EXPECT_FALSE(TextOut(canvas.Dc(), 0, 0, nullptr, 2));
  EXPECT_FALSE(TextOut(0, 0, 0, "ab", 2));
  EXPECT_TRUE(TextOut(canvas.Dc(), -500, -500, "far away", 8));  // clipped, no harm

  // The screen takes text too.
  const HDC screen = GetDC(0);
  EXPECT_TRUE(TextOut(screen, 1000, 760, "edge of the screen", 18));
  ReleaseDC(0, screen);
}

TEST_F(TextTest, AlignmentMovesTheCellToTheReferencePoint) {
  TextCanvas canvas(160, 60, courier_);
  TEXTMETRIC metrics{};
  GetTextMetrics(canvas.Dc(), &metrics);
  const char* text = "Page 01";  // 7 * 12 = 84 pixels
  ASSERT_TRUE(TextOut(canvas.Dc(), 20, 10, text, 7));
  const auto expected = canvas.Bits();
  struct Case {
    UINT align;
    int x;
    int y;
  };
  const Case cases[] = {
      {TA_RIGHT | TA_TOP, 20 + 84, 10},
      {TA_CENTER | TA_TOP, 20 + 42, 10},
      {TA_LEFT | TA_BOTTOM, 20, 10 + metrics.tmHeight},
      {TA_LEFT | TA_BASELINE, 20, 10 + metrics.tmAscent},
      {TA_RIGHT | TA_BASELINE, 20 + 84, 10 + metrics.tmAscent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    canvas.Clear();
    EXPECT_EQ(SetTextAlign(canvas.Dc(), c.align), GetTextAlign(canvas.Dc()));
    EXPECT_EQ(GetTextAlign(canvas.Dc()), c.align);
    ASSERT_TRUE(TextOut(canvas.Dc(), c.x, c.y, text, 7));
    EXPECT_EQ(canvas.Bits(), expected);
  }
  // TA_UPDATECP: drawn at the current position, which moves past the text.
  canvas.Clear();
  SetTextAlign(canvas.Dc(), TA_UPDATECP);
  MoveTo(canvas.Dc(), 20, 10);
  ASSERT_TRUE(TextOut(canvas.Dc(), 0, 0, "Page", 4));
  ASSERT_TRUE(TextOut(canvas.Dc(), 0, 0, " 01", 3));
  EXPECT_EQ(canvas.Bits(), expected);
  EXPECT_EQ(GetCurrentPosition(canvas.Dc()), MAKELONG(20 + 84, 10));
}

TEST_F(TextTest, TextFollowsTheMappingAndTheClipRegion) {
  TextCanvas canvas(160, 40, courier_);
  ASSERT_TRUE(TextOut(canvas.Dc(), 30, 12, "WWWW", 4));
  const auto direct = canvas.Bits();
  canvas.Clear();
  SetViewportOrg(canvas.Dc(), 10, 2);
  ASSERT_TRUE(TextOut(canvas.Dc(), 20, 10, "WWWW", 4));
  EXPECT_EQ(canvas.Bits(), direct);

  SetViewportOrg(canvas.Dc(), 0, 0);
  canvas.Clear();
  IntersectClipRect(canvas.Dc(), 0, 0, 54, 40);  // two characters and a half
  ASSERT_TRUE(TextOut(canvas.Dc(), 30, 12, "WWWW", 4));
  const RECT ink = canvas.InkBox();
  EXPECT_LE(ink.right, 54);
  EXPECT_GE(ink.right, 50);
}

TEST_F(TextTest, TextColoursOnAColourBitmap) {
  TextCanvas canvas(60, 20, courier_, 24);
  SetTextColor(canvas.Dc(), RGB(200, 0, 0));
  SetBkColor(canvas.Dc(), RGB(0, 0, 150));
  ASSERT_TRUE(TextOut(canvas.Dc(), 5, 3, "Ab", 2));
  std::vector<uint8_t> bits(static_cast<size_t>(60 * 3) * 20);
  ASSERT_EQ(GetBitmapBits(canvas.Bitmap(), static_cast<LONG>(bits.size()), bits.data()),
            static_cast<LONG>(bits.size()));
  int red = 0;
  int blue = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      const uint8_t* p = &bits[static_cast<size_t>(y) * 180 + static_cast<size_t>(x) * 3];
      const bool inCell = x >= 5 && x < 29 && y >= 3 && y < 17;
      if (p[0] == 0 && p[1] == 0 && p[2] == 200) {
        ++red;
        EXPECT_TRUE(inCell);
      } else if (p[0] == 150 && p[1] == 0 && p[2] == 0) {
        ++blue;
        EXPECT_TRUE(inCell);
      } else {
        EXPECT_FALSE(inCell) << x << "," << y;
        EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255);
      }
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(red + blue, 24 * 14);
}

TEST_F(TextTest, DrawTextLaysOutLines) {
  TextCanvas canvas(400, 200, courier_);
  struct Case {
    const char* text;
    int width;
    UINT format;
    int lines;
    int widest;  // in characters of 12 pixels
  };
  const Case cases[] = {
      {"aaa bbb ccc", 84, DT_WORDBREAK, 2, 7},
      {"aaa bbb ccc", 83, DT_WORDBREAK, 3, 3},
      {"aaa bbb ccc", 1000, DT_WORDBREAK, 1, 11},
      {"aaa bbb ccc", 10, 0, 1, 11},               // no breaking asked
      {"abcdefghij kl", 50, DT_WORDBREAK, 2, 10},  // a long word stays whole
      {"  lead", 1000, DT_WORDBREAK, 1, 6},        // leading spaces kept
      {"aa     bb", 36, DT_WORDBREAK, 2, 2},       // spaces at a break dropped
      {"a\r\nbb\nccc\rd", 1000, 0, 4, 3},
      {"a\n\nb", 1000, DT_WORDBREAK, 3, 1},
      {"ab\n", 1000, 0, 1, 2},              // no line after a final break
      {"a\nb", 1000, DT_SINGLELINE, 1, 3},  // breaks are characters here
      {"&File", 1000, 0, 1, 4},
      {"A&&B", 1000, 0, 1, 3},
      {"A&&B", 1000, DT_NOPREFIX, 1, 4},
      {"AB&", 1000, 0, 1, 2},
      {"a\tb", 1000, DT_EXPANDTABS, 1, 8 + 1},  // tab stops every 8 averages
      {"abc", 1000, 0, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RECT rect{10, 20, 10 + c.width, 30};
    const int height = DrawText(canvas.Dc(), c.text, -1, &rect, c.format | DT_CALCRECT);
    EXPECT_EQ(height, 14 * c.lines);
    EXPECT_TRUE(SameRect(rect, RECT{10, 20, 10 + 12 * c.widest, 20 + 14 * c.lines}));
    // Drawing gives the same height and leaves the rectangle alone.
    RECT drawn{10, 20, 10 + c.width, 190};
    EXPECT_EQ(DrawText(canvas.Dc(), c.text, -1, &drawn, c.format | DT_NOCLIP), 14 * c.lines);
    EXPECT_EQ(drawn.bottom, 190);
  }
  RECT rect{0, 0, 100, 100};
  EXPECT_EQ(DrawText(canvas.Dc(), "abcdef", 3, &rect, DT_CALCRECT), 14);
  EXPECT_EQ(rect.right, 36);
  rect = RECT{0, 0, 100, 100};
  EXPECT_EQ(DrawText(canvas.Dc(), "abc", 99, &rect, DT_CALCRECT), 14);  // stops at the end
  EXPECT_EQ(rect.right, 36);
  EXPECT_EQ(DrawText(canvas.Dc(), nullptr, -1, &rect, 0), 0);
  EXPECT_EQ(DrawText(canvas.Dc(), "abc", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawText(0, "abc", -1, &rect, 0), 0);
}

TEST_F(TextTest, DrawTextPlacesLinesInTheRectangle) {
  TextCanvas canvas(200, 80, courier_);
  struct Case {
    UINT format;
    int x;  // where TextOut puts the same line
    int y;
    int result;
  };
  // Rectangle 20..140 x 10..70, text "abcd" 48 x 14.
  const Case cases[] = {
      {DT_LEFT, 20, 10, 14},
      {DT_CENTER, 20 + 36, 10, 14},
      {DT_RIGHT, 140 - 48, 10, 14},
      {DT_SINGLELINE | DT_VCENTER, 20, 10 + 23, 23 + 14},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 140 - 48, 70 - 14, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    canvas.Clear();
    TextOut(canvas.Dc(), c.x, c.y, "abcd", 4);
    const auto expected = canvas.Bits();
    canvas.Clear();
    RECT rect{20, 10, 140, 70};
    EXPECT_EQ(DrawText(canvas.Dc(), "abcd", 4, &rect, c.format), c.result);
    EXPECT_EQ(canvas.Bits(), expected);
  }
}

TEST_F(TextTest, TabStopsOfTheirOwnWidth) {
  TextCanvas canvas(200, 20, courier_);
  TextOut(canvas.Dc(), 0, 0, "a", 1);
  TextOut(canvas.Dc(), 36, 0, "b", 1);  // stops every 3 characters of 12 pixels
  TextOut(canvas.Dc(), 72, 0, "c", 1);
  const auto expected = canvas.Bits();
  canvas.Clear();
  RECT rect{0, 0, 200, 20};
  // The high byte is the stop's width, so 3 << 8 is not DT_NOCLIP | DT_EXTERNALLEADING.
  EXPECT_EQ(DrawText(canvas.Dc(), "a\tb\tc", -1, &rect, DT_EXPANDTABS | DT_TABSTOP | (3 << 8)), 14);
  EXPECT_EQ(canvas.Bits(), expected);
}

TEST_F(TextTest, PrefixUnderlinesTheMarkedCharacter) {
  TextCanvas canvas(100, 30, courier_);
  RECT rect{0, 0, 100, 30};
  DrawText(canvas.Dc(), "&File", -1, &rect, 0);
  const auto marked = canvas.Bits();
  canvas.Clear();
  DrawText(canvas.Dc(), "File", -1, &rect, 0);
  const auto plain = canvas.Bits();
  // The two differ only in a line below the first character's cell.
  int extra = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool a = canvas.Ink(marked, x, y);
      const bool b = canvas.Ink(plain, x, y);
      if (a == b) continue;
      EXPECT_TRUE(a && !b);
      EXPECT_LT(x, 12);
      EXPECT_GT(y, 11);  // below the baseline
      ++extra;
    }
  EXPECT_GE(extra, 6);
  // "&&" shows one ampersand and underlines nothing.
  canvas.Clear();
  DrawText(canvas.Dc(), "A&&B", -1, &rect, 0);
  const auto doubled = canvas.Bits();
  canvas.Clear();
  DrawText(canvas.Dc(), "A&B", -1, &rect, DT_NOPREFIX);
  EXPECT_EQ(doubled, canvas.Bits());
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessTold) {
  TextCanvas canvas(200, 40, courier_);
  RECT rect{10, 5, 40, 15};
  DrawText(canvas.Dc(), "WyWyWy", -1, &rect, DT_SINGLELINE);
  RECT ink = canvas.InkBox();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 40);
  EXPECT_LE(ink.bottom, 15);
  canvas.Clear();
  DrawText(canvas.Dc(), "WyWyWy", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
  ink = canvas.InkBox();
  EXPECT_GT(ink.right, 60);
  EXPECT_GT(ink.bottom, 15);
}

TEST_F(TextTest, HeaderLineFitsItsBitmap) {
  // The fax header: 1728 x 16 white bitmap, one line of Courier New 14 x 12
  // from x = 50, black on opaque white.
  TextCanvas canvas(1728, 16, courier_);
  char header[200];
  std::snprintf(header, sizeof header,
                "       From : %-20s %-20s   To : %-20s %-20s   %8s  %5s  Page %02d/%02d",
                "Sender name", "+33 1 23 45 67 89", "A recipient whose n", "0123456789", "94/12/21",
                "09:05", 1, 2);
  const int length = static_cast<int>(std::strlen(header));
  RECT rect{50, 0, 1728, 14};
  EXPECT_EQ(DrawText(canvas.Dc(), header, -1, &rect, DT_NOPREFIX | DT_WORDBREAK), 14);
  const RECT ink = canvas.InkBox();
  EXPECT_GE(ink.left, 50 + 7 * 12);
  EXPECT_LE(ink.right, 1728);
  EXPECT_LE(ink.bottom, 14);
  EXPECT_GT(ink.right, 50 + 12 * (length - 1));
}

TEST_F(TextTest, FontSizesAreLogicalUnderAScalingMapping) {
  const HFONT big = MakeFont(28, 24, "Courier New");  // the 14x12 font at twice the size
  TextCanvas direct(200, 80, big);
  ASSERT_TRUE(TextOut(direct.Dc(), 20, 10, "Fax 7", 5));
  SIZE bigExtent{};
  ASSERT_TRUE(GetTextExtentPoint(direct.Dc(), "Fax 7", 5, &bigExtent));

  TextCanvas scaled(200, 80, courier_);
  SetMapMode(scaled.Dc(), MM_ANISOTROPIC);
  SetWindowExt(scaled.Dc(), 1, 1);
  SetViewportExt(scaled.Dc(), 2, 2);
  ASSERT_TRUE(TextOut(scaled.Dc(), 10, 5, "Fax 7", 5));
  EXPECT_EQ(scaled.Bits(), direct.Bits());

  // Measures come back in logical units: half the device pixels.
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint(scaled.Dc(), "Fax 7", 5, &extent));
  EXPECT_EQ(extent.cx, bigExtent.cx / 2);
  EXPECT_EQ(extent.cx, 5 * 12);
  EXPECT_EQ(extent.cy, bigExtent.cy / 2);
  EXPECT_EQ(LOWORD(GetTextExtent(scaled.Dc(), "Fax 7", 5)), extent.cx);
  int width = 0;
  ASSERT_TRUE(GetCharWidth(scaled.Dc(), 'W', 'W', &width));
  EXPECT_EQ(width, 12);
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(scaled.Dc(), &metrics));
  EXPECT_EQ(metrics.tmAveCharWidth, 12);
  EXPECT_EQ(metrics.tmHeight, extent.cy);

  // DrawText lays the text out in the scaled rectangle and answers in
  // logical units too.
  scaled.Clear();
  RECT rect{10, 5, 90, 35};
  EXPECT_EQ(DrawText(scaled.Dc(), "Fax 7", -1, &rect, DT_LEFT), extent.cy);
  EXPECT_EQ(scaled.Bits(), direct.Bits());
  RECT measured{0, 0, 1000, 0};
  DrawText(scaled.Dc(), "Fax 7", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(measured.right, extent.cx);
  EXPECT_EQ(measured.bottom, extent.cy);

  SetMapMode(scaled.Dc(), MM_TEXT);
  ASSERT_TRUE(GetTextExtentPoint(scaled.Dc(), "Fax 7", 5, &extent));
  EXPECT_EQ(extent.cx, 5 * 12);
  SelectObject(direct.Dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(big);
}

}  // namespace
