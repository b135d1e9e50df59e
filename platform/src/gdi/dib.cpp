// Device-independent bitmap transfers: SetDIBits, GetDIBits and
// CreateDIBitmap, between DIB rows (DWORD-aligned, counted from the bottom
// unless the height is negative) and monochrome or 24-bit bitmaps.
#include <cstdint>
#include <cstring>
#include <optional>

#include "gdi/bitmap.h"
#include "gdi/colours.h"
#include "gdi/dc.h"
#include "gdi/dib_format.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

namespace {

bool IsMonochromeBit(const Rgb& c) { return NearerWhite(c.red, c.green, c.blue); }

// The bitmap row of a DIB scan line: scan line 0 is the bitmap's bottom
// row, or its top row for a top-down DIB.
int BitmapRowOf(int scan, const DibLayout& layout, const Bitmap& bitmap) {
  return layout.topDown ? scan : bitmap.Height() - 1 - scan;
}

// Scan lines [first, end) of a transfer that lie in both the DIB and the
// bitmap; the rest are skipped.
struct ScanRange {
  int first;
  int end;
};
ScanRange ScansOf(UINT startScan, UINT scanCount, const DibLayout& layout, const Bitmap& bitmap) {
  const int limit = layout.height < bitmap.Height() ? layout.height : bitmap.Height();
  const int first = startScan;
  int end = first + static_cast<int>(scanCount);
  if (end > limit) end = limit;
  return {first, end < first ? first : end};
}

uint8_t LeadingMask(int pixels) { return static_cast<uint8_t>(0xFF << (8 - pixels)); }

bool CanTransfer(const Bitmap& bitmap) {
  return bitmap.IsMonochrome() || (bitmap.Planes() == 1 && bitmap.BitsPerPixel() == 24);
}

// ---- DIB rows into a bitmap -----------------------------------------------

// What a 1-bit row becomes in a monochrome bitmap, given what its two
// colours become.
enum class RowOp { Copy, Invert, Clear, Set };

RowOp RowOpOf(const Rgb& colour0, const Rgb& colour1) {
  const bool zero = IsMonochromeBit(colour0);
  const bool one = IsMonochromeBit(colour1);
  if (!zero) return one ? RowOp::Copy : RowOp::Clear;
  return one ? RowOp::Set : RowOp::Invert;
}

uint8_t Apply(RowOp op, uint8_t byte) {
  switch (op) {
    case RowOp::Copy: return byte;
    case RowOp::Invert: return static_cast<uint8_t>(~byte);
    case RowOp::Clear: return 0x00;
    case RowOp::Set: return 0xFF;
  }
  return byte;
}

// The first `pixels` pixels of the row; the pixels after them keep their
// bits. Whole bytes at a time: page loading writes every row through here.
void WriteOneBitRow(uint8_t* row, const uint8_t* source, int pixels, RowOp op) {
  const size_t whole = static_cast<size_t>(pixels / 8);
  const int rest = pixels % 8;
  switch (op) {
    case RowOp::Copy: std::memcpy(row, source, whole); break;
    case RowOp::Invert:
      for (size_t i = 0; i < whole; ++i) row[i] = static_cast<uint8_t>(~source[i]);
      break;
    case RowOp::Clear: std::memset(row, 0x00, whole); break;
    case RowOp::Set: std::memset(row, 0xFF, whole); break;
  }
  if (rest != 0) {
    const uint8_t mask = LeadingMask(rest);
    row[whole] = static_cast<uint8_t>((row[whole] & ~mask) | (Apply(op, source[whole]) & mask));
  }
}

// Pixel by pixel into a monochrome row, for DIBs of more than one bit a pixel.
void WriteDeepRowAsMonochrome(uint8_t* row, const uint8_t* source, int pixels, int bitCount,
                              const DibColourTable& colours) {
  for (int x = 0; x < pixels; ++x) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
    if (IsMonochromeBit(DibPixel(source, x, bitCount, colours)))
      row[x / 8] |= mask;
    else
      row[x / 8] &= static_cast<uint8_t>(~mask);
  }
}

// Pixel by pixel into a 24-bit row: blue, green, red.
void WriteRowAsColour(uint8_t* row, const uint8_t* source, int pixels, int bitCount,
                      const DibColourTable& colours) {
  for (int x = 0; x < pixels; ++x) {
    const Rgb c = DibPixel(source, x, bitCount, colours);
    uint8_t* pixel = row + static_cast<size_t>(x) * 3;
    pixel[0] = c.blue;
    pixel[1] = c.green;
    pixel[2] = c.red;
  }
}

// What a 1-bit row becomes: for RGB colours the two table entries are read
// here, since page loading asks for this once a row.
RowOp OneBitRowOp(const BITMAPINFO& info, const DibLayout& layout, UINT usage) {
  if (usage != DIB_RGB_COLORS)
    return RowOpOf(DibColour(info, layout, usage, 0), DibColour(info, layout, usage, 1));
  const auto* table = reinterpret_cast<const uint8_t*>(&info) + info.bmiHeader.biSize;
  // An RGBQUAD is blue, green, red, reserved; entries beyond the table are black.
  const auto entry = [&](int index) {
    const uint8_t* quad = table + sizeof(RGBQUAD) * static_cast<size_t>(index);
    return index < layout.colorCount ? Rgb{quad[2], quad[1], quad[0]} : Rgb{};
  };
  return RowOpOf(entry(0), entry(1));
}

// The 1-bit rows of a transfer into a monochrome bitmap.
int WriteOneBitRows(Bitmap& bitmap, const ScanRange& scans, const uint8_t* source,
                    const BITMAPINFO& info, const DibLayout& layout, UINT usage) {
  const int pixels = layout.width < bitmap.Width() ? layout.width : bitmap.Width();
  const RowOp op = OneBitRowOp(info, layout, usage);
  for (int s = scans.first; s < scans.end; ++s) {
    const uint8_t* line = source + static_cast<size_t>(s - scans.first) * layout.stride;
    WriteOneBitRow(bitmap.Row(BitmapRowOf(s, layout, bitmap)), line, pixels, op);
  }
  return scans.end - scans.first;
}

// Lines written, or nothing when the DIB cannot be read into this bitmap.
std::optional<int> WriteDibRows(Bitmap& bitmap, UINT startScan, UINT scanCount, const void* bits,
                                const BITMAPINFO* info, UINT usage) {
  if (bits == nullptr || info == nullptr || !IsDibUsage(usage)) return std::nullopt;
  const std::optional<DibLayout> layout = LayoutOf(info->bmiHeader);
  if (!layout || !CanTransfer(bitmap)) return std::nullopt;
  const int pixels = layout->width < bitmap.Width() ? layout->width : bitmap.Width();
  const ScanRange scans = ScansOf(startScan, scanCount, *layout, bitmap);
  const auto* source = static_cast<const uint8_t*>(bits);
  auto lineOf = [&](int s) {
    return source + static_cast<size_t>(s - scans.first) * layout->stride;
  };
  // Page loading writes one row a call: two colours are all it needs.
  if (bitmap.IsMonochrome() && layout->bitCount == 1)
    return WriteOneBitRows(bitmap, scans, source, *info, *layout, usage);
  const DibColourTable colours = ColoursOf(*info, *layout, usage);
  for (int s = scans.first; s < scans.end; ++s) {
    uint8_t* row = bitmap.Row(BitmapRowOf(s, *layout, bitmap));
    if (!bitmap.IsMonochrome())
      WriteRowAsColour(row, lineOf(s), pixels, layout->bitCount, colours);
    else
      WriteDeepRowAsMonochrome(row, lineOf(s), pixels, layout->bitCount, colours);
  }
  return scans.end - scans.first;
}

// ---- A bitmap into DIB rows -----------------------------------------------

// True when rows of this bitmap can be given at the DIB's depth.
bool CanRead(const Bitmap& bitmap, const DibLayout& layout, UINT usage) {
  if (bitmap.IsMonochrome() || layout.bitCount == 1 || layout.bitCount >= 16) return true;
  // 4 and 8 bits take the device palette's colours, given as RGB.
  return usage == DIB_RGB_COLORS;
}

// Writes a colour as a DIB pixel of 16 bits or more.
void PutDeepPixel(uint8_t* out, int x, int bitCount, const Rgb& c) {
  switch (bitCount) {
    case 16: {
      const unsigned v = ((c.red >> 3) << 10) | ((c.green >> 3) << 5) | (c.blue >> 3);
      out[2 * x] = static_cast<uint8_t>(v & 0xFF);
      out[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    }
    case 24:
    case 32: {
      uint8_t* pixel = out + static_cast<size_t>(x) * (bitCount / 8);
      pixel[0] = c.blue;
      pixel[1] = c.green;
      pixel[2] = c.red;
      break;
    }
    default: break;
  }
}

// A whole DIB row from the first `pixels` pixels of a monochrome bitmap
// row; every other bit and byte of the DIB row is 0.
void ReadMonochromeRow(const uint8_t* row, uint8_t* out, int pixels, const DibLayout& layout) {
  std::memset(out, 0, layout.stride);
  if (layout.bitCount == 1) {
    const size_t whole = static_cast<size_t>(pixels / 8);
    std::memcpy(out, row, whole);
    if (const int rest = pixels % 8; rest != 0) out[whole] = row[whole] & LeadingMask(rest);
    return;
  }
  for (int x = 0; x < pixels; ++x) {
    if ((row[x / 8] & (0x80 >> (x % 8))) == 0) continue;
    switch (layout.bitCount) {
      case 4: out[x / 2] |= x % 2 == 0 ? 0x10 : 0x01; break;
      case 8: out[x] = 1; break;
      default: PutDeepPixel(out, x, layout.bitCount, Rgb{0xFF, 0xFF, 0xFF}); break;
    }
  }
}

// The same from a 24-bit bitmap row, to a 1-bit DIB (black and white by
// brightness), a 4- or 8-bit one (the nearest colour of the device
// palette) or one of 16 bits or more.
void ReadColourRow(const uint8_t* row, uint8_t* out, int pixels, const DibLayout& layout,
                   DevicePalette& palette) {
  std::memset(out, 0, layout.stride);
  for (int x = 0; x < pixels; ++x) {
    const uint8_t* pixel = row + static_cast<size_t>(x) * 3;
    const Rgb c{pixel[2], pixel[1], pixel[0]};
    switch (layout.bitCount) {
      case 1:
        if (IsMonochromeBit(c)) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        break;
      case 4:
        out[x / 2] |= static_cast<uint8_t>(palette.NearestIndex(c) << (x % 2 == 0 ? 4 : 0));
        break;
      case 8: out[x] = palette.NearestIndex(c); break;
      default: PutDeepPixel(out, x, layout.bitCount, c); break;
    }
  }
}

// The bitmap's own description, as GetDIBits gives it without bits.
int DescribeBitmap(const Bitmap& bitmap, BITMAPINFO* info, UINT usage) {
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (!IsDibHeaderSize(header.biSize)) return 0;
  const bool withColours = header.biBitCount != 0;
  if (withColours && !IsDibBitCount(header.biBitCount)) return 0;
  if (!withColours) {
    header.biBitCount = static_cast<WORD>(bitmap.BitsPerPixel());
    header.biClrUsed = 0;
  }
  header.biWidth = bitmap.Width();
  header.biHeight = header.biHeight < 0 ? -bitmap.Height() : bitmap.Height();
  header.biPlanes = 1;
  header.biCompression = BI_RGB;
  header.biSizeImage =
      static_cast<DWORD>(DibStride(bitmap.Width(), header.biBitCount) * bitmap.Height());
  if (withColours && header.biBitCount <= 8) {
    if (const std::optional<DibLayout> layout = LayoutOf(header)) {
      if (header.biBitCount == 1 || bitmap.IsMonochrome())
        WriteBlackWhiteTable(*info, *layout, usage);
      else if (usage == DIB_RGB_COLORS)
        DevicePalette(header.biBitCount).WriteTable(*info, *layout);
    }
  }
  return bitmap.Height();
}

}  // namespace

int SetDIBits(HDC dc, HBITMAP handle, UINT startScan, UINT scanCount, const void FAR* bits,
              const BITMAPINFO FAR* info, UINT usage) {
  Bitmap* bitmap = FindBitmap(handle);
  if (FindDC(dc) == nullptr || bitmap == nullptr) return 0;
  return WriteDibRows(*bitmap, startScan, scanCount, bits, info, usage).value_or(0);
}

int GetDIBits(HDC dc, HBITMAP handle, UINT startScan, UINT scanCount, void FAR* bits,
              BITMAPINFO FAR* info, UINT usage) {
  const Bitmap* bitmap = FindBitmap(handle);
  if (FindDC(dc) == nullptr || bitmap == nullptr || info == nullptr || !IsDibUsage(usage)) return 0;
  if (!CanTransfer(*bitmap)) return 0;
  if (bits == nullptr) return DescribeBitmap(*bitmap, info, usage);
  const std::optional<DibLayout> layout = LayoutOf(info->bmiHeader);
  if (!layout || !CanRead(*bitmap, *layout, usage)) return 0;
  DevicePalette palette(layout->bitCount);
  if (!bitmap->IsMonochrome() && (layout->bitCount == 4 || layout->bitCount == 8))
    palette.WriteTable(*info, *layout);
  else
    WriteBlackWhiteTable(*info, *layout, usage);
  const int pixels = layout->width < bitmap->Width() ? layout->width : bitmap->Width();
  const ScanRange scans = ScansOf(startScan, scanCount, *layout, *bitmap);
  auto* out = static_cast<uint8_t*>(bits);
  for (int s = scans.first; s < scans.end; ++s) {
    const uint8_t* row = bitmap->Row(BitmapRowOf(s, *layout, *bitmap));
    uint8_t* line = out + static_cast<size_t>(s - scans.first) * layout->stride;
    if (bitmap->IsMonochrome())
      ReadMonochromeRow(row, line, pixels, *layout);
    else
      ReadColourRow(row, line, pixels, *layout, palette);
  }
  return scans.end - scans.first;
}

HBITMAP CreateDIBitmap(HDC dcHandle, const BITMAPINFOHEADER FAR* header, DWORD init,
                       const void FAR* bits, const BITMAPINFO FAR* info, UINT usage) {
  if (header == nullptr) return 0;
  const DeviceContext* dc = nullptr;
  if (dcHandle != 0 && (dc = FindDC(dcHandle)) == nullptr) return 0;
  // Compatible with the DC; without one, monochrome.
  const PixelFormat format = dc != nullptr ? CompatibleFormat(*dc) : PixelFormat{};
  const LONG height = header->biHeight;
  if (height == INT32_MIN) return 0;
  const HBITMAP handle =
      NewBitmap(header->biWidth, height < 0 ? -height : height, format.planes, format.bitsPerPixel);
  // Without bits or their description there is nothing to set.
  if (handle == 0 || (init & CBM_INIT) == 0 || bits == nullptr || info == nullptr) return handle;
  const std::optional<DibLayout> layout = LayoutOf(info->bmiHeader);
  const UINT scans =
      layout ? static_cast<UINT>(layout->height > 0xFFFF ? 0xFFFF : layout->height) : 0;
  if (!layout || !WriteDibRows(*FindBitmap(handle), 0, scans, bits, info, usage)) {
    DeleteObject(handle);
    return 0;
  }
  return handle;
}
