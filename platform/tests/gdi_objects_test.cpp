// Memory DCs and bitmaps as GDI objects: creation limits, selection rules,
// deletion, descriptions, refused handles and injected failures.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

using orvanta::testing::Fault;
using orvanta::testing::LiveGdiObjects;

class GdiObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ClearFaults();
    live_ = LiveGdiObjects();
  }
  void TearDown() override {
    orvanta::testing::ClearFaults();
    EXPECT_EQ(LiveGdiObjects(), live_) << "GDI objects leaked";
  }
  int live_ = 0;
};

BITMAP Describe(HBITMAP bitmap) {
  BITMAP description;
  std::memset(&description, 0x5A, sizeof description);
  EXPECT_EQ(GetObject(bitmap, sizeof description, &description), static_cast<int>(sizeof(BITMAP)));
  return description;
}

TEST_F(GdiObjects, BitmapDescriptionHasWordAlignedRows) {
  struct Case {
    int width, height, bitsPerPixel, widthBytes;
  };
  for (const Case& c :
       {Case{1, 1, 1, 2}, Case{15, 3, 1, 2}, Case{16, 2, 1, 2}, Case{17, 2, 1, 4},
        Case{1728, 4, 1, 216}, Case{1731, 1, 1, 218}, Case{32767, 1, 1, 4096}, Case{3, 1, 4, 2},
        Case{5, 1, 8, 6}, Case{3, 2, 24, 10}, Case{1, 1, 32, 4}}) {
    const HBITMAP bitmap = CreateBitmap(c.width, c.height, 1, c.bitsPerPixel, nullptr);
    ASSERT_NE(bitmap, 0) << c.width << "x" << c.height;
    const BITMAP d = Describe(bitmap);
    EXPECT_EQ(d.bmType, 0);
    EXPECT_EQ(d.bmWidth, c.width);
    EXPECT_EQ(d.bmHeight, c.height);
    EXPECT_EQ(d.bmWidthBytes, c.widthBytes) << c.width << " at " << c.bitsPerPixel;
    EXPECT_EQ(d.bmPlanes, 1);
    EXPECT_EQ(d.bmBitsPixel, c.bitsPerPixel);
    EXPECT_EQ(d.bmBits, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(GdiObjects, AbsurdBitmapsAreRefused) {
  struct Case {
    int width, height;
    UINT planes, bitsPerPixel;
  };
  for (const Case& c : {Case{0, 1, 1, 1}, Case{1, 0, 1, 1}, Case{-5, 4, 1, 1}, Case{4, -5, 1, 1},
                        Case{32768, 1, 1, 1}, Case{1, 32768, 1, 1}, Case{8, 8, 0, 1},
                        Case{8, 8, 2, 1}, Case{8, 8, 1, 0}, Case{8, 8, 1, 3}, Case{8, 8, 1, 64},
                        Case{32767, 32767, 1, 8}, Case{20000, 20000, 1, 24}}) {
    EXPECT_EQ(CreateBitmap(c.width, c.height, c.planes, c.bitsPerPixel, nullptr), 0)
        << c.width << "x" << c.height << " " << c.planes << "x" << c.bitsPerPixel;
    const BITMAP description{0,
                             c.width,
                             c.height,
                             2,
                             static_cast<BYTE>(c.planes),
                             static_cast<BYTE>(c.bitsPerPixel),
                             nullptr};
    EXPECT_EQ(CreateBitmapIndirect(&description), 0);
  }
  EXPECT_EQ(CreateBitmapIndirect(nullptr), 0);
  const HDC dc = CreateCompatibleDC(0);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 10), 0);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 10, 40000), 0);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiObjects, GetObjectFillsNoMoreThanAsked) {
  const HBITMAP bitmap = CreateBitmap(20, 3, 1, 1, nullptr);
  unsigned char buffer[sizeof(BITMAP) + 8];
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_EQ(GetObject(bitmap, 8, buffer), 8);
  int fields[2];
  std::memcpy(fields, buffer, sizeof fields);
  EXPECT_EQ(fields[0], 0);   // bmType
  EXPECT_EQ(fields[1], 20);  // bmWidth
  for (size_t i = 8; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
  EXPECT_EQ(GetObject(bitmap, 0, buffer), 0);
  EXPECT_EQ(GetObject(bitmap, -1, buffer), 0);
  EXPECT_EQ(GetObject(bitmap, 100, nullptr), static_cast<int>(sizeof(BITMAP)));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiObjects, InitialBitsUseWordAlignedRowsAndLoseTheirPadding) {
  // 10 pixels: two bytes a row; the 6 bits after the width are padding.
  const unsigned char bits[] = {0xA5, 0xFF, 0x3C, 0xC1};
  const HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, bits);
  unsigned char rows[4];
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof rows, rows), 4);
  const unsigned char expected[] = {0xA5, 0xC0, 0x3C, 0xC0};
  EXPECT_EQ(std::memcmp(rows, expected, sizeof rows), 0);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiObjects, IndirectBitsAreReadRowsWidthBytesApart) {
  unsigned char given[] = {0xA5, 0xFF, 0x11, 0x22, 0x3C, 0xC1, 0x33, 0x44};
  BITMAP description{0, 10, 2, 4, 1, 1, given};
  const HBITMAP bitmap = CreateBitmapIndirect(&description);
  ASSERT_NE(bitmap, 0);
  unsigned char rows[4];
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof rows, rows), 4);
  const unsigned char expected[] = {0xA5, 0xC0, 0x3C, 0xC0};
  EXPECT_EQ(std::memcmp(rows, expected, sizeof rows), 0);
  EXPECT_TRUE(DeleteObject(bitmap));
  description.bmWidthBytes = 1;
  EXPECT_EQ(CreateBitmapIndirect(&description), 0) << "rows shorter than the width";
}

TEST_F(GdiObjects, BitmapBitsCopyAtMostTheBytesGiven) {
  const HBITMAP bitmap = CreateBitmap(24, 2, 1, 1, nullptr);  // rows of 4 bytes, 8 padding bits
  const unsigned char in[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(SetBitmapBits(bitmap, 5, in), 5);
  unsigned char out[12];
  std::memset(out, 0x77, sizeof out);
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof out, out), 8);
  const unsigned char afterPartial[] = {1, 2, 3, 0, 5, 0, 0, 0, 0x77, 0x77};
  EXPECT_EQ(std::memcmp(out, afterPartial, sizeof afterPartial), 0);
  EXPECT_EQ(SetBitmapBits(bitmap, sizeof in, in), 8);
  std::memset(out, 0x77, sizeof out);
  EXPECT_EQ(GetBitmapBits(bitmap, 3, out), 3);
  EXPECT_EQ(out[3], 0x77);
  EXPECT_EQ(GetBitmapBits(bitmap, 0, out), 0);
  EXPECT_EQ(GetBitmapBits(bitmap, -4, out), 0);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiObjects, NewMemoryDcHoldsTheStockMonochromeBitmap) {
  const HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  EXPECT_EQ(LiveGdiObjects(), live_ + 1);
  const HBITMAP mine = CreateBitmap(8, 8, 1, 1, nullptr);
  const HBITMAP stock = SelectObject(dc, mine);
  ASSERT_NE(stock, 0);
  const BITMAP d = Describe(stock);
  EXPECT_EQ(d.bmWidth, 1);
  EXPECT_EQ(d.bmHeight, 1);
  EXPECT_EQ(d.bmBitsPixel, 1);
  EXPECT_FALSE(DeleteObject(stock)) << "stock objects stay";
  EXPECT_EQ(SelectObject(dc, mine), mine) << "selecting again gives the bitmap itself";
  EXPECT_EQ(SelectObject(dc, stock), mine);

  // Every memory DC starts with the same stock bitmap, shared.
  const HDC other = CreateCompatibleDC(dc);
  ASSERT_NE(other, 0);
  EXPECT_EQ(SelectObject(other, mine), stock);
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(mine));
}

TEST_F(GdiObjects, ABitmapIsInOneDcAtATime) {
  const HDC first = CreateCompatibleDC(0);
  const HDC second = CreateCompatibleDC(0);
  const HBITMAP shared = CreateBitmap(4, 4, 1, 1, nullptr);
  const HBITMAP stock = SelectObject(first, shared);
  ASSERT_NE(stock, 0);
  EXPECT_EQ(SelectObject(second, shared), 0);
  EXPECT_FALSE(DeleteObject(shared)) << "selected bitmaps are not deleted";
  EXPECT_EQ(SelectObject(first, stock), shared);
  EXPECT_EQ(SelectObject(second, shared), stock);

  // Deleting the DC releases what it held, without deleting it.
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_EQ(GetObjectType(shared), OBJ_BITMAP);
  EXPECT_EQ(SelectObject(first, shared), stock);
  EXPECT_EQ(SelectObject(first, stock), shared);
  EXPECT_TRUE(DeleteObject(shared));
  EXPECT_FALSE(DeleteObject(shared)) << "twice";
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_FALSE(DeleteDC(first)) << "twice";
}

TEST_F(GdiObjects, HandlesOfOtherKindsAndStaleHandlesAreRefused) {
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
  const HINSTANCE module = RegisterModule("GDITEST", nullptr);
  const HCURSOR cursor = LoadCursor(0, IDC_ARROW);
  ASSERT_NE(module, 0);
  ASSERT_NE(cursor, 0);

  for (HANDLE foreign : {module, static_cast<HANDLE>(cursor), static_cast<HANDLE>(0)}) {
    EXPECT_EQ(SelectObject(dc, foreign), 0) << foreign;
    EXPECT_EQ(SelectObject(foreign, bitmap), 0) << foreign;
    EXPECT_FALSE(DeleteObject(foreign)) << foreign;
    EXPECT_FALSE(DeleteDC(foreign)) << foreign;
    EXPECT_EQ(GetObjectType(foreign), 0) << foreign;
    BITMAP d;
    EXPECT_EQ(GetObject(foreign, sizeof d, &d), 0) << foreign;
    EXPECT_EQ(CreateCompatibleDC(foreign == 0 ? 0xFFFF : foreign), 0) << foreign;
    EXPECT_EQ(CreateCompatibleBitmap(foreign, 4, 4), 0) << foreign;
  }
  EXPECT_EQ(SelectObject(dc, dc), 0) << "a DC is not selectable";
  EXPECT_EQ(SelectObject(bitmap, dc), 0);
  EXPECT_FALSE(DeleteObject(dc)) << "DCs go with DeleteDC";
  EXPECT_FALSE(DeleteDC(bitmap));

  const HDC staleDc = dc;
  const HBITMAP staleBitmap = bitmap;
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
  const HDC live = CreateCompatibleDC(0);
  const HBITMAP spare = CreateBitmap(1, 1, 1, 1, nullptr);
  EXPECT_EQ(SelectObject(live, staleBitmap), 0);
  EXPECT_EQ(SelectObject(staleDc, spare), 0);
  EXPECT_EQ(GetObjectType(staleDc), 0);
  EXPECT_EQ(GetObjectType(staleBitmap), 0);
  unsigned char bits[2];
  EXPECT_EQ(GetBitmapBits(staleBitmap, 2, bits), 0);
  EXPECT_EQ(SetBitmapBits(staleBitmap, 2, bits), 0);
  EXPECT_TRUE(DeleteDC(live));
  EXPECT_TRUE(DeleteObject(spare));
  UnregisterModule(module);
}

TEST_F(GdiObjects, CompatibleBitmapsFollowTheMemoryDc) {
  const HDC dc = CreateCompatibleDC(0);
  const HBITMAP mono = CreateCompatibleBitmap(dc, 100, 7);
  ASSERT_NE(mono, 0);
  BITMAP d = Describe(mono);
  EXPECT_EQ(d.bmWidth, 100);
  EXPECT_EQ(d.bmHeight, 7);
  EXPECT_EQ(d.bmBitsPixel, 1);
  EXPECT_EQ(d.bmPlanes, 1);

  const HBITMAP deep = CreateBitmap(2, 2, 1, 8, nullptr);
  const HBITMAP stock = SelectObject(dc, deep);
  const HBITMAP alike = CreateCompatibleBitmap(dc, 3, 3);
  EXPECT_EQ(Describe(alike).bmBitsPixel, 8);
  SelectObject(dc, stock);
  for (HBITMAP b : {mono, deep, alike}) EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiObjects, TheScreenDcMakesColourBitmapsAndItsMemoryDcsMonochromeOnes) {
  const HDC screen = GetDC(0);
  ASSERT_NE(screen, 0);
  EXPECT_EQ(GetObjectType(screen), OBJ_DC);
  EXPECT_EQ(LiveGdiObjects(), live_ + 1) << "a DC got is a live object until released";

  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 40, -3, 1, 1, BI_RGB, 0, 0, 0, 2, 2};
  const HBITMAP colour = CreateCompatibleBitmap(screen, 5, 4);
  const HBITMAP colourDib = CreateDIBitmap(screen, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  const HDC memory = CreateCompatibleDC(screen);
  ASSERT_NE(memory, 0);
  const HBITMAP mono = CreateCompatibleBitmap(memory, 5, 4);
  const HBITMAP monoDib = CreateDIBitmap(memory, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  struct Case {
    HBITMAP bitmap;
    int width, height, bitsPerPixel, widthBytes;
  };
  for (const Case& c : {Case{colour, 5, 4, 24, 16}, Case{colourDib, 40, 3, 24, 120},
                        Case{mono, 5, 4, 1, 2}, Case{monoDib, 40, 3, 1, 6}}) {
    ASSERT_NE(c.bitmap, 0);
    const BITMAP d = Describe(c.bitmap);
    EXPECT_EQ(d.bmWidth, c.width);
    EXPECT_EQ(d.bmHeight, c.height);
    EXPECT_EQ(d.bmPlanes, 1);
    EXPECT_EQ(d.bmBitsPixel, c.bitsPerPixel);
    EXPECT_EQ(d.bmWidthBytes, c.widthBytes);
  }
  EXPECT_EQ(SelectObject(screen, mono), 0) << "only memory DCs hold bitmaps";
  const HBITMAP stock = SelectObject(memory, colour);
  EXPECT_NE(stock, 0) << "a colour bitmap goes into a memory DC";
  const HBITMAP alike = CreateCompatibleBitmap(memory, 2, 2);
  EXPECT_EQ(Describe(alike).bmBitsPixel, 24);
  EXPECT_EQ(SelectObject(memory, stock), colour);

  EXPECT_FALSE(DeleteDC(screen)) << "a DC got is released, not deleted";
  EXPECT_EQ(ReleaseDC(0, memory), 0) << "a memory DC is deleted, not released";
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(ReleaseDC(0, screen), 0) << "twice";
  EXPECT_EQ(GetDC(0x1234), 0) << "no such window";
  EXPECT_TRUE(DeleteDC(memory));
  for (HBITMAP b : {colour, colourDib, mono, monoDib, alike}) EXPECT_TRUE(DeleteObject(b));
}

TEST_F(GdiObjects, StockPensAndBrushes) {
  struct Case {
    int index;
    int type;
    UINT style;
    COLORREF colour;
  };
  for (const Case& c : {Case{WHITE_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(255, 255, 255)},
                        Case{LTGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(192, 192, 192)},
                        Case{GRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(128, 128, 128)},
                        Case{DKGRAY_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(64, 64, 64)},
                        Case{BLACK_BRUSH, OBJ_BRUSH, BS_SOLID, RGB(0, 0, 0)},
                        Case{NULL_BRUSH, OBJ_BRUSH, BS_NULL, RGB(0, 0, 0)},
                        Case{WHITE_PEN, OBJ_PEN, PS_SOLID, RGB(255, 255, 255)},
                        Case{BLACK_PEN, OBJ_PEN, PS_SOLID, RGB(0, 0, 0)},
                        Case{NULL_PEN, OBJ_PEN, PS_NULL, RGB(0, 0, 0)}}) {
    const HGDIOBJ object = GetStockObject(c.index);
    ASSERT_NE(object, 0) << c.index;
    EXPECT_EQ(GetStockObject(c.index), object) << "one object for the session";
    EXPECT_EQ(GetObjectType(object), c.type);
    EXPECT_FALSE(DeleteObject(object));
    if (c.type == OBJ_PEN) {
      LOGPEN pen{};
      EXPECT_EQ(GetObject(object, sizeof pen, &pen), static_cast<int>(sizeof pen));
      EXPECT_EQ(pen.lopnStyle, c.style);
      EXPECT_EQ(pen.lopnColor, c.colour);
    } else {
      LOGBRUSH brush{};
      EXPECT_EQ(GetObject(object, sizeof brush, &brush), static_cast<int>(sizeof brush));
      EXPECT_EQ(brush.lbStyle, c.style);
      EXPECT_EQ(brush.lbColor, c.colour);
    }
  }
  for (int missing : {-1, 9, 100}) EXPECT_EQ(GetStockObject(missing), 0) << missing;
}

TEST_F(GdiObjects, ADcStartsWithTheBlackPenAndTheWhiteBrush) {
  const HDC dc = CreateCompatibleDC(0);
  const HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  ASSERT_NE(red, 0);
  ASSERT_NE(blue, 0);
  EXPECT_EQ(LiveGdiObjects(), live_ + 3);
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, blue), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(red)) << "selected";
  EXPECT_FALSE(DeleteObject(blue)) << "selected";
  LOGPEN pen{};
  EXPECT_EQ(GetObject(red, sizeof pen, &pen), static_cast<int>(sizeof pen));
  EXPECT_EQ(pen.lopnWidth.x, 2);
  EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), red);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), blue);
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
  EXPECT_EQ(CreatePen(42, 1, 0), 0) << "no such style";
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiObjects, InjectedFailures) {
  orvanta::testing::InjectFault(Fault::CreateDC, 1, 2);
  const HDC first = CreateCompatibleDC(0);
  EXPECT_NE(first, 0);
  EXPECT_EQ(CreateCompatibleDC(0), 0);
  EXPECT_EQ(CreateCompatibleDC(first), 0);
  const HDC after = CreateCompatibleDC(0);
  EXPECT_NE(after, 0);

  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 16, 16, 1, 1, BI_RGB, 0, 0, 0, 2, 2};
  BITMAP description{0, 8, 8, 2, 1, 1, nullptr};
  orvanta::testing::InjectFault(Fault::CreateBitmap, 0, 4);
  EXPECT_EQ(CreateBitmap(8, 8, 1, 1, nullptr), 0);
  EXPECT_EQ(CreateBitmapIndirect(&description), 0);
  EXPECT_EQ(CreateCompatibleBitmap(first, 8, 8), 0);
  EXPECT_EQ(CreateDIBitmap(first, &header, 0, nullptr, nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(LiveGdiObjects(), live_ + 2);
  const HBITMAP fine = CreateDIBitmap(first, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
  EXPECT_NE(fine, 0);
  EXPECT_TRUE(DeleteObject(fine));
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(after));
}

}  // namespace
