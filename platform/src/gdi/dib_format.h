// How a device-independent bitmap lays out its rows and colours: the
// header checked and turned into a layout, the colour table read, and one
// pixel of a row read as a colour.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "win16/gdi.h"

namespace orvanta::detail {

struct DibLayout {
  int width = 0;
  int height = 0;  // rows of the DIB
  bool topDown = false;
  int bitCount = 0;
  size_t stride = 0;   // bytes of a DWORD-aligned row
  int colorCount = 0;  // entries of the colour table; 0 above 8 bits a pixel
};

struct Rgb {
  BYTE red = 0;
  BYTE green = 0;
  BYTE blue = 0;
};

// The colour of each index of a DIB of 8 bits a pixel or fewer.
using DibColourTable = std::array<Rgb, 256>;

bool IsDibBitCount(int bitCount);
bool IsDibUsage(UINT usage);
size_t DibStride(int64_t width, int bitCount);

// Header sizes accepted: the info header up to the largest later one.
bool IsDibHeaderSize(DWORD size);

// The layout of an uncompressed DIB, nothing for a header that is not one.
std::optional<DibLayout> LayoutOf(const BITMAPINFOHEADER& header);

// The table after the header: RGBQUADs, or with DIB_PAL_COLORS indices of
// the default palette.
DibColourTable ColoursOf(const BITMAPINFO& info, const DibLayout& layout, UINT usage);

// One entry of that table; black beyond its end.
Rgb DibColour(const BITMAPINFO& info, const DibLayout& layout, UINT usage, int index);

// Pixel x of a DIB row.
Rgb DibPixel(const uint8_t* row, int x, int bitCount, const DibColourTable& table);

// Writes the table GDI gives a DIB made from a bitmap: black at 0, white at
// 1, every other entry black.
void WriteBlackWhiteTable(BITMAPINFO& info, const DibLayout& layout, UINT usage);

// The colours a 4- or 8-bit DIB read from a colour bitmap is given: the 16
// VGA colours, then (8 bits) a 6x6x6 colour cube and a 24-step grey ramp.
// Pixels take the nearest of them.
class DevicePalette {
 public:
  explicit DevicePalette(int bitCount);
  int Size() const { return size_; }
  const Rgb& operator[](int index) const { return colours_[static_cast<size_t>(index)]; }
  BYTE NearestIndex(const Rgb& colour);
  void WriteTable(BITMAPINFO& info, const DibLayout& layout) const;

 private:
  DibColourTable colours_{};
  int size_ = 0;
  Rgb lastColour_{};
  BYTE lastIndex_ = 0;
  bool haveLast_ = false;
};

}  // namespace orvanta::detail
