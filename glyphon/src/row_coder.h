// Codes one 1728-pixel bitmap row (216 bytes, bit 7 leftmost, 1 = white)
// as a modem-ready T.4 line: EOL, runs, fill to the byte; bytes carry the
// bits least significant first and 0x10 (DLE) is doubled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphon {

constexpr int kRowPixels = 1728;
constexpr int kRowBytes = kRowPixels / 8;

// Appends the coded row to `out`; returns the number of bytes appended.
size_t CodeRow(const uint8_t* row, std::vector<uint8_t>& out);

uint8_t ReverseBits(uint8_t b);

}  // namespace glyphon
