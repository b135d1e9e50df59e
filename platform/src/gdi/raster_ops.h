// Raster operations computed from their codes. A ternary operation's index
// (bits 16-23 of the code) holds the result for each pattern, source and
// destination pixel combination as bit ((P << 2) | (S << 1) | D); a binary
// (pen) operation is the ternary one that ignores the source.
//
// Rows are combined as 64-bit big-endian words, so that bit 63 of a word is
// the leftmost pixel of its first byte: the same formulas serve monochrome
// rows (one bit a pixel) and 24-bit rows (the bits of each colour byte).
#pragma once

#include <cstddef>
#include <cstdint>

#include "win16/types.h"

namespace orvanta::detail {

constexpr uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
constexpr bool RopUsesPattern(uint8_t index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }
constexpr bool RopUsesSource(uint8_t index) { return ((index >> 2) & 0x33) != (index & 0x33); }
constexpr bool RopUsesDestination(uint8_t index) { return ((index >> 1) & 0x55) != (index & 0x55); }

// The ternary index of a binary raster operation R2_BLACK (1) .. R2_WHITE (16).
constexpr uint8_t RopIndexOfR2(int r2) {
  const int table = (r2 - 1) & 0x0F;  // bit ((P << 1) | D)
  uint8_t index = 0;
  for (int m = 0; m < 8; ++m) {
    const int p = (m >> 2) & 1;
    const int d = m & 1;
    if ((table >> ((p << 1) | d)) & 1) index = static_cast<uint8_t>(index | (1 << m));
  }
  return index;
}

// The generic formula: OR over the minterms set in the index of the AND of
// P or ~P, S or ~S, D or ~D.
constexpr uint64_t RopWord(uint8_t index, uint64_t p, uint64_t s, uint64_t d) {
  uint64_t result = 0;
  for (int m = 0; m < 8; ++m) {
    if (((index >> m) & 1) == 0) continue;
    result |= ((m & 4) ? p : ~p) & ((m & 2) ? s : ~s) & ((m & 1) ? d : ~d);
  }
  return result;
}

// 64 bits of a row read big-endian from byte `byte`; bytes outside
// [0, rowBytes) read as 0.
uint64_t LoadWord(const uint8_t* row, size_t rowBytes, int64_t byte);
// Stores the word's bytes that fall inside [0, rowBytes).
void StoreWord(uint8_t* row, size_t rowBytes, int64_t byte, uint64_t word);
// The 64 bits of a row from bit `bit` on (bits outside the row are 0).
uint64_t BitsAt(const uint8_t* row, size_t rowBytes, int64_t bit);

// The pattern of one destination row: the word for a row word starting at
// byte b is words[b % 3] (24-bit rows repeat every three bytes; monochrome
// rows every byte, so all three are the same).
struct PatternRow {
  uint64_t words[3] = {0, 0, 0};
};

// Source bits of one row: destination bit b takes source bit b + shift.
struct SourceRow {
  const uint8_t* row = nullptr;  // null: the operation has no source
  size_t rowBytes = 0;
  int64_t shift = 0;
};

// Applies the operation to destination bits [firstBit, endBit) of a row.
void CombineRow(uint8_t* destination, size_t destinationBytes, int64_t firstBit, int64_t endBit,
                const SourceRow& source, const PatternRow& pattern, uint8_t ropIndex);

}  // namespace orvanta::detail
