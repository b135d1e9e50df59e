// Colour rules shared by the GDI code: the default palette and how a colour
// becomes a monochrome pixel.
#pragma once

#include <array>

#include "win16/gdi.h"

namespace orvanta::detail {

// The 20 static colours of the default palette: black is entry 0, white
// entry 19.
inline constexpr std::array<RGBQUAD, 20> kDefaultPalette{{
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x80, 0}, {0x00, 0x80, 0x00, 0}, {0x00, 0x80, 0x80, 0},
    {0x80, 0x00, 0x00, 0}, {0x80, 0x00, 0x80, 0}, {0x80, 0x80, 0x00, 0}, {0xC0, 0xC0, 0xC0, 0},
    {0xC0, 0xDC, 0xC0, 0}, {0xF0, 0xCA, 0xA6, 0}, {0xF0, 0xFB, 0xFF, 0}, {0xA4, 0xA0, 0xA0, 0},
    {0x80, 0x80, 0x80, 0}, {0x00, 0x00, 0xFF, 0}, {0x00, 0xFF, 0x00, 0}, {0x00, 0xFF, 0xFF, 0},
    {0xFF, 0x00, 0x00, 0}, {0xFF, 0x00, 0xFF, 0}, {0xFF, 0xFF, 0x00, 0}, {0xFF, 0xFF, 0xFF, 0},
}};
inline constexpr WORD kDefaultPaletteBlack = 0;
inline constexpr WORD kDefaultPaletteWhite = 19;

// A colour becomes a set (white) pixel of a monochrome bitmap when its
// luminance is at least half of white's: 299 R + 587 G + 114 B against
// 1000 * 127.5; a colour exactly half way goes to white.
constexpr bool NearerWhite(BYTE red, BYTE green, BYTE blue) {
  return 299 * red + 587 * green + 114 * blue >= 127500;
}

}  // namespace orvanta::detail
