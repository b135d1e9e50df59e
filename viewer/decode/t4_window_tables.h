// Whole code words at a time: for each colour, a table indexed by the next
// bits of the stream (most significant bit first) that tells which code
// word they begin with and how long it is. Derived from the code tree, so
// that a lookup lands exactly where the tree walk of that many bits does.
#pragma once

#include <cstdint>

namespace t4 {

constexpr int kWhiteWindowBits = 12;  // the longest white code word
constexpr int kBlackWindowBits = 13;  // the longest black code word

// An entry: the code word's length in bits (1..13) in the top 4 bits, what
// it means in the low 12 bits.
constexpr uint16_t kWindowCodeMask = 0x0FFF;
constexpr int kWindowLengthShift = 12;
// Meanings: 0..2560 a run length (terminating below 64, else make-up);
// kWindowEol the EOL code; kWindowHunt + k: no code word, go hunting for
// the next EOL with k zeros already counted (0 after an invalid code word,
// 11 after a window of fill zeros).
constexpr uint16_t kWindowEol = 0x0FFF;
constexpr uint16_t kWindowHunt = 0x0FF0;
constexpr uint16_t kWindowFill = kWindowHunt + 11;  // a window of zeros: fill bits of an EOL

struct WindowTables {
  uint16_t white[1u << kWhiteWindowBits];
  uint16_t black[1u << kBlackWindowBits];
};

extern const WindowTables kWindowTables;

// Two terminating code words at once, the first of the colour the table is
// for and the second of the other: indexed by the next kPairWindowBits
// bits, an entry holds their joint length (0: the bits do not begin with
// two terminating code words) and the two run lengths.
constexpr int kPairWindowBits = 12;
constexpr uint32_t kPairLengthMask = 0x0F;
constexpr int kPairFirstShift = 4;
constexpr int kPairSecondShift = 10;
constexpr uint32_t kPairRunMask = 0x3F;

struct PairTables {
  uint16_t whiteThenBlack[1u << kPairWindowBits];
  uint16_t blackThenWhite[1u << kPairWindowBits];
};

extern const PairTables kPairTables;

}  // namespace t4
