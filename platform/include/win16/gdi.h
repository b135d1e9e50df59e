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

// Pens and brushes: the description GetObject gives of them.
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; 0 draws one pixel wide
  COLORREF lopnColor;
};
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  int lbHatch;
};
using LPLOGPEN = LOGPEN*;
using LPLOGBRUSH = LOGBRUSH*;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// GetStockObject indices.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

WIN16_API HDC CreateCompatibleDC(HDC dc);  // 0: compatible with the screen
WIN16_API BOOL DeleteDC(HDC dc);
WIN16_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
WIN16_API BOOL DeleteObject(HGDIOBJ object);
WIN16_API int GetObject(HGDIOBJ object, int size, void FAR* buffer);
WIN16_API int GetObjectType(HGDIOBJ object);  // 0 for an invalid handle
// Stock objects are shared, never deleted; 0 for an index without one.
WIN16_API HGDIOBJ GetStockObject(int index);
WIN16_API HPEN CreatePen(int style, int width, COLORREF colour);
WIN16_API HBRUSH CreateSolidBrush(COLORREF colour);

WIN16_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                               const void FAR* bits);
WIN16_API HBITMAP CreateBitmapIndirect(const BITMAP FAR* description);
WIN16_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
WIN16_API HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER FAR* header, DWORD init,
                                 const void FAR* bits, const BITMAPINFO FAR* info, UINT usage);
WIN16_API int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanCount,
                        const void FAR* bits, const BITMAPINFO FAR* info, UINT usage);
WIN16_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanCount, void FAR* bits,
                        BITMAPINFO FAR* info, UINT usage);
WIN16_API LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void FAR* bits);
WIN16_API LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void FAR* bits);

// Fonts and text. A font is described by a LOGFONT of 50 bytes with 16-bit
// fields, as programs store it in files; text is Windows-1252 bytes.
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
  int16_t lfHeight;  // > 0: cell height, < 0: character (em) height, 0: default
  int16_t lfWidth;   // 0: the face's own average width
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 50);
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
  int16_t tmHeight;
  int16_t tmAscent;
  int16_t tmDescent;
  int16_t tmInternalLeading;
  int16_t tmExternalLeading;
  int16_t tmAveCharWidth;
  int16_t tmMaxCharWidth;
  int16_t tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int16_t tmOverhang;
  int16_t tmDigitizedAspectX;
  int16_t tmDigitizedAspectY;
};
static_assert(sizeof(TEXTMETRIC) == 32);
using LPTEXTMETRIC = TEXTMETRIC*;

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// tmPitchAndFamily bits: TMPF_FIXED_PITCH set means a VARIABLE pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// Stock fonts (GetStockObject).
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;

constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
constexpr int TRUETYPE_FONTTYPE = 0x0004;

using FONTENUMPROC = int(CALLBACK*)(const LOGFONT FAR* font, const TEXTMETRIC FAR* metrics,
                                    int fontType, LPARAM data);

// Text alignment (SetTextAlign).
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

WIN16_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                           BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                           BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                           LPCSTR faceName);
WIN16_API HFONT CreateFontIndirect(const LOGFONT FAR* font);
WIN16_API BOOL GetTextMetrics(HDC dc, TEXTMETRIC FAR* metrics);
// Widths in logical units of the codes first..last (at most 255).
WIN16_API BOOL GetCharWidth(HDC dc, UINT first, UINT last, LPINT widths);
// Width (low word) and height (high word) of a text line; 0 on failure.
WIN16_API DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
WIN16_API BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size);
WIN16_API BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
// Copies the selected font's face name (at most size - 1 bytes and a 0).
WIN16_API int GetTextFace(HDC dc, int size, LPSTR faceName);
WIN16_API UINT SetTextAlign(HDC dc, UINT flags);  // the previous flags
WIN16_API UINT GetTextAlign(HDC dc);
// Calls `callback` for each family (face 0) or each size of one family;
// stops when it returns 0. Result: the last callback result.
WIN16_API int EnumFonts(HDC dc, LPCSTR faceName, FONTENUMPROC callback, LPARAM data);

// Device capabilities (GetDeviceCaps).
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;

constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_RASCAMERA = 3;
constexpr int DT_CHARSTREAM = 4;
constexpr int DT_METAFILE = 5;
constexpr int DT_DISPFILE = 6;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_GDI20_OUTPUT = 0x0010;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BIGFONT = 0x0400;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_FLOODFILL = 0x1000;
constexpr int RC_STRETCHDIB = 0x2000;

constexpr int CP_RECTANGLE = 1;

WIN16_API int GetDeviceCaps(HDC dc, int index);

// ---- Raster operations, stretching, mapping, clipping and drawing ----------

// Ternary raster operations: bits 16-23 hold the result for each pattern,
// source and destination pixel combination, bit ((P << 2) | (S << 1) | D).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

WIN16_API BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                      int sourceY, DWORD rop);
WIN16_API BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source,
                          int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
WIN16_API BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// How StretchBlt merges the rows and columns it drops when shrinking.
constexpr int BLACKONWHITE = 1;  // AND: black (0) wins
constexpr int WHITEONBLACK = 2;  // OR: white (1) wins
constexpr int COLORONCOLOR = 3;  // the first of the merged pixels
constexpr int HALFTONE = 4;      // as COLORONCOLOR
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
WIN16_API int SetStretchBltMode(HDC dc, int mode);  // the previous mode; 0 on error
WIN16_API int GetStretchBltMode(HDC dc);

// Binary raster operations of pens and shapes.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
WIN16_API int SetROP2(HDC dc, int mode);  // the previous mode; 0 on error
WIN16_API int GetROP2(HDC dc);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
WIN16_API int SetBkMode(HDC dc, int mode);  // the previous mode; 0 on error
WIN16_API int GetBkMode(HDC dc);
WIN16_API COLORREF SetBkColor(HDC dc, COLORREF colour);  // the previous colour
WIN16_API COLORREF GetBkColor(HDC dc);
WIN16_API COLORREF SetTextColor(HDC dc, COLORREF colour);
WIN16_API COLORREF GetTextColor(HDC dc);
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Saved drawing states: SaveDC gives the new depth (0 on error); RestoreDC
// takes a depth, or a negative count of states back from the latest.
WIN16_API int SaveDC(HDC dc);
WIN16_API BOOL RestoreDC(HDC dc, int saved);

// Mapping modes. The Set/Get ...Org/Ext forms give the old x and y (cx, cy)
// as LOWORD and HIWORD of the result; the ...Ex forms store them.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
WIN16_API int SetMapMode(HDC dc, int mode);  // the previous mode; 0 on error
WIN16_API int GetMapMode(HDC dc);
WIN16_API DWORD SetWindowOrg(HDC dc, int x, int y);
WIN16_API DWORD SetWindowExt(HDC dc, int x, int y);
WIN16_API DWORD SetViewportOrg(HDC dc, int x, int y);
WIN16_API DWORD SetViewportExt(HDC dc, int x, int y);
WIN16_API DWORD GetWindowOrg(HDC dc);
WIN16_API DWORD GetWindowExt(HDC dc);
WIN16_API DWORD GetViewportOrg(HDC dc);
WIN16_API DWORD GetViewportExt(HDC dc);
WIN16_API BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT FAR* previous);
WIN16_API BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE FAR* previous);
WIN16_API BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT FAR* previous);
WIN16_API BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE FAR* previous);
WIN16_API BOOL GetWindowOrgEx(HDC dc, POINT FAR* origin);
WIN16_API BOOL GetWindowExtEx(HDC dc, SIZE FAR* extent);
WIN16_API BOOL GetViewportOrgEx(HDC dc, POINT FAR* origin);
WIN16_API BOOL GetViewportExtEx(HDC dc, SIZE FAR* extent);
WIN16_API BOOL LPtoDP(HDC dc, POINT FAR* points, int count);
WIN16_API BOOL DPtoLP(HDC dc, POINT FAR* points, int count);

// Regions and clipping. Region functions give the region's kind: ERROR,
// NULLREGION, SIMPLEREGION or COMPLEXREGION (win16/types.h).
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
WIN16_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
WIN16_API HRGN CreateRectRgnIndirect(const RECT FAR* rect);
WIN16_API void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
WIN16_API int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode);
WIN16_API int GetRgnBox(HRGN region, RECT FAR* box);
WIN16_API int OffsetRgn(HRGN region, int dx, int dy);
WIN16_API BOOL PtInRegion(HRGN region, int x, int y);
WIN16_API BOOL RectInRegion(HRGN region, const RECT FAR* rect);
WIN16_API BOOL EqualRgn(HRGN first, HRGN second);
// The DC keeps its own copy of the region (device coordinates); 0 removes it.
WIN16_API int SelectClipRgn(HDC dc, HRGN region);
WIN16_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
WIN16_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
WIN16_API int GetClipBox(HDC dc, RECT FAR* box);  // logical coordinates

// Lines and shapes with the DC's pen, brush and binary raster operation.
WIN16_API DWORD MoveTo(HDC dc, int x, int y);  // the old position
WIN16_API BOOL MoveToEx(HDC dc, int x, int y, POINT FAR* previous);
WIN16_API DWORD GetCurrentPosition(HDC dc);
WIN16_API BOOL LineTo(HDC dc, int x, int y);  // the end point itself is not drawn
WIN16_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// A pixel's colour (monochrome: black or white); CLR_INVALID outside the
// clip. SetPixel gives the colour the pixel took.
WIN16_API COLORREF GetPixel(HDC dc, int x, int y);
WIN16_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
