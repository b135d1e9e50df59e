// Device-independent bitmap transfers into and out of monochrome bitmaps:
// scan-line order, colour mapping, clipping, refused arguments, and BMP
// files read and written by netpbm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A 1-bit BITMAPINFO with its two colours, 48 bytes as programs keep it.
struct MonoInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[2];

  MonoInfo(int width, int height, RGBQUAD colour0, RGBQUAD colour1)
      : header{sizeof(BITMAPINFOHEADER), width, height, 1, 1, BI_RGB, 0, 0, 0, 2, 2},
        colours{colour0, colour1} {}
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

constexpr RGBQUAD kBlack{0, 0, 0, 0};
constexpr RGBQUAD kWhite{0xFF, 0xFF, 0xFF, 0};

int DibStride(int width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }
int BitmapStride(int width) { return (width + 15) / 16 * 2; }

Bytes BitsOf(HBITMAP bitmap) {
  BITMAP d{};
  GetObject(bitmap, sizeof d, &d);
  Bytes bits(static_cast<size_t>(d.bmWidthBytes) * d.bmHeight);
  EXPECT_EQ(GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()),
            static_cast<LONG>(bits.size()));
  return bits;
}

// A recognisable DIB row: every byte different, trailing bits set too.
Bytes PatternRow(int stride, int seed) {
  Bytes row(static_cast<size_t>(stride));
  for (size_t i = 0; i < row.size(); ++i)
    row[i] = static_cast<unsigned char>(seed * 37 + i * 11 + 1);
  return row;
}

// The first `width` pixels of a bitmap row as they should be: the DIB row
// (possibly inverted) with the padding after the width cleared.
Bytes Expected(const Bytes& dibRow, int width, bool inverted) {
  Bytes row(static_cast<size_t>(BitmapStride(width)), 0);
  for (int x = 0; x < width; ++x) {
    const bool bit = ((dibRow[x / 8] >> (7 - x % 8)) & 1) != inverted;
    if (bit) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
  }
  return row;
}

class GdiDib : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = orvanta::testing::LiveGdiObjects();
    dc_ = CreateCompatibleDC(0);
    ASSERT_NE(dc_, 0);
  }
  void TearDown() override {
    EXPECT_TRUE(DeleteDC(dc_));
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), live_) << "GDI objects leaked";
  }
  // A monochrome bitmap as page loading makes it: from the header in a
  // fresh memory DC, without initial bits.
  HBITMAP PageBitmap(MonoInfo& info) {
    const HBITMAP bitmap = CreateDIBitmap(dc_, &info.header, 0, nullptr, nullptr, DIB_RGB_COLORS);
    EXPECT_NE(bitmap, 0);
    return bitmap;
  }
  int live_ = 0;
  HDC dc_ = 0;
};

TEST_F(GdiDib, OneScanLineAtATimeLandsBottomUpInItsRow) {
  for (int width : {17, 1001, 1728}) {
    const int height = 12;
    MonoInfo info(width, height, kBlack, kWhite);
    const HBITMAP bitmap = PageBitmap(info);
    BITMAP d{};
    GetObject(bitmap, sizeof d, &d);
    ASSERT_EQ(d.bmBitsPixel, 1) << "a fresh memory DC makes monochrome bitmaps";
    ASSERT_EQ(d.bmHeight, height);
    const int stride = DibStride(width, 1);
    for (int scan = 0; scan < height; ++scan) {
      const Bytes row = PatternRow(stride, scan);
      ASSERT_EQ(SetDIBits(dc_, bitmap, scan, 1, row.data(), info.Info(), DIB_RGB_COLORS), 1);
    }
    const Bytes bits = BitsOf(bitmap);
    const int rowBytes = BitmapStride(width);
    for (int scan = 0; scan < height; ++scan) {
      const Bytes expected = Expected(PatternRow(stride, scan), width, false);
      const Bytes got(bits.begin() + (height - 1 - scan) * rowBytes,
                      bits.begin() + (height - scan) * rowBytes);
      EXPECT_EQ(got, expected) << "width " << width << " scan " << scan;
    }
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(GdiDib, ColoursMapToTheNearerOfBlackAndWhite) {
  struct Case {
    RGBQUAD colour0, colour1;
    UINT usage;
    Bytes expected;  // what the DIB row {0xC5, 0x3A} becomes
  };
  const RGBQUAD red{0, 0, 0xFF, 0}, yellow{0, 0xFF, 0xFF, 0}, grey127{127, 127, 127, 0},
      grey128{128, 128, 128, 0}, blue{0xFF, 0, 0, 0};
  // With DIB_PAL_COLORS the table holds indices of the default palette.
  const RGBQUAD paletteBlackWhite{0, 0, 19, 0}, paletteWhiteBlack{19, 0, 0, 0};
  const Case cases[] = {
      {kBlack, kWhite, DIB_RGB_COLORS, {0xC5, 0x3A}},
      {kWhite, kBlack, DIB_RGB_COLORS, {0x3A, 0xC5}},
      {red, yellow, DIB_RGB_COLORS, {0xC5, 0x3A}},
      {grey128, grey127, DIB_RGB_COLORS, {0x3A, 0xC5}},
      {kWhite, grey128, DIB_RGB_COLORS, {0xFF, 0xFF}},
      {blue, kBlack, DIB_RGB_COLORS, {0x00, 0x00}},
      {paletteBlackWhite, kBlack, DIB_PAL_COLORS, {0xC5, 0x3A}},
      {paletteWhiteBlack, kBlack, DIB_PAL_COLORS, {0x3A, 0xC5}},
  };
  for (const Case& c : cases) {
    MonoInfo info(16, 1, c.colour0, c.colour1);
    const HBITMAP bitmap = PageBitmap(info);
    const unsigned char row[4] = {0xC5, 0x3A, 0xFF, 0xFF};
    EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 1, row, info.Info(), c.usage), 1);
    EXPECT_EQ(BitsOf(bitmap), c.expected)
        << "colour 0 " << int(c.colour0.rgbRed) << " colour 1 " << int(c.colour1.rgbRed);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(GdiDib, ATopDownDibStartsAtTheTopRow) {
  MonoInfo info(8, -3, kBlack, kWhite);
  const HBITMAP bitmap = PageBitmap(info);
  const unsigned char rows[12] = {0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0};
  EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 3, rows, info.Info(), DIB_RGB_COLORS), 3);
  EXPECT_EQ(BitsOf(bitmap), (Bytes{0x11, 0, 0x22, 0, 0x33, 0}));
  const unsigned char one[4] = {0x44, 0, 0, 0};
  EXPECT_EQ(SetDIBits(dc_, bitmap, 2, 1, one, info.Info(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(BitsOf(bitmap), (Bytes{0x11, 0, 0x22, 0, 0x44, 0}));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiDib, ScansOutsideTheBitmapAreSkipped) {
  MonoInfo info(8, 4, kBlack, kWhite);
  const HBITMAP bitmap = PageBitmap(info);
  const Bytes rows(4 * 8, 0xFF);
  struct Case {
    UINT start, count;
    int copied;
  };
  for (const Case& c :
       {Case{3, 5, 1}, Case{0, 9, 4}, Case{4, 1, 0}, Case{60000, 2, 0}, Case{1, 0, 0}}) {
    SetBitmapBits(bitmap, 8, Bytes(8, 0).data());
    EXPECT_EQ(SetDIBits(dc_, bitmap, c.start, c.count, rows.data(), info.Info(), DIB_RGB_COLORS),
              c.copied)
        << c.start << "+" << c.count;
    Bytes readBack(4 * 4, 0xEE);
    EXPECT_EQ(
        GetDIBits(dc_, bitmap, c.start, c.count, readBack.data(), info.Info(), DIB_RGB_COLORS),
        c.copied);
    for (size_t i = static_cast<size_t>(c.copied) * 4; i < readBack.size(); ++i)
      ASSERT_EQ(readBack[i], 0xEE) << "wrote past the lines it reported";
  }
  // The last case copied nothing into the cleared bitmap.
  EXPECT_EQ(BitsOf(bitmap), Bytes(8, 0));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiDib, BadArgumentsAreRefusedAndChangeNothing) {
  MonoInfo good(8, 2, kBlack, kWhite);
  const HBITMAP bitmap = PageBitmap(good);
  const HBITMAP eightBit = CreateBitmap(8, 2, 1, 8, nullptr);
  const Bytes rows(8, 0xFF);
  auto badInfo = [&](auto change) {
    MonoInfo info = good;
    change(info.header);
    return info;
  };
  MonoInfo cases[] = {
      badInfo([](BITMAPINFOHEADER& h) { h.biBitCount = 3; }),
      badInfo([](BITMAPINFOHEADER& h) { h.biBitCount = 0; }),
      badInfo([](BITMAPINFOHEADER& h) { h.biCompression = 1; }),
      badInfo([](BITMAPINFOHEADER& h) { h.biSize = 12; }),
      badInfo([](BITMAPINFOHEADER& h) { h.biWidth = 0; }),
      badInfo([](BITMAPINFOHEADER& h) { h.biHeight = 0; }),
  };
  for (MonoInfo& info : cases) {
    EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 2, rows.data(), info.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(CreateDIBitmap(dc_, &good.header, CBM_INIT, rows.data(), info.Info(), DIB_RGB_COLORS),
              0);
  }
  EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 2, rows.data(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 2, nullptr, good.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 2, rows.data(), good.Info(), 7), 0);
  EXPECT_EQ(SetDIBits(dc_, dc_, 0, 2, rows.data(), good.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(bitmap, bitmap, 0, 2, rows.data(), good.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(dc_, 0, 0, 2, rows.data(), good.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(dc_, eightBit, 0, 2, rows.data(), good.Info(), DIB_RGB_COLORS), 0)
      << "8-bit bitmaps take no DIB rows yet";
  Bytes out(8);
  EXPECT_EQ(GetDIBits(dc_, bitmap, 0, 2, out.data(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(dc_, dc_, 0, 2, out.data(), good.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(0, bitmap, 0, 2, out.data(), good.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(CreateDIBitmap(dc_, nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(BitsOf(bitmap), Bytes(4, 0));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(eightBit));
}

TEST_F(GdiDib, GetDibitsRoundTripsAndDescribesTheBitmap) {
  for (int width : {1, 17, 1728}) {
    const int height = 5;
    const int rowBytes = BitmapStride(width);
    Bytes page(static_cast<size_t>(rowBytes) * height);
    for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<unsigned char>(i * 29 + 3);
    const HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    SetBitmapBits(bitmap, static_cast<DWORD>(page.size()), page.data());
    page = BitsOf(bitmap);  // padding cleared

    // Without bits: the header is filled in, a zero bit count taken as the bitmap's.
    MonoInfo info(0, 0, RGBQUAD{1, 2, 3, 4}, RGBQUAD{5, 6, 7, 8});
    info.header.biBitCount = 0;
    EXPECT_NE(GetDIBits(dc_, bitmap, 0, height, nullptr, info.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.header.biWidth, width);
    EXPECT_EQ(info.header.biHeight, height);
    EXPECT_EQ(info.header.biBitCount, 1);
    EXPECT_EQ(info.header.biSizeImage, static_cast<DWORD>(DibStride(width, 1) * height));

    const int stride = DibStride(width, 1);
    Bytes dib(static_cast<size_t>(stride) * height, 0xEE);
    EXPECT_EQ(GetDIBits(dc_, bitmap, 0, height, dib.data(), info.Info(), DIB_RGB_COLORS), height);
    EXPECT_EQ(std::memcmp(&info.colours[0], &kBlack, sizeof kBlack), 0);
    EXPECT_EQ(std::memcmp(&info.colours[1], &kWhite, sizeof kWhite), 0);
    for (int scan = 0; scan < height; ++scan) {
      const Bytes dibRow(dib.begin() + scan * stride, dib.begin() + (scan + 1) * stride);
      for (int i = (width + 7) / 8; i < stride; ++i)
        EXPECT_EQ(dibRow[static_cast<size_t>(i)], 0) << "DIB padding is zero";
      const Bytes bitmapRow(page.begin() + (height - 1 - scan) * rowBytes,
                            page.begin() + (height - scan) * rowBytes);
      EXPECT_EQ(Expected(dibRow, width, false), bitmapRow) << "width " << width << " scan " << scan;
    }

    // And back, through CreateDIBitmap with initial bits.
    const HBITMAP copy =
        CreateDIBitmap(dc_, &info.header, CBM_INIT, dib.data(), info.Info(), DIB_RGB_COLORS);
    ASSERT_NE(copy, 0);
    EXPECT_EQ(BitsOf(copy), page);
    EXPECT_TRUE(DeleteObject(copy));
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(GdiDib, DeeperDibsBecomeMonochromeByBrightness) {
  // Eight pixels: black, white, grey 127, grey 128, red, yellow, blue, cyan.
  const RGBQUAD colours[8] = {{0, 0, 0, 0},       {255, 255, 255, 0}, {127, 127, 127, 0},
                              {128, 128, 128, 0}, {0, 0, 255, 0},     {0, 255, 255, 0},
                              {255, 0, 0, 0},     {255, 255, 0, 0}};
  const Bytes expected{0x55, 0x00};
  for (int bitCount : {4, 8, 24, 32}) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD table[256];
    } info{};
    info.header = {
        sizeof(BITMAPINFOHEADER), 8, 1, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, 0, 0};
    Bytes row(32, 0);
    if (bitCount <= 8) {
      info.header.biClrUsed = 8;
      std::memcpy(info.table, colours, sizeof colours);
      for (int x = 0; x < 8; ++x) {
        if (bitCount == 8) {
          row[x] = static_cast<unsigned char>(x);
        } else {
          row[x / 2] |= static_cast<unsigned char>(x << (x % 2 == 0 ? 4 : 0));
        }
      }
    } else {
      for (int x = 0; x < 8; ++x)
        std::memcpy(&row[static_cast<size_t>(x * bitCount / 8)], &colours[x], 3);
    }
    const HBITMAP bitmap = CreateBitmap(8, 1, 1, 1, nullptr);
    EXPECT_EQ(SetDIBits(dc_, bitmap, 0, 1, row.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              1)
        << bitCount;
    EXPECT_EQ(BitsOf(bitmap), expected) << bitCount;

    // Out again at this depth: set pixels become white.
    Bytes out(4 * bitCount, 0xEE);
    info.header.biClrUsed = 0;
    ASSERT_EQ(GetDIBits(dc_, bitmap, 0, 1, out.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              1);
    for (int x = 0; x < 8; ++x) {
      const bool white = (expected[0] >> (7 - x)) & 1;
      if (bitCount == 4) {
        EXPECT_EQ((out[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F, white ? 1 : 0) << x;
      } else if (bitCount == 8) {
        EXPECT_EQ(out[x], white ? 1 : 0) << x;
      } else {
        const size_t at = static_cast<size_t>(x * bitCount / 8);
        EXPECT_EQ(out[at] + out[at + 1] + out[at + 2], white ? 3 * 255 : 0) << x;
      }
    }
    if (bitCount <= 8) {
      EXPECT_EQ(std::memcmp(&info.table[1], &kWhite, sizeof kWhite), 0) << bitCount;
    }
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(GdiDib, ColourBitmapsKeepTheDibsColours) {
  const HDC screen = GetDC(0);
  // Two rows of three pixels, bottom-up, 24 bits a pixel: blue, green, red.
  const Bytes dib{10,  20,  30, 255, 255, 255, 0,   0,   0,   0, 0, 0,  // bottom row, padded to 12
                  200, 100, 50, 1,   2,   3,   128, 128, 128, 0, 0, 0};
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&header);
  const HBITMAP bitmap =
      CreateDIBitmap(screen, &header, CBM_INIT, dib.data(), info, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, 0);
  // Top row first, rows of 9 bytes padded to 10.
  EXPECT_EQ(BitsOf(bitmap), (Bytes{200, 100, 50, 1,   2,   3,   128, 128, 128, 0,  //
                                   10,  20,  30, 255, 255, 255, 0,   0,   0,   0}));

  Bytes back(dib.size(), 0xEE);
  BITMAPINFOHEADER out = header;
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, back.data(), reinterpret_cast<BITMAPINFO*>(&out),
                      DIB_RGB_COLORS),
            2);
  EXPECT_EQ(back, dib);

  // To one bit a pixel by brightness, with black and white as its colours.
  MonoInfo mono(3, 2, RGBQUAD{9, 9, 9, 0}, RGBQUAD{9, 9, 9, 0});
  Bytes monoRows(8, 0xEE);
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, monoRows.data(), mono.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(monoRows, (Bytes{0x40, 0, 0, 0, 0x20, 0, 0, 0}));
  EXPECT_EQ(std::memcmp(&mono.colours[1], &kWhite, sizeof kWhite), 0);

  // A 1-bit DIB's two colours, into the colour bitmap.
  MonoInfo twoColours(3, 2, RGBQUAD{0, 0, 255, 0}, RGBQUAD{255, 255, 0, 0});
  const unsigned char oneBit[8] = {0x40, 0, 0, 0, 0xA0, 0, 0, 0};
  EXPECT_EQ(SetDIBits(screen, bitmap, 0, 2, oneBit, twoColours.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(BitsOf(bitmap), (Bytes{255, 255, 0,   0,   0,   255, 255, 255, 0,   0,  //
                                   0,   0,   255, 255, 255, 0,   0,   0,   255, 0}));
  // To 4 and 8 bits a pixel: indices of the device palette, whose table
  // comes with them; these colours are all in it exactly.
  const Bytes pixels = BitsOf(bitmap);
  for (WORD bitCount : {WORD{4}, WORD{8}}) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } deepInfo{{sizeof(BITMAPINFOHEADER), 3, 2, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0}, {}};
    Bytes deep(8, 0xEE);
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, deep.data(), reinterpret_cast<BITMAPINFO*>(&deepInfo),
                        DIB_RGB_COLORS),
              2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const unsigned char* dibRow = deep.data() + (1 - y) * 4;
        const int index = bitCount == 8 ? dibRow[x] : (dibRow[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
        const RGBQUAD& c = deepInfo.colours[index];
        const unsigned char* px = pixels.data() + y * 10 + x * 3;
        EXPECT_EQ((Bytes{c.rgbBlue, c.rgbGreen, c.rgbRed}), (Bytes{px[0], px[1], px[2]}))
            << bitCount << " bits, pixel " << x << "," << y;
      }
    }
  }
  // A colour between palette entries takes the nearest: dark orange is red.
  const unsigned char orange[12] = {10, 20, 240, 10, 20, 240, 10, 20, 240, 0, 0, 0};
  BITMAPINFOHEADER rgb{sizeof(BITMAPINFOHEADER), 3, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(
      SetDIBits(screen, bitmap, 0, 1, orange, reinterpret_cast<BITMAPINFO*>(&rgb), DIB_RGB_COLORS),
      1);
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[16];
  } vga{{sizeof(BITMAPINFOHEADER), 3, 2, 1, 4, BI_RGB, 0, 0, 0, 0, 0}, {}};
  Bytes nibbles(8, 0);
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 1, nibbles.data(), reinterpret_cast<BITMAPINFO*>(&vga),
                      DIB_RGB_COLORS),
            1);
  EXPECT_EQ(nibbles[0] >> 4, 9);
  EXPECT_EQ(vga.colours[9].rgbRed, 0xFF);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(ReleaseDC(0, screen), 1);
}

// ---- Against netpbm's BMP reader and writer -------------------------------

// A fresh folder of this run.
std::string TempFolder() {
  std::string pattern = ::testing::TempDir() + "gdi_dib_XXXXXX";
  return mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Pbm {
  int width = 0, height = 0;
  Bytes rows;  // byte-aligned rows, 1 for black
};

// A raw PBM (P4) as pbmtext and bmptopnm write it.
bool ParsePbm(const Bytes& file, Pbm& pbm) {
  const std::string text(file.begin(), file.end());
  int consumed = 0;
  if (std::sscanf(text.c_str(), "P4 %d %d%n", &pbm.width, &pbm.height, &consumed) != 2)
    return false;
  const size_t start = static_cast<size_t>(consumed) + 1;
  const size_t size = static_cast<size_t>((pbm.width + 7) / 8) * pbm.height;
  if (pbm.width <= 0 || pbm.height <= 0 || file.size() < start + size) return false;
  pbm.rows.assign(file.begin() + static_cast<long>(start),
                  file.begin() + static_cast<long>(start + size));
  return true;
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST_F(GdiDib, BmpFilesOfNetpbmComeInAndGoOut) {
  const std::string folder = TempFolder();
  ASSERT_FALSE(folder.empty());
  const std::string pbmPath = folder + "text.pbm", bmpPath = folder + "text.bmp",
                    outPath = folder + "out.bmp", backPath = folder + "back.pbm";
  ASSERT_TRUE(RunCommand("pbmtext -builtin fixed 'Fax 1728 ok' > '" + pbmPath + "' 2>/dev/null"));
  ASSERT_TRUE(RunCommand("ppmtobmp -bpp=1 '" + pbmPath + "' > '" + bmpPath + "' 2>/dev/null"));
  Pbm pbm;
  ASSERT_TRUE(ParsePbm(ReadFile(pbmPath), pbm));
  const Bytes bmp = ReadFile(bmpPath);
  ASSERT_GT(bmp.size(), 14u + 48u);
  DWORD offBits = 0;
  std::memcpy(&offBits, &bmp[10], 4);
  ASSERT_LT(offBits, bmp.size());
  Bytes infoBytes(bmp.begin() + 14, bmp.begin() + offBits);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(infoBytes.data());

  // In: black pixels of the PBM are 0 in the bitmap.
  const HBITMAP bitmap =
      CreateDIBitmap(dc_, &info->bmiHeader, CBM_INIT, &bmp[offBits], info, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, 0);
  const Bytes bits = BitsOf(bitmap);
  const int pbmStride = (pbm.width + 7) / 8, rowBytes = BitmapStride(pbm.width);
  for (int y = 0; y < pbm.height; ++y) {
    Bytes inverted(pbm.rows.begin() + y * pbmStride, pbm.rows.begin() + (y + 1) * pbmStride);
    for (auto& b : inverted) b = static_cast<unsigned char>(~b);
    EXPECT_EQ(Expected(inverted, pbm.width, false),
              Bytes(bits.begin() + y * rowBytes, bits.begin() + (y + 1) * rowBytes))
        << "row " << y;
  }

  // Out: GetDIBits rows in a BMP file that netpbm reads back as the PBM.
  MonoInfo out(pbm.width, pbm.height, kBlack, kBlack);
  const int stride = DibStride(pbm.width, 1);
  Bytes dib(static_cast<size_t>(stride) * pbm.height);
  ASSERT_EQ(GetDIBits(dc_, bitmap, 0, pbm.height, dib.data(), out.Info(), DIB_RGB_COLORS),
            pbm.height);
  const DWORD fileSize = 14 + sizeof out + static_cast<DWORD>(dib.size());
  const DWORD dataOffset = 14 + sizeof out;
  Bytes file{'B', 'M'};
  auto put32 = [&](DWORD v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  put32(fileSize);
  put32(0);
  put32(dataOffset);
  const auto* outBytes = reinterpret_cast<const unsigned char*>(&out);
  file.insert(file.end(), outBytes, outBytes + sizeof out);
  file.insert(file.end(), dib.begin(), dib.end());
  std::ofstream(outPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  ASSERT_TRUE(RunCommand("bmptopnm '" + outPath + "' > '" + backPath + "' 2>/dev/null"));
  Pbm back;
  ASSERT_TRUE(ParsePbm(ReadFile(backPath), back));
  EXPECT_EQ(back.width, pbm.width);
  EXPECT_EQ(back.height, pbm.height);
  EXPECT_EQ(back.rows, pbm.rows);
  EXPECT_TRUE(DeleteObject(bitmap));
  for (const std::string& p : {pbmPath, bmpPath, outPath, backPath}) std::remove(p.c_str());
  rmdir(folder.c_str());
}

}  // namespace
