// Pixel-art pictures of a module's resources: rows of characters turned
// into colours through the picture's legend.
#pragma once

#include <optional>
#include <vector>

#include "win16/resources.h"

namespace orvanta::detail {

struct PixelArtImage {
  int width = 0;
  int height = 0;
  std::vector<PixelLegend> pixels;  // row by row, top first; symbol unused
  bool blackAndWhite = true;        // every pixel black or white
};

// Largest side a picture may have.
constexpr int kMaxPixelArtSide = 4096;

// The picture of a resource's rows; nothing when it has none, a side of 0
// or above the limit, a row of another length, or a character missing
// from the legend.
std::optional<PixelArtImage> DecodePixelArt(const BitmapResource& resource);

}  // namespace orvanta::detail
