// The decoder as the plain tree walk: one bit, one node lookup. Tests hold
// the production decoder to exactly what this walk delivers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "viewer/decode/t4_decoder.h"
#include "viewer/decode/t4_line_decoder.h"

struct DeliveredLine {
  WORD number;
  std::array<BYTE, kBitbufBytes> bits;
  bool operator==(const DeliveredLine&) const = default;
};

struct WalkOutcome {
  std::vector<DeliveredLine> lines;        // the sink calls, in order
  std::vector<int16_t> stored;             // what the run store received
  DecodeError result = DecodeError::None;  // what the decoding loop returned
};

// Decodes the code stream `bytes` (as they lie in the file, the ranges
// already joined) bit by bit over the code tree.
WalkOutcome ReferenceWalk(const std::vector<uint8_t>& bytes, WORD lineCount, WORD fillOrder);
