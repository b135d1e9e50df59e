// PNG snapshots of bitmaps, read back by netpbm's pngtopnm, and golden
// pictures of text, lines and shapes.
//
// The golden pictures live in tests/golden/. After a deliberate change to
// how text or shapes are drawn, run the tests once with
// ORVANTA_REGENERATE_GOLDEN=1 to rewrite them, look at the new pictures,
// and commit them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/snapshot.h"
#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

namespace fs = std::filesystem;

struct Pnm {
  std::string magic;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> data;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The image pngtopnm makes of a PNG file; empty magic when it fails.
Pnm ReadWithPngtopnm(const fs::path& png) {
  const fs::path out = png.string() + ".pnm";
  const std::string command =
      "pngtopnm '" + png.string() + "' > '" + out.string() + "' 2>/dev/null";
  Pnm image;
  if (std::system(command.c_str()) != 0) return image;
  const std::string bytes = Slurp(out);
  fs::remove(out);
  size_t pos = 0;
  const auto token = [&] {
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    const size_t start = pos;
    while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return bytes.substr(start, pos - start);
  };
  image.magic = token();
  image.width = std::stoi(token());
  image.height = std::stoi(token());
  if (image.magic != "P4") token();  // maxval
  ++pos;                             // one whitespace byte ends the header
  image.data.assign(bytes.begin() + static_cast<ptrdiff_t>(pos), bytes.end());
  return image;
}

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    baseline_ = orvanta::testing::LiveGdiObjects();
    char pattern[] = "/tmp/orvanta-png-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    fs::remove_all(dir_);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), baseline_);
  }
  fs::path dir_;
  int baseline_ = 0;
};

TEST_F(PngTest, MonochromeBitmapReadsBackPixelForPixel) {
  constexpr int kWidth = 37;  // rows of an odd number of bits and padding
  constexpr int kHeight = 11;
  const int stride = (kWidth + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * kHeight);
  std::mt19937 random(7);
  for (auto& b : bits) b = static_cast<uint8_t>(random());
  const HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 1, bits.data());
  ASSERT_NE(bitmap, 0);
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());  // padding cleared
  const fs::path png = dir_ / "mono.png";
  ASSERT_TRUE(orvanta::WriteBitmapPng(bitmap, png.string()));
  const Pnm image = ReadWithPngtopnm(png);
  ASSERT_EQ(image.magic, "P4");  // a 1-bit grey PNG
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  const int pbmStride = (kWidth + 7) / 8;
  ASSERT_EQ(image.data.size(), static_cast<size_t>(pbmStride) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool white = (bits[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
      const bool black =
          (image.data[static_cast<size_t>(y) * pbmStride + x / 8] >> (7 - x % 8)) & 1;
      EXPECT_NE(white, black) << x << "," << y;
    }
  DeleteObject(bitmap);
}

TEST_F(PngTest, ColourBitmapReadsBackPixelForPixel) {
  constexpr int kWidth = 13;
  constexpr int kHeight = 5;
  const int stride = (kWidth * 24 + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * kHeight, 0);
  std::mt19937 random(11);
  for (int y = 0; y < kHeight; ++y)
    for (int i = 0; i < kWidth * 3; ++i)
      bits[static_cast<size_t>(y * stride + i)] = static_cast<uint8_t>(random());
  const HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 24, bits.data());
  ASSERT_NE(bitmap, 0);
  const fs::path png = dir_ / "colour.png";
  ASSERT_TRUE(orvanta::WriteBitmapPng(bitmap, png.string()));
  const Pnm image = ReadWithPngtopnm(png);
  ASSERT_EQ(image.magic, "P6");
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  ASSERT_EQ(image.data.size(), static_cast<size_t>(kWidth * kHeight * 3));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c)  // the bitmap holds blue, green, red
        EXPECT_EQ(image.data[static_cast<size_t>((y * kWidth + x) * 3 + c)],
                  bits[static_cast<size_t>(y * stride + x * 3 + (2 - c))]);
  DeleteObject(bitmap);
}

// The bit depth and colour type of a PNG's header.
std::pair<int, int> DepthAndColourType(const fs::path& png) {
  const std::string bytes = Slurp(png);
  if (bytes.size() < 26) return {0, 0};
  return {static_cast<uint8_t>(bytes[24]), static_cast<uint8_t>(bytes[25])};
}

// A desktop has a few dozen colours: up to 256 come as a palette of the
// fewest bits that hold them, more (or greys only, which readers take for
// a grey picture) as RGB; each reads back pixel for pixel and passes
// pngcheck.
TEST_F(PngTest, FewColoursComeAsAPaletteOfTheFewestBits) {
  constexpr int kWidth = 37;  // rows that end inside a packed byte
  constexpr int kHeight = 9;
  constexpr int kPalette = 3;
  constexpr int kRgb = 2;
  struct Case {
    int colours;
    bool greys;
    int bitsPerPixel;
    int depth;
    int colourType;
  } const cases[] = {
      {2, false, 24, 1, kPalette},  {3, false, 24, 2, kPalette},   {16, false, 24, 4, kPalette},
      {17, false, 24, 8, kPalette}, {256, false, 32, 8, kPalette}, {257, false, 24, 8, kRgb},
      {5, true, 24, 8, kRgb},
  };
  const bool pngcheck = std::system("command -v pngcheck >/dev/null 2>&1") == 0;
  for (const Case& c : cases) {
    const int bytesPerPixel = c.bitsPerPixel / 8;
    const int stride = (kWidth * c.bitsPerPixel + 15) / 16 * 2;
    std::vector<uint32_t> palette;
    for (int i = 0; i < c.colours; ++i) {
      const uint32_t v = static_cast<uint32_t>(i * 255 / std::max(1, c.colours - 1));
      palette.push_back(c.greys ? v * 0x010101u : (v << 16) | (static_cast<uint32_t>(i) << 8) | 7);
    }
    // Every colour at least once, then the rest at random.
    std::mt19937 random(static_cast<unsigned>(c.colours));
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * kHeight, 0);
    std::vector<uint32_t> shown(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < shown.size(); ++i)
      shown[i] = palette[i < palette.size() ? i : random() % palette.size()];
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        uint8_t* pixel = &bits[static_cast<size_t>(y * stride + x * bytesPerPixel)];
        const uint32_t rgb = shown[static_cast<size_t>(y * kWidth + x)];
        pixel[0] = static_cast<uint8_t>(rgb);  // blue, green, red
        pixel[1] = static_cast<uint8_t>(rgb >> 8);
        pixel[2] = static_cast<uint8_t>(rgb >> 16);
      }
    const HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, c.bitsPerPixel, bits.data());
    ASSERT_NE(bitmap, 0);
    const fs::path png = dir_ / ("colours" + std::to_string(c.colours) + ".png");
    ASSERT_TRUE(orvanta::WriteBitmapPng(bitmap, png.string()));
    DeleteObject(bitmap);
    EXPECT_EQ(DepthAndColourType(png), std::make_pair(c.depth, c.colourType)) << c.colours;
    if (pngcheck) {
      EXPECT_EQ(std::system(("pngcheck -q '" + png.string() + "' >/dev/null").c_str()), 0)
          << c.colours;
    }
    const Pnm image = ReadWithPngtopnm(png);
    ASSERT_EQ(image.magic, "P6") << c.colours;
    ASSERT_EQ(image.data.size(), shown.size() * 3);
    for (size_t i = 0; i < shown.size(); ++i)
      for (int channel = 0; channel < 3; ++channel)
        ASSERT_EQ(image.data[i * 3 + static_cast<size_t>(channel)],
                  static_cast<uint8_t>(shown[i] >> (16 - 8 * channel)))
            << c.colours << " colours, pixel " << i;
  }
}

// A snapshot takes the place of a file or link of its name; it never writes
// through the link, leaves nothing else behind, and leaves a folder or a
// pipe of that name alone.
TEST_F(PngTest, ReplacesAFileOrLinkOfItsNameWithoutWritingThroughIt) {
  const HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  std::ofstream(dir_ / "elsewhere.txt") << "keep";
  fs::create_symlink(dir_ / "elsewhere.txt", dir_ / "link.png");
  std::ofstream(dir_ / "old.png") << "old";
  for (const char* name : {"link.png", "old.png"}) {
    ASSERT_TRUE(orvanta::WriteBitmapPng(bitmap, (dir_ / name).string())) << name;
    EXPECT_FALSE(fs::is_symlink(dir_ / name)) << name;
    EXPECT_EQ(ReadWithPngtopnm(dir_ / name).width, 8) << name;
  }
  EXPECT_EQ(Slurp(dir_ / "elsewhere.txt"), "keep");
  ASSERT_EQ(mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.png");
  for (const char* name : {"pipe.png", "folder.png"})
    EXPECT_FALSE(orvanta::WriteBitmapPng(bitmap, (dir_ / name).string())) << name;
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.png"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5);
  DeleteObject(bitmap);
}

TEST_F(PngTest, RefusesWhatItCannotWrite) {
  const HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  EXPECT_FALSE(orvanta::WriteBitmapPng(bitmap, (dir_ / "no/such/dir.png").string()));
  EXPECT_FALSE(orvanta::WriteBitmapPng(0, (dir_ / "x.png").string()));
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_FALSE(orvanta::WriteBitmapPng(pen, (dir_ / "x.png").string()));
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
  DeleteObject(pen);
  DeleteObject(bitmap);
}

// Text drawn into a white monochrome bitmap, to compare with its golden picture.
struct GoldenCase {
  const char* name;
  int width;
  int height;
  int fontHeight;
  int fontWidth;
  int weight;
  BYTE italic;
  BYTE underline;
  const char* face;  // nullptr: the System font
  const char* text;
  UINT format;  // DrawText format; 0: TextOut at (2, 2)
};

HBITMAP Render(const GoldenCase& c) {
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateBitmap(c.width, c.height, 1, 1, nullptr);
  const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, c.width, c.height, WHITENESS);
  const HFONT font = c.face == nullptr
                         ? 0
                         : CreateFont(c.fontHeight, c.fontWidth, 0, 0, c.weight, c.italic,
                                      c.underline, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face);
  const HGDIOBJ oldFont = font != 0 ? SelectObject(dc, font) : 0;
  if (c.format == 0) {
    TextOut(dc, 2, 2, c.text, static_cast<int>(std::strlen(c.text)));
  } else {
    RECT rect{2, 2, c.width - 2, c.height - 2};
    DrawText(dc, c.text, -1, &rect, c.format);
  }
  if (font != 0) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}

// Compares a bitmap with its golden picture, or rewrites the picture when
// ORVANTA_REGENERATE_GOLDEN=1.
void ExpectMatchesGolden(HBITMAP bitmap, const fs::path& dir, const std::string& name) {
  const fs::path golden = fs::path(__FILE__).parent_path() / "golden";
  const bool regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN") != nullptr &&
                          std::string(std::getenv("ORVANTA_REGENERATE_GOLDEN")) == "1";
  const fs::path made = dir / (name + ".png");
  ASSERT_TRUE(orvanta::WriteBitmapPng(bitmap, made.string()));
  const fs::path expected = golden / (name + ".png");
  if (regenerate) {
    fs::create_directories(golden);
    fs::copy_file(made, expected, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(fs::exists(expected)) << "no golden picture; see the top of this file";
  const Pnm want = ReadWithPngtopnm(expected);
  const Pnm got = ReadWithPngtopnm(made);
  ASSERT_FALSE(got.magic.empty());
  EXPECT_EQ(got.magic, want.magic);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_TRUE(got.data == want.data) << "differs from " << expected << "; made " << made;
  if (got.data != want.data)
    fs::copy_file(made, fs::temp_directory_path() / made.filename(),
                  fs::copy_options::overwrite_existing);
}

TEST_F(PngTest, TextMatchesGoldenPictures) {
  const GoldenCase cases[] = {
      {"text_system", 260, 20, 0, 0, 0, 0, 0, nullptr, "System: Fax 1.0 - Page 1 of 2", 0},
      {"text_courier_header", 330, 16, 14, 12, 0, 0, 0, "Courier New",
       "From : Zelta  \x80 \xE9t\xE9  01/02", 0},
      {"text_courier_fine", 200, 30, 28, 11, 0, 0, 0, "Courier New", "Vers : 94", 0},
      {"text_times_styles", 220, 28, 22, 0, FW_BOLD, 1, 1, "Times New Roman", "Bold Italic Rule",
       0},
      {"text_arial_drawtext", 130, 64, 13, 0, FW_NORMAL, 0, 0, "Arial",
       "&Open a fax file, then print && save it", DT_WORDBREAK | DT_CENTER},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HBITMAP bitmap = Render(c);
    ExpectMatchesGolden(bitmap, dir_, c.name);
    DeleteObject(bitmap);
  }
}

// Lines of widths 0, 1 and 2, a dotted one, lines in R2_NOTXORPEN over
// them, and rectangles, framed and inverted ones.
void DrawLinesAndShapes(HDC dc, int width, int height) {
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  struct PenLine {
    int style;
    int width;
    COLORREF colour;
    POINT from;
    POINT to;
  };
  const PenLine lines[] = {
      {PS_SOLID, 0, RGB(0, 0, 0), {2, 2}, {61, 2}},
      {PS_SOLID, 1, RGB(255, 0, 0), {2, 6}, {61, 12}},
      {PS_SOLID, 2, RGB(0, 0, 255), {2, 16}, {40, 30}},
      {PS_DOT, 1, RGB(0, 128, 0), {2, 34}, {61, 34}},
      {PS_DOT, 1, RGB(0, 0, 0), {50, 4}, {50, 45}},
  };
  for (const PenLine& l : lines) {
    const HPEN pen = CreatePen(l.style, l.width, l.colour);
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, l.from.x, l.from.y);
    LineTo(dc, l.to.x, l.to.y);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  const HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
  const HGDIOBJ oldBrush = SelectObject(dc, grey);
  Rectangle(dc, 8, 20, 30, 44);
  SelectObject(dc, oldBrush);
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
  const RECT frame{34, 36, 62, 46};
  FrameRect(dc, &frame, blue);
  const RECT inverted{20, 8, 44, 26};
  InvertRect(dc, &inverted);
  const int oldRop = SetROP2(dc, R2_NOTXORPEN);
  const HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 255));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveTo(dc, 4, 46);
  LineTo(dc, 60, 4);
  SelectObject(dc, oldPen);
  SetROP2(dc, oldRop);
  DeleteObject(pen);
  DeleteObject(blue);
  DeleteObject(grey);
}

TEST_F(PngTest, LinesAndShapesMatchGoldenPictures) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  for (const UINT bitsPerPixel : {24u, 1u}) {
    const std::string name = bitsPerPixel == 1 ? "shapes_mono" : "shapes_colour";
    SCOPED_TRACE(name);
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, bitsPerPixel, nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    DrawLinesAndShapes(dc, kWidth, kHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    ExpectMatchesGolden(bitmap, dir_, name);
    DeleteObject(bitmap);
  }
}

}  // namespace
