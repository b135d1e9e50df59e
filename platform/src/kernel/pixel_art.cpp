#include "kernel/pixel_art.h"

#include <array>
#include <cstring>

namespace orvanta::detail {

std::optional<PixelArtImage> DecodePixelArt(const BitmapResource& resource) {
  if (resource.rows == nullptr || resource.legend == nullptr || resource.legendCount <= 0)
    return {};
  if (resource.width <= 0 || resource.height <= 0 || resource.width > kMaxPixelArtSide ||
      resource.height > kMaxPixelArtSide)
    return {};
  // Symbol to legend entry; -1 for symbols the legend lacks.
  std::array<int, 256> entryOf;
  entryOf.fill(-1);
  for (int i = 0; i < resource.legendCount; ++i) {
    const auto symbol = static_cast<unsigned char>(resource.legend[i].symbol);
    if (symbol == 0) return {};
    entryOf[symbol] = i;
  }
  PixelArtImage image;
  image.width = resource.width;
  image.height = resource.height;
  image.pixels.reserve(static_cast<size_t>(resource.width) * static_cast<size_t>(resource.height));
  for (int y = 0; y < resource.height; ++y) {
    const char* row = resource.rows[y];
    if (row == nullptr || std::strlen(row) != static_cast<size_t>(resource.width)) return {};
    for (int x = 0; x < resource.width; ++x) {
      const int entry = entryOf[static_cast<unsigned char>(row[x])];
      if (entry < 0) return {};
      const PixelLegend& colour = resource.legend[entry];
      const bool black = colour.red == 0 && colour.green == 0 && colour.blue == 0;
      const bool white = colour.red == 255 && colour.green == 255 && colour.blue == 255;
      if (!black && !white) image.blackAndWhite = false;
      image.pixels.push_back(colour);
    }
  }
  return image;
}

}  // namespace orvanta::detail
