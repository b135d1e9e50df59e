// Raw T.4 files: one page of coded data with no header; the user states its
// width, height, start offset and bit order.
#pragma once

#include <cstdint>

#include "viewer/decode/fax_document.h"

constexpr WORD kRawDefaultHeight = 1000;

// The raw file parameters: one set for the program, kept between files.
struct RawT4Parameters {
  // Width and height as last stated.
  BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), 0, 0, 1, 1, BI_RGB, 0, 0, 0, 2, 2};
  RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};  // black, white
  LONG offset = 0;                 // where decoding starts; 0 after every load attempt
  WORD fillOrder = 1;              // 1: most significant bit of each byte first; 2: reversed
  char byteOrder[2] = {'I', 'I'};  // "II" or "MM"; recorded only
};
static_assert(sizeof(RawT4Parameters::header) + sizeof(RawT4Parameters::colours) ==
              kBitmapInfoBytes);

// What the dimensions dialog states for the next raw file.
struct RawT4Dimensions {
  WORD width = 0;
  WORD height = 0;  // 0: kRawDefaultHeight
  LONG offset = 0;
  WORD fillOrder = 1;
  bool reverseByte = false;
};

// Stores the stated dimensions into the raw file parameters, as OK in the
// dimensions dialog does.
void StoreRawT4Dimensions(const RawT4Dimensions& dimensions);

// Decodes the raw file `path` with the current raw file parameters into the
// document's page bitmap, one row per line (line 0 on top); rows that no
// line reached are white. `displayDC` is the context the page is made for
// (0: the screen). The new page bitmap, or 0 after its message.
HBITMAP DecodeRawT4Page(LPCSTR path, int16_t kind, HDC displayDC);

// StoreRawT4Dimensions, then DecodeRawT4Page.
HBITMAP LoadRawT4Page(LPCSTR path, int16_t kind, const RawT4Dimensions& dimensions, HDC displayDC);

// Asks for the dimensions of the raw file `path` in the dialog ASKDIMSDLG
// (owned by the active window) and decodes it as DecodeRawT4Page does. The
// new page bitmap, or 0 after Cancel or a failure's message.
HBITMAP LoadRawT4File(LPCSTR path, int16_t kind);
