// Whole code words at a time: for each colour, a table indexed by the next
// bits of the stream (most significant bit first) that tells which code
// word they begin with and how long it is. Derived from the code tree, so
// that a lookup lands exactly where the tree walk of that many bits does.
#pragma once

#include <cstdint>

namespace t4 {

constexpr int WHITE_WINDOW_BITS = 12;  // the longest white code word
constexpr int BLACK_WINDOW_BITS = 13;  // the longest black code word

// An entry: the code word's length in bits (1..13) in the top 4 bits, what
// it means in the low 12 bits.
constexpr uint16_t WINDOW_CODE_MASK = 0x0FFF;
constexpr int WINDOW_LENGTH_SHIFT = 12;
// Meanings: 0..2560 a run length (terminating below 64, else make-up);
// WINDOW_EOL the EOL code; WINDOW_HUNT + k: no code word, go hunting for
// the next EOL with k zeros already counted (0 after an invalid code word,
// 11 after a window of fill zeros).
constexpr uint16_t WINDOW_EOL = 0x0FFF;
constexpr uint16_t WINDOW_HUNT = 0x0FF0;
constexpr uint16_t WINDOW_FILL = WINDOW_HUNT + 11;  // a window of zeros: fill bits of an EOL

struct WindowTables {
  uint16_t white[1u << WHITE_WINDOW_BITS];
  uint16_t black[1u << BLACK_WINDOW_BITS];
};

extern const WindowTables kWindowTables;

// Two terminating code words at once, the first of the colour the table is
// for and the second of the other: indexed by the next PAIR_WINDOW_BITS
// bits, an entry holds their joint length (0: the bits do not begin with
// two terminating code words) and the two run lengths.
constexpr int PAIR_WINDOW_BITS = 12;
constexpr uint32_t PAIR_LENGTH_MASK = 0x0F;
constexpr int PAIR_FIRST_SHIFT = 4;
constexpr int PAIR_SECOND_SHIFT = 10;
constexpr uint32_t PAIR_RUN_MASK = 0x3F;

struct PairTables {
  uint16_t whiteThenBlack[1u << PAIR_WINDOW_BITS];
  uint16_t blackThenWhite[1u << PAIR_WINDOW_BITS];
};

extern const PairTables kPairTables;

}  // namespace t4
