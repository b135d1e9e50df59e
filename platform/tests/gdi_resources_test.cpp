// Bitmap resources of a module and LoadBitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

constexpr PixelLegend kBlackWhite[] = {{'#', 0, 0, 0}, {'.', 255, 255, 255}};
constexpr const char* kArrowRows[] = {"#...", "##..", "###.", "####", "##.."};

constexpr PixelLegend kColours[] = {{'r', 255, 0, 0}, {'g', 0, 128, 0}, {'b', 0, 0, 255}};
constexpr const char* kStripeRows[] = {"rgb", "bgr"};

constexpr const char* kShortRow[] = {"###", "##"};
constexpr const char* kUnknownChar[] = {"##", "#x"};

// A 16-colour button face of 26x24: grey with a white top-left edge, a dark
// bottom-right edge, a black frame, and a red mark in the middle.
constexpr PixelLegend kButtonLegend[] = {
    {'k', 0, 0, 0},     {'w', 255, 255, 255}, {'s', 128, 128, 128}, {'l', 192, 192, 192},
    {'r', 255, 0, 0},   {'m', 128, 0, 0},     {'g', 0, 255, 0},     {'G', 0, 128, 0},
    {'b', 0, 0, 255},   {'B', 0, 0, 128},     {'y', 255, 255, 0},   {'Y', 128, 128, 0},
    {'c', 0, 255, 255}, {'C', 0, 128, 128},   {'p', 255, 0, 255},   {'P', 128, 0, 128},
};

std::vector<std::string> ButtonRows() {
  std::vector<std::string> rows;
  for (int y = 0; y < 24; ++y) {
    std::string row;
    for (int x = 0; x < 26; ++x) {
      char c = 'l';
      if (x == 0 || y == 0 || x == 25 || y == 23)
        c = 'k';
      else if (x == 1 || y == 1)
        c = 'w';
      else if (x == 24 || y == 22)
        c = 's';
      else if (x >= 10 && x < 16 && y >= 9 && y < 15)
        c = "rgbycpmGBYCP"[(x + y) % 12];
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

const std::vector<std::string>& ButtonStrings() {
  static const std::vector<std::string> rows = ButtonRows();
  return rows;
}

std::vector<const char*> ButtonRowPointers() {
  std::vector<const char*> pointers;
  for (const std::string& row : ButtonStrings()) pointers.push_back(row.c_str());
  return pointers;
}

// A packed 4-bit DIB of 3x2, bottom row first: index 1 (blue) and 2 (yellow).
std::vector<BYTE> PackedDib() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 3;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 4;
  header.biClrUsed = 16;
  std::vector<BYTE> bytes(sizeof header + 16 * 4 + 2 * 4, 0);
  std::memcpy(bytes.data(), &header, sizeof header);
  BYTE* table = bytes.data() + sizeof header;
  table[1 * 4 + 0] = 255;                          // 1: blue
  table[2 * 4 + 1] = 255, table[2 * 4 + 2] = 255;  // 2: yellow
  BYTE* bits = table + 16 * 4;
  bits[0] = 0x12, bits[1] = 0x10;  // bottom row: blue yellow blue
  bits[4] = 0x21, bits[5] = 0x20;  // top row: yellow blue yellow
  return bytes;
}

// A packed 1-bit DIB of 10x2 with a black and white table: white on top,
// black and white halves below.
std::vector<BYTE> PackedMonoDib() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 10;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 1;
  std::vector<BYTE> bytes(sizeof header + 2 * 4 + 2 * 4, 0);
  std::memcpy(bytes.data(), &header, sizeof header);
  BYTE* table = bytes.data() + sizeof header;
  table[4] = table[5] = table[6] = 255;  // 1: white
  BYTE* bits = table + 2 * 4;
  bits[0] = 0x07, bits[1] = 0xC0;  // bottom row: 5 black, 5 white
  bits[4] = 0xFF, bits[5] = 0xC0;  // top row: white
  return bytes;
}

class LoadBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = orvanta::testing::LiveGdiObjects();
    buttonRows_ = ButtonRowPointers();
    dib_ = PackedDib();
    monoDib_ = PackedMonoDib();
    bitmaps_ = {
        BitmapResource{"Arrow", 0, kArrowRows, 4, 5, kBlackWhite, 2},
        BitmapResource{nullptr, 7, kStripeRows, 3, 2, kColours, 3},
        BitmapResource{"BUTTON", 8, buttonRows_.data(), 26, 24, kButtonLegend, 16},
        BitmapResource{"ShortRow", 0, kShortRow, 3, 2, kBlackWhite, 2},
        BitmapResource{"UnknownChar", 0, kUnknownChar, 2, 2, kBlackWhite, 2},
        BitmapResource{"TooTall", 0, kArrowRows, 4, 0, kBlackWhite, 2},
        BitmapResource{"Dib", 0, nullptr, 0, 0, nullptr, 0, dib_.data(),
                       static_cast<DWORD>(dib_.size())},
        BitmapResource{"MonoDib", 0, nullptr, 0, 0, nullptr, 0, monoDib_.data(),
                       static_cast<DWORD>(monoDib_.size())},
        BitmapResource{"CutDib", 0, nullptr, 0, 0, nullptr, 0, dib_.data(),
                       static_cast<DWORD>(dib_.size() - 1)},
    };
    resources_.bitmaps = bitmaps_.data();
    resources_.bitmapCount = static_cast<int>(bitmaps_.size());
    module_ = RegisterModule("BMPTEST", &resources_);
    ASSERT_NE(module_, 0);
  }
  void TearDown() override {
    UnregisterModule(module_);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), baseline_);
  }

  // The colour of every pixel, row by row, read back as a 24-bit DIB.
  static std::vector<COLORREF> Colours(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height);
    const HDC screen = GetDC(0);
    EXPECT_EQ(
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS),
        height);
    ReleaseDC(0, screen);
    std::vector<COLORREF> colours;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const BYTE* p = &bits[static_cast<size_t>(y * stride + x * 3)];
        colours.push_back(RGB(p[2], p[1], p[0]));
      }
    return colours;
  }

  HINSTANCE module_ = 0;
  ModuleResources resources_;
  std::vector<BitmapResource> bitmaps_;
  std::vector<const char*> buttonRows_;
  std::vector<BYTE> dib_;
  std::vector<BYTE> monoDib_;
  int baseline_ = 0;
};

TEST_F(LoadBitmapTest, FindsPicturesByNameOrIdAndRefusesOthers) {
  struct Case {
    const char* label;
    LPCSTR name;
    int width;  // 0: no bitmap
    int bitsPerPixel;
  };
  const Case cases[] = {
      {"name", "Arrow", 4, 1},
      {"name in another case", "aRROW", 4, 1},
      {"id", MAKEINTRESOURCE(7), 3, 24},
      {"number name", "#7", 3, 24},
      {"id of a named one", MAKEINTRESOURCE(8), 26, 24},
      {"unknown name", "Arrows", 0, 0},
      {"unknown id", MAKEINTRESOURCE(9), 0, 0},
      {"id 0", MAKEINTRESOURCE(0), 0, 0},
      {"bad number name", "#7x", 0, 0},
      {"row of the wrong length", "ShortRow", 0, 0},
      {"character not in the legend", "UnknownChar", 0, 0},
      {"no rows", "TooTall", 0, 0},
      {"packed DIB", "Dib", 3, 24},
      {"packed 1-bit DIB", "MonoDib", 10, 1},
      {"packed DIB cut short", "CutDib", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const HBITMAP bitmap = LoadBitmap(module_, c.name);
    if (c.width == 0) {
      EXPECT_EQ(bitmap, 0);
      continue;
    }
    ASSERT_NE(bitmap, 0);
    BITMAP d{};
    ASSERT_EQ(GetObject(bitmap, sizeof d, &d), static_cast<int>(sizeof d));
    EXPECT_EQ(d.bmWidth, c.width);
    EXPECT_EQ(d.bmBitsPixel, c.bitsPerPixel);
    DeleteObject(bitmap);
  }
}

TEST_F(LoadBitmapTest, RefusesStaleAndSystemInstances) {
  EXPECT_EQ(LoadBitmap(0, "Arrow"), 0);
  EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(32754)), 0);
  const HINSTANCE other = RegisterModule("BMPGONE", &resources_);
  UnregisterModule(other);
  EXPECT_EQ(LoadBitmap(other, "Arrow"), 0);
  EXPECT_EQ(LoadBitmap(module_, nullptr), 0);
}

TEST_F(LoadBitmapTest, PixelsFollowTheLegend) {
  const HBITMAP arrow = LoadBitmap(module_, "arrow");
  ASSERT_NE(arrow, 0);
  const std::vector<COLORREF> mono = Colours(arrow, 4, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(mono[static_cast<size_t>(y * 4 + x)],
                kArrowRows[y][x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255))
          << x << "," << y;
  DeleteObject(arrow);

  const HBITMAP stripes = LoadBitmap(module_, MAKEINTRESOURCE(7));
  ASSERT_NE(stripes, 0);
  const HDC dc = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(dc, stripes);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 128, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(stripes);

  const HBITMAP dib = LoadBitmap(module_, "DIB");
  ASSERT_NE(dib, 0);
  const COLORREF blue = RGB(0, 0, 255), yellow = RGB(255, 255, 0);
  EXPECT_EQ(Colours(dib, 3, 2), (std::vector<COLORREF>{yellow, blue, yellow, blue, yellow, blue}));
  DeleteObject(dib);

  const HBITMAP monoDib = LoadBitmap(module_, "MonoDib");
  ASSERT_NE(monoDib, 0);
  const std::vector<COLORREF> halves = Colours(monoDib, 10, 2);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(halves[static_cast<size_t>(x)], RGB(255, 255, 255)) << x;
    EXPECT_EQ(halves[static_cast<size_t>(10 + x)], x < 5 ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
  }
  DeleteObject(monoDib);
}

TEST_F(LoadBitmapTest, SixteenColourButton) {
  const HBITMAP button = LoadBitmap(module_, "Button");
  ASSERT_NE(button, 0);
  const std::vector<COLORREF> colours = Colours(button, 26, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 26; ++x) {
      const char symbol = ButtonStrings()[static_cast<size_t>(y)][static_cast<size_t>(x)];
      const PixelLegend* entry = nullptr;
      for (const PixelLegend& l : kButtonLegend)
        if (l.symbol == symbol) entry = &l;
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(colours[static_cast<size_t>(y * 26 + x)],
                RGB(entry->red, entry->green, entry->blue))
          << x << "," << y;
    }
  DeleteObject(button);
}

}  // namespace
