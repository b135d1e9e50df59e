// GDI: device contexts and bitmaps. Monochrome bitmaps hold 1 for a set
// pixel; rows are addressed top first, bit 7 of a byte is the leftmost
// pixel. Device-independent bitmaps count their scan lines from the bottom.
#pragma once

#include "win16/types.h"

struct BITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  int bmWidthBytes;  // bytes of a row as GetBitmapBits gives them (even)
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void FAR* bmBits;
};
using LPBITMAP = BITMAP*;

#pragma pack(push, 2)
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

constexpr DWORD BI_RGB = 0;
constexpr DWORD CBM_INIT = 0x0004;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

constexpr int OBJ_PEN = 1;
constexpr int OBJ_BRUSH = 2;
constexpr int OBJ_DC = 3;
constexpr int OBJ_FONT = 6;
constexpr int OBJ_BITMAP = 7;
constexpr int OBJ_REGION = 8;
constexpr int OBJ_MEMDC = 10;

WIN16_API HDC CreateCompatibleDC(HDC dc);  // 0: compatible with the screen
WIN16_API BOOL DeleteDC(HDC dc);
WIN16_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
WIN16_API BOOL DeleteObject(HGDIOBJ object);
WIN16_API int GetObject(HGDIOBJ object, int size, void FAR* buffer);
WIN16_API int GetObjectType(HGDIOBJ object);  // 0 for an invalid handle

WIN16_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                               const void FAR* bits);
WIN16_API HBITMAP CreateBitmapIndirect(const BITMAP FAR* description);
WIN16_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
WIN16_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER FAR* header, DWORD init,
                                 const void FAR* bits, const BITMAPINFO FAR* info, UINT usage);
WIN16_API int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanCount,
                        const void FAR* bits, const BITMAPINFO FAR* info, UINT usage);
WIN16_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanCount,
                        void FAR* bits, BITMAPINFO FAR* info, UINT usage);
WIN16_API LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void FAR* bits);
WIN16_API LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void FAR* bits);
