#include "gdi/dib_format.h"

#include <cstring>

#include "gdi/colours.h"

namespace orvanta::detail {
namespace {

constexpr DWORD kMinHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr DWORD kMaxHeaderSize = 124;

const uint8_t* TableOf(const BITMAPINFO& info) {
  return reinterpret_cast<const uint8_t*>(&info) + info.bmiHeader.biSize;
}

BYTE Expand5(unsigned v) { return static_cast<BYTE>((v * 255 + 15) / 31); }

}  // namespace

bool IsDibBitCount(int bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
  }
}

bool IsDibUsage(UINT usage) { return usage == DIB_RGB_COLORS || usage == DIB_PAL_COLORS; }

size_t DibStride(int64_t width, int bitCount) {
  return static_cast<size_t>((width * bitCount + 31) / 32 * 4);
}

bool IsDibHeaderSize(DWORD size) { return size >= kMinHeaderSize && size <= kMaxHeaderSize; }

std::optional<DibLayout> LayoutOf(const BITMAPINFOHEADER& header) {
  if (!IsDibHeaderSize(header.biSize) || header.biCompression != BI_RGB) return std::nullopt;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
    return std::nullopt;
  if (!IsDibBitCount(header.biBitCount)) return std::nullopt;
  DibLayout layout;
  layout.width = header.biWidth;
  layout.topDown = header.biHeight < 0;
  layout.height = layout.topDown ? -header.biHeight : header.biHeight;
  layout.bitCount = header.biBitCount;
  layout.stride = DibStride(layout.width, layout.bitCount);
  if (layout.bitCount <= 8) {
    const DWORD full = 1u << layout.bitCount;
    layout.colorCount = static_cast<int>(
        header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed);
  }
  return layout;
}

Rgb DibColour(const BITMAPINFO& info, const DibLayout& layout, UINT usage, int index) {
  if (index < 0 || index >= layout.colorCount) return Rgb{};
  const uint8_t* table = TableOf(info);
  RGBQUAD colour;
  if (usage == DIB_PAL_COLORS) {
    WORD paletteIndex;
    std::memcpy(&paletteIndex, table + 2 * index, sizeof paletteIndex);
    colour =
        paletteIndex < kDefaultPalette.size() ? kDefaultPalette[paletteIndex] : kDefaultPalette[0];
  } else {
    std::memcpy(&colour, table + sizeof(RGBQUAD) * index, sizeof colour);
  }
  return Rgb{colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
}

DibColourTable ColoursOf(const BITMAPINFO& info, const DibLayout& layout, UINT usage) {
  DibColourTable colours{};
  for (int i = 0; i < layout.colorCount; ++i)
    colours[static_cast<size_t>(i)] = DibColour(info, layout, usage, i);
  return colours;
}

Rgb DibPixel(const uint8_t* row, int x, int bitCount, const DibColourTable& table) {
  switch (bitCount) {
    case 1: return table[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4: return table[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
    case 8: return table[row[x]];
    case 16: {
      const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
      return Rgb{Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31)};
    }
    case 24: return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case 32: return Rgb{row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    default: return Rgb{};
  }
}

void WriteBlackWhiteTable(BITMAPINFO& info, const DibLayout& layout, UINT usage) {
  uint8_t* table = reinterpret_cast<uint8_t*>(&info) + info.bmiHeader.biSize;
  for (int i = 0; i < layout.colorCount; ++i) {
    if (usage == DIB_PAL_COLORS) {
      const WORD index = i == 1 ? kDefaultPaletteWhite : kDefaultPaletteBlack;
      std::memcpy(table + 2 * i, &index, sizeof index);
    } else {
      const RGBQUAD colour = i == 1 ? RGBQUAD{0xFF, 0xFF, 0xFF, 0} : RGBQUAD{0, 0, 0, 0};
      std::memcpy(table + sizeof(RGBQUAD) * i, &colour, sizeof colour);
    }
  }
}

namespace {

constexpr Rgb kVgaColours[16] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

int DistanceSquared(const Rgb& a, const Rgb& b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

}  // namespace

DevicePalette::DevicePalette(int bitCount) {
  for (const Rgb& c : kVgaColours) colours_[static_cast<size_t>(size_++)] = c;
  if (bitCount != 8) return;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        colours_[static_cast<size_t>(size_++)] =
            Rgb{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51)};
  for (int k = 0; k < 24; ++k) {
    const auto v = static_cast<BYTE>(8 + k * 10);
    colours_[static_cast<size_t>(size_++)] = Rgb{v, v, v};
  }
}

BYTE DevicePalette::NearestIndex(const Rgb& colour) {
  if (haveLast_ && colour.red == lastColour_.red && colour.green == lastColour_.green &&
      colour.blue == lastColour_.blue)
    return lastIndex_;
  int best = 0;
  int bestDistance = DistanceSquared(colour, colours_[0]);
  for (int i = 1; i < size_ && bestDistance != 0; ++i) {
    const int d = DistanceSquared(colour, colours_[static_cast<size_t>(i)]);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  lastColour_ = colour;
  lastIndex_ = static_cast<BYTE>(best);
  haveLast_ = true;
  return lastIndex_;
}

void DevicePalette::WriteTable(BITMAPINFO& info, const DibLayout& layout) const {
  uint8_t* table = reinterpret_cast<uint8_t*>(&info) + info.bmiHeader.biSize;
  for (int i = 0; i < layout.colorCount; ++i) {
    const Rgb c = i < size_ ? colours_[static_cast<size_t>(i)] : Rgb{};
    const RGBQUAD colour{c.blue, c.green, c.red, 0};
    std::memcpy(table + sizeof(RGBQUAD) * i, &colour, sizeof colour);
  }
}

}  // namespace orvanta::detail
