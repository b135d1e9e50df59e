#include "gdi/stretch_modes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gdi/raster_ops.h"
#include "win16/gdi.h"

namespace orvanta::detail {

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
  if (merge == Merge::First || count == 1) return (row[bit >> 3] >> (7 - (bit & 7))) & 1;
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

// The bits of a byte at the positions a selection byte marks, packed in
// their order into the low bits, and how many there are.
struct PackTable {
  uint8_t bits[256][256];
  uint8_t count[256];
};

constexpr PackTable MakePackTable() {
  PackTable t{};
  for (int s = 1; s < 256; ++s) {
    // The lowest selected bit is the last pixel: it goes below the others.
    const int low = std::countr_zero(static_cast<unsigned>(s));
    const int rest = s & (s - 1);
    t.count[s] = static_cast<uint8_t>(t.count[rest] + 1);
    for (int b = 0; b < 256; ++b)
      t.bits[s][b] = static_cast<uint8_t>((t.bits[rest][b] << 1) | ((b >> low) & 1));
  }
  return t;
}

// Built by the compiler: nothing to fill in at run time.
constexpr PackTable kPacking = MakePackTable();

const PackTable& Packing() { return kPacking; }

inline uint64_t ToBigEndian(uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
  return v;
}

}  // namespace

bool MonochromeShrink::Prepare(const SourceSpan* spans, size_t count, Merge merge) {
  if (count == 0) return false;
  int maxCount = 1;
  for (size_t i = 0; i < count; ++i) {
    if (spans[i].count < 1 || spans[i].first < 0) return false;
    if (i > 0) {
      const SourceSpan& previous = spans[i - 1];
      const int previousEnd =
          merge == Merge::First ? previous.first + 1 : previous.first + previous.count;
      if (spans[i].first < previousEnd) return false;
    }
    maxCount = std::max(maxCount, spans[i].count);
  }
  merge_ = merge;
  const SourceSpan& last = spans[count - 1];
  firstByte_ = spans[0].first >> 3;
  endByte_ = ((merge == Merge::First ? last.first + 1 : int64_t{last.first} + last.count) + 7) >> 3;
  words_ = static_cast<size_t>((endByte_ - firstByte_ + 7) >> 3);
  passes_ = 0;
  if (merge != Merge::First)
    while ((int64_t{1} << passes_) < maxCount) ++passes_;

  firsts_.resize(count);
  selected_.assign(words_ * 8, 0);
  inSpan_.assign(words_ * static_cast<size_t>(passes_), 0);
  work_.assign(words_, 0);
  merged_.assign(words_ * 8, 0);
  const int64_t base = firstByte_ * 8;
  for (size_t i = 0; i < count; ++i) {
    firsts_[i] = spans[i].first;
    const int64_t at = spans[i].first - base;
    selected_[static_cast<size_t>(at >> 3)] |= static_cast<uint8_t>(0x80 >> (at & 7));
    // Column c of the span takes column c + 2^k into account in pass k
    // while that column still lies in the span.
    for (int k = 0; k < passes_; ++k) {
      const int64_t step = int64_t{1} << k;
      uint64_t* masks = inSpan_.data() + static_cast<size_t>(k) * words_;
      for (int64_t c = at; c + step < at + spans[i].count; ++c)
        masks[static_cast<size_t>(c >> 6)] |= uint64_t{1} << (63 - (c & 63));
    }
  }
  return true;
}

const uint8_t* MonochromeShrink::MergeSpans(const uint8_t* row, size_t rowBytes) {
  if (passes_ == 0) return row + firstByte_;
  for (size_t w = 0; w < words_; ++w)
    work_[w] = LoadWord(row, rowBytes, firstByte_ + static_cast<int64_t>(w) * 8);
  const size_t n = words_;
  for (int k = 0; k < passes_; ++k) {
    // Each column merges with the column 2^k to its right, words read
    // before they are updated.
    const int64_t step = int64_t{1} << k;
    const size_t q = static_cast<size_t>(step >> 6);
    const int r = static_cast<int>(step & 63);
    const uint64_t* masks = inSpan_.data() + static_cast<size_t>(k) * n;
    for (size_t w = 0; w < n; ++w) {
      const uint64_t hi = w + q < n ? work_[w + q] : 0;
      const uint64_t lo = w + q + 1 < n ? work_[w + q + 1] : 0;
      const uint64_t shifted = r == 0 ? hi : (hi << r) | (lo >> (64 - r));
      work_[w] =
          merge_ == Merge::And ? work_[w] & (shifted | ~masks[w]) : work_[w] | (shifted & masks[w]);
    }
  }
  for (size_t w = 0; w < n; ++w) {
    const uint64_t v = ToBigEndian(work_[w]);
    std::memcpy(merged_.data() + w * 8, &v, 8);
  }
  return merged_.data();
}

void MonochromeShrink::Pack(const uint8_t* merged, size_t first, size_t end, uint8_t* output,
                            int64_t outFirst) const {
  if (end <= first) return;
  const PackTable& table = Packing();
  const int64_t startColumn = firsts_[first] - firstByte_ * 8;
  const int64_t lastColumn = firsts_[end - 1] - firstByte_ * 8;
  const int64_t startByte = startColumn >> 3;
  const int64_t lastByte = lastColumn >> 3;
  uint8_t* out = output + (outFirst >> 3);
  unsigned n = static_cast<unsigned>(outFirst & 7);  // bits pending in `out`
  uint64_t pending = 0;                              // from its top bit on
  // Appends c <= 32 bits below the pending ones (at most 39 then, so no
  // shift reaches 64) and moves past the whole bytes written.
  auto append = [&](uint64_t bits, unsigned c) {
    pending |= (bits << 24) << (40 - n - c);
    n += c;
    const uint64_t word = ToBigEndian(pending);
    std::memcpy(out, &word, 8);
    out += n >> 3;
    pending <<= (n & ~7u);
    n &= 7;
  };
  auto packed = [&](int64_t j, unsigned select) -> uint64_t {
    return table.bits[select][merged[j]];
  };
  const unsigned head = 0xFFu >> (startColumn & 7);
  const unsigned tail = (0xFFu << (7 - (lastColumn & 7))) & 0xFFu;
  if (startByte == lastByte) {
    const unsigned select = selected_[static_cast<size_t>(startByte)] & head & tail;
    append(packed(startByte, select), table.count[select]);
    return;
  }
  const unsigned opening = selected_[static_cast<size_t>(startByte)] & head;
  append(packed(startByte, opening), table.count[opening]);
  int64_t j = startByte + 1;
  // Four source bytes at a time, so that the pending bits move once.
  for (; j + 4 <= lastByte; j += 4) {
    const uint8_t* s = selected_.data() + j;
    const unsigned c1 = table.count[s[1]], c2 = table.count[s[2]], c3 = table.count[s[3]];
    const uint64_t bits =
        (((((packed(j, s[0]) << c1) | packed(j + 1, s[1])) << c2) | packed(j + 2, s[2])) << c3) |
        packed(j + 3, s[3]);
    append(bits, table.count[s[0]] + c1 + c2 + c3);
  }
  for (; j < lastByte; ++j) {
    const unsigned select = selected_[static_cast<size_t>(j)];
    append(packed(j, select), table.count[select]);
  }
  const unsigned closing = selected_[static_cast<size_t>(lastByte)] & tail;
  append(packed(lastByte, closing), table.count[closing]);
}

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
             (MergedBit(source, spans[i + k].first + sourceOffset, spans[i + k].count, merge) ? 1u
                                                                                              : 0u);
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
        b &= q[0];
        g &= q[1];
        r &= q[2];
      } else {
        b |= q[0];
        g |= q[1];
        r |= q[2];
      }
    }
    out[0] = b;
    out[1] = g;
    out[2] = r;
  }
}

}  // namespace orvanta::detail
