#include <array>

#include "viewer/decode/t4_decoder.h"

namespace {

constexpr std::array<BYTE, 256> BuildBitReverseTable() {
  std::array<BYTE, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
      if ((b >> bit) & 1u) reversed |= 0x80u >> bit;
    table[b] = static_cast<BYTE>(reversed);
  }
  return table;
}

constexpr std::array<BYTE, 256> kBitReverse = BuildBitReverseTable();

}  // namespace

// A plain array, as the decoder and the half-turn rotation index it.
constinit const BYTE BitReverseTable[256] = {
#define R(b) kBitReverse[b]
#define R4(b) R(b), R(b + 1), R(b + 2), R(b + 3)
#define R16(b) R4(b), R4(b + 4), R4(b + 8), R4(b + 12)
#define R64(b) R16(b), R16(b + 16), R16(b + 32), R16(b + 48)
    R64(0), R64(64), R64(128), R64(192)
#undef R64
#undef R16
#undef R4
#undef R
};
