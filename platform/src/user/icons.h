// Icons and cursors as pictures: 32 x 32 pixel art turned into the two
// masks that draw it, an AND mask kept where the picture is transparent or
// inverting and an XOR mask that is set where it is white or inverting.
#pragma once

#include <array>
#include <optional>

#include "win16/resources.h"

namespace orvanta::detail {

constexpr int kIconSide = 32;
constexpr int kIconRowBytes = kIconSide / 8;

struct IconMasks {
  // One bit a pixel, most significant first, rows top first; 1 is white.
  std::array<BYTE, kIconRowBytes * kIconSide> andMask{};
  std::array<BYTE, kIconRowBytes * kIconSide> xorMask{};
};

// The masks of 32 rows of pixel art; nothing when a row has another length
// or a character outside the legend.
std::optional<IconMasks> DecodeIconArt(const char* const* rows);

// The cursor resource a module keeps under a name or id; nullptr when none.
const CursorResource* FindCursorResource(HINSTANCE instance, LPCSTR name);

}  // namespace orvanta::detail
