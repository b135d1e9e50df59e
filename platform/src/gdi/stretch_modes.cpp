#include "gdi/stretch_modes.h"

#include <cstring>

#include "win16/gdi.h"

namespace win16::detail {

SourceSpan SpanOf(int64_t i, int64_t s, int64_t d, bool mirrored) {
  if (mirrored) i = d - 1 - i;
  const int64_t first = i * s / d;
  const int64_t end = (i + 1) * s / d;
  return SourceSpan{static_cast<int>(first), end > first ? static_cast<int>(end - first) : 1};
}

Merge MergeOf(int stretchMode) {
  switch (stretchMode) {
    case BLACKONWHITE: return Merge::And;
    case WHITEONBLACK: return Merge::Or;
    default: return Merge::First;
  }
}

void MergeRow(uint8_t* accumulated, const uint8_t* row, size_t bytes, Merge merge) {
  if (merge == Merge::First) return;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t a;
    uint64_t b;
    std::memcpy(&a, accumulated + i, 8);
    std::memcpy(&b, row + i, 8);
    a = merge == Merge::And ? (a & b) : (a | b);
    std::memcpy(accumulated + i, &a, 8);
  }
  for (; i < bytes; ++i)
    accumulated[i] = merge == Merge::And ? (accumulated[i] & row[i]) : (accumulated[i] | row[i]);
}

namespace {

// Bits [bit, bit + count) of a row, in the low bits of the result; count
// at most 9, reading at most one byte past the bit's own.
inline unsigned ShortBits(const uint8_t* row, int64_t bit, int count) {
  const uint8_t* p = row + (bit >> 3);
  const unsigned window = (static_cast<unsigned>(p[0]) << 8) | (count + (bit & 7) > 8 ? p[1] : 0);
  return (window >> (16 - (bit & 7) - count)) & ((1u << count) - 1);
}

inline bool MergedBit(const uint8_t* row, int64_t bit, int count, Merge merge) {
  if (count == 1 || merge == Merge::First) return (row[bit >> 3] >> (7 - (bit & 7))) & 1;
  while (count > 9) {
    const unsigned part = ShortBits(row, bit, 9);
    if (merge == Merge::And && part != 0x1FF) return false;
    if (merge == Merge::Or && part != 0) return true;
    bit += 9;
    count -= 9;
  }
  const unsigned bits = ShortBits(row, bit, count);
  return merge == Merge::And ? bits == (1u << count) - 1 : bits != 0;
}

}  // namespace

void StretchMonochromeRow(const uint8_t* source, int64_t sourceOffset, const SourceSpan* spans,
                          size_t count, Merge merge, uint8_t* output, int64_t outFirst) {
  int64_t out = outFirst;
  size_t i = 0;
  // Leading pixels up to a byte boundary, then whole bytes, then the rest.
  auto put = [&](bool bit) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (out & 7));
    uint8_t& byte = output[out >> 3];
    byte = bit ? (byte | mask) : (byte & ~mask);
    ++out;
  };
  for (; i < count && (out & 7) != 0; ++i)
    put(MergedBit(source, spans[i].first + sourceOffset, spans[i].count, merge));
  for (; i + 8 <= count; i += 8) {
    unsigned byte = 0;
    for (size_t k = 0; k < 8; ++k)
      byte = (byte << 1) |
             (MergedBit(source, spans[i + k].first + sourceOffset, spans[i + k].count, merge) ? 1u : 0u);
    output[out >> 3] = static_cast<uint8_t>(byte);
    out += 8;
  }
  for (; i < count; ++i)
    put(MergedBit(source, spans[i].first + sourceOffset, spans[i].count, merge));
}

void StretchColourRow(const uint8_t* source, int64_t sourceOffset, const SourceSpan* spans,
                      size_t count, Merge merge, uint8_t* output, int64_t outFirst) {
  uint8_t* out = output + outFirst * 3;
  for (size_t i = 0; i < count; ++i, out += 3) {
    const uint8_t* p = source + (spans[i].first + sourceOffset) * 3;
    uint8_t b = p[0], g = p[1], r = p[2];
    const int n = merge == Merge::First ? 1 : spans[i].count;
    for (int k = 1; k < n; ++k) {
      const uint8_t* q = p + 3 * k;
      if (merge == Merge::And) {
        b &= q[0]; g &= q[1]; r &= q[2];
      } else {
        b |= q[0]; g |= q[1]; r |= q[2];
      }
    }
    out[0] = b;
    out[1] = g;
    out[2] = r;
  }
}

}  // namespace win16::detail
