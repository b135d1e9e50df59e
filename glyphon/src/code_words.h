// The code words of one-dimensional T.4 (Modified Huffman) coding that a
// 1728-pixel line needs: terminating codes 0..63 and make-up codes
// 64..1728, for white and for black.
#pragma once

#include <cstdint>

namespace glyphon {

struct CodeWord {
  uint16_t value;  // right-aligned
  uint8_t length;  // bits
};

extern const CodeWord kWhiteTerminating[64];
extern const CodeWord kBlackTerminating[64];
extern const CodeWord kWhiteMakeUp[27];  // 64 * (index + 1)
extern const CodeWord kBlackMakeUp[27];

}  // namespace glyphon
