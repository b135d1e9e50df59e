#include "gdi/raster_ops.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvanta::detail {
namespace {

inline uint64_t FromBigEndian(uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(v);
  return v;
}

// Bits [first, end) of a word counted from its most significant bit.
inline uint64_t SpanMask(int first, int end) {
  const uint64_t head = first == 0 ? ~uint64_t{0} : ~uint64_t{0} >> first;
  const uint64_t tail = end >= 64 ? 0 : ~uint64_t{0} >> end;
  return head & ~tail;
}

// The operations the fax page path uses most, spelt out so the compiler
// makes tight loops of them; every other code goes through the formula.
struct Copy {
  uint64_t operator()(uint64_t, uint64_t s, uint64_t) const { return s; }
};
struct NotCopy {
  uint64_t operator()(uint64_t, uint64_t s, uint64_t) const { return ~s; }
};
struct And {
  uint64_t operator()(uint64_t, uint64_t s, uint64_t d) const { return s & d; }
};
struct Paint {
  uint64_t operator()(uint64_t, uint64_t s, uint64_t d) const { return s | d; }
};
struct Invert {
  uint64_t operator()(uint64_t, uint64_t s, uint64_t d) const { return s ^ d; }
};
struct DstInvert {
  uint64_t operator()(uint64_t, uint64_t, uint64_t d) const { return ~d; }
};
struct PatCopy {
  uint64_t operator()(uint64_t p, uint64_t, uint64_t) const { return p; }
};
struct Black {
  uint64_t operator()(uint64_t, uint64_t, uint64_t) const { return 0; }
};
struct White {
  uint64_t operator()(uint64_t, uint64_t, uint64_t) const { return ~uint64_t{0}; }
};
struct Formula {
  uint8_t index;
  uint64_t operator()(uint64_t p, uint64_t s, uint64_t d) const { return RopWord(index, p, s, d); }
};

inline uint64_t LoadBigEndian(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return FromBigEndian(v);
}

inline void StoreBigEndian(uint8_t* p, uint64_t word) {
  const uint64_t v = FromBigEndian(word);
  std::memcpy(p, &v, 8);
}

// Words [from, to) that lie whole inside [firstBit, endBit), inside the
// destination row and, when there is a source, whose source bits lie
// inside the source row: those need neither masks nor bounds.
struct InnerWords {
  int64_t from;
  int64_t to;
};

InnerWords InnerWordsOf(size_t destinationBytes, int64_t firstBit, int64_t endBit,
                        const SourceRow& source) {
  int64_t from = (firstBit + 63) >> 6;
  int64_t to = std::min<int64_t>(endBit >> 6, static_cast<int64_t>(destinationBytes / 8));
  from = std::max<int64_t>(from, 0);
  if (source.row != nullptr) {
    // Word w reads source bytes 8w + k .. 8w + k + 7, and one more when
    // the source is not byte-aligned.
    const int64_t k = source.shift >> 3;
    const int64_t extra = (source.shift & 7) != 0 ? 1 : 0;
    const auto rowBytes = static_cast<int64_t>(source.rowBytes);
    // 8w + k >= 0 and 8w + k + 8 + extra <= rowBytes.
    from = std::max<int64_t>(from, k >= 0 ? 0 : (-k + 7) / 8);
    const int64_t room = rowBytes - k - 8 - extra;
    to = std::min<int64_t>(to, room < 0 ? 0 : room / 8 + 1);
  }
  return InnerWords{from, std::max(from, to)};
}

template <class Op>
void CombineWord(uint8_t* destination, size_t destinationBytes, int64_t w, int64_t firstBit,
                 int64_t endBit, const SourceRow& source, const PatternRow& pattern, Op op) {
  const int64_t base = w << 6;
  const int first = base < firstBit ? static_cast<int>(firstBit - base) : 0;
  const int end = base + 64 > endBit ? static_cast<int>(endBit - base) : 64;
  const uint64_t mask = SpanMask(first, end);
  const int64_t byte = w << 3;
  const uint64_t d = LoadWord(destination, destinationBytes, byte);
  uint64_t s = 0;
  if (source.row != nullptr && (source.shift & 7) == 0)
    s = LoadWord(source.row, source.rowBytes, byte + (source.shift >> 3));
  else if (source.row != nullptr)
    s = BitsAt(source.row, source.rowBytes, base + source.shift);
  const uint64_t p = pattern.words[byte % 3];
  StoreWord(destination, destinationBytes, byte, (d & ~mask) | (op(p, s, d) & mask));
}

// The inner words, one kind of source at a time so that the loop is tight.
template <class Op>
void CombineInner(uint8_t* destination, int64_t from, int64_t to, const SourceRow& source,
                  const PatternRow& pattern, Op op) {
  uint8_t* out = destination + from * 8;
  uint8_t* const end = destination + to * 8;
  unsigned phase = static_cast<unsigned>((from * 8) % 3);        // pattern word of `out`
  auto next = [&phase] { phase = phase == 0 ? 2 : phase - 1; };  // 8 bytes on: + 8 = - 1 (mod 3)
  if (source.row == nullptr) {
    for (; out < end; out += 8, next())
      StoreBigEndian(out, op(pattern.words[phase], 0, LoadBigEndian(out)));
    return;
  }
  const uint8_t* in = source.row + from * 8 + (source.shift >> 3);
  const int r = static_cast<int>(source.shift & 7);
  if (r == 0) {
    for (; out < end; out += 8, in += 8, next())
      StoreBigEndian(out, op(pattern.words[phase], LoadBigEndian(in), LoadBigEndian(out)));
    return;
  }
  for (; out < end; out += 8, in += 8, next()) {
    const uint64_t s = (LoadBigEndian(in) << r) | (in[8] >> (8 - r));
    StoreBigEndian(out, op(pattern.words[phase], s, LoadBigEndian(out)));
  }
}

template <class Op>
void Combine(uint8_t* destination, size_t destinationBytes, int64_t firstBit, int64_t endBit,
             const SourceRow& source, const PatternRow& pattern, Op op) {
  const int64_t firstWord = firstBit >> 6;
  const int64_t lastWord = (endBit - 1) >> 6;
  const InnerWords inner = InnerWordsOf(destinationBytes, firstBit, endBit, source);
  if (inner.to <= inner.from) {
    for (int64_t w = firstWord; w <= lastWord; ++w)
      CombineWord(destination, destinationBytes, w, firstBit, endBit, source, pattern, op);
    return;
  }
  for (int64_t w = firstWord; w < inner.from; ++w)
    CombineWord(destination, destinationBytes, w, firstBit, endBit, source, pattern, op);
  CombineInner(destination, inner.from, inner.to, source, pattern, op);
  for (int64_t w = inner.to; w <= lastWord; ++w)
    CombineWord(destination, destinationBytes, w, firstBit, endBit, source, pattern, op);
}

// Destination bytes [from, to): none when to <= from.
struct WholeBytes {
  int64_t from;
  int64_t to;
};

// Bits [firstBit, endBit) that do not fill whole bytes, at both ends (or
// all of them when no byte is whole), through the word loop with `op`; the
// whole bytes between them, inside the row, are left to the caller.
template <class Op>
WholeBytes CombineEnds(uint8_t* destination, size_t destinationBytes, int64_t firstBit,
                       int64_t endBit, const SourceRow& source, const PatternRow& pattern, Op op) {
  const int64_t firstByte = (firstBit + 7) >> 3;
  const int64_t endByte = endBit >> 3;
  if (endByte <= firstByte) {
    Combine(destination, destinationBytes, firstBit, endBit, source, pattern, op);
    return WholeBytes{0, 0};
  }
  if (firstBit < firstByte * 8)
    Combine(destination, destinationBytes, firstBit, firstByte * 8, source, pattern, op);
  if (endBit > endByte * 8)
    Combine(destination, destinationBytes, endByte * 8, endBit, source, pattern, op);
  return WholeBytes{std::max<int64_t>(firstByte, 0),
                    std::min<int64_t>(endByte, static_cast<int64_t>(destinationBytes))};
}

// A copy from a byte-aligned source: the whole bytes in the middle are the
// source's bytes (0 where the source row has none), copied at once; only
// the partial bytes at both ends go through the word loop.
void CopyAligned(uint8_t* destination, size_t destinationBytes, int64_t firstBit, int64_t endBit,
                 const SourceRow& source, const PatternRow& pattern) {
  const WholeBytes whole =
      CombineEnds(destination, destinationBytes, firstBit, endBit, source, pattern, Copy{});
  const int64_t from = whole.from;
  const int64_t to = whole.to;
  if (to <= from) return;
  const int64_t offset = source.shift >> 3;
  const auto sourceBytes = static_cast<int64_t>(source.rowBytes);
  const int64_t sourceFrom = std::clamp<int64_t>(from + offset, 0, sourceBytes);
  const int64_t sourceTo = std::clamp<int64_t>(to + offset, 0, sourceBytes);
  // Destination bytes [from, to) take source bytes [from + offset, to + offset).
  const int64_t copyFrom = sourceFrom - offset;
  const int64_t copyTo = sourceTo - offset;
  if (copyTo <= copyFrom) {
    std::memset(destination + from, 0, static_cast<size_t>(to - from));
    return;
  }
  std::memset(destination + from, 0, static_cast<size_t>(copyFrom - from));
  std::memmove(destination + copyFrom, source.row + sourceFrom,
               static_cast<size_t>(copyTo - copyFrom));
  std::memset(destination + copyTo, 0, static_cast<size_t>(to - copyTo));
}

// Inverts the destination: the whole bytes in the middle at once, the
// partial bytes at both ends through the word loop.
void InvertInPlace(uint8_t* destination, size_t destinationBytes, int64_t firstBit, int64_t endBit,
                   const SourceRow& source, const PatternRow& pattern) {
  const WholeBytes whole =
      CombineEnds(destination, destinationBytes, firstBit, endBit, source, pattern, DstInvert{});
  for (int64_t i = whole.from; i < whole.to; ++i)
    destination[i] = static_cast<uint8_t>(~destination[i]);
}

}  // namespace

uint64_t LoadWord(const uint8_t* row, size_t rowBytes, int64_t byte) {
  if (byte >= 0 && static_cast<uint64_t>(byte) + 8 <= rowBytes) {
    uint64_t v;
    std::memcpy(&v, row + byte, 8);
    return FromBigEndian(v);
  }
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    const int64_t at = byte + i;
    v = (v << 8) | (at >= 0 && static_cast<uint64_t>(at) < rowBytes ? row[at] : 0);
  }
  return v;
}

void StoreWord(uint8_t* row, size_t rowBytes, int64_t byte, uint64_t word) {
  if (byte >= 0 && static_cast<uint64_t>(byte) + 8 <= rowBytes) {
    const uint64_t v = FromBigEndian(word);
    std::memcpy(row + byte, &v, 8);
    return;
  }
  for (int i = 0; i < 8; ++i) {
    const int64_t at = byte + i;
    if (at >= 0 && static_cast<uint64_t>(at) < rowBytes)
      row[at] = static_cast<uint8_t>(word >> (56 - 8 * i));
  }
}

uint64_t BitsAt(const uint8_t* row, size_t rowBytes, int64_t bit) {
  const int64_t byte = bit >> 3;
  const int shift = static_cast<int>(bit & 7);
  const uint64_t high = LoadWord(row, rowBytes, byte);
  if (shift == 0) return high;
  const int64_t next = byte + 8;
  const uint8_t low = next >= 0 && static_cast<uint64_t>(next) < rowBytes ? row[next] : 0;
  return (high << shift) | (low >> (8 - shift));
}

void CombineRow(uint8_t* destination, size_t destinationBytes, int64_t firstBit, int64_t endBit,
                const SourceRow& source, const PatternRow& pattern, uint8_t ropIndex) {
  if (endBit <= firstBit) return;
  auto run = [&](auto op) {
    Combine(destination, destinationBytes, firstBit, endBit, source, pattern, op);
  };
  switch (ropIndex) {
    case 0xCC:
      if (source.row != nullptr && (source.shift & 7) == 0)
        CopyAligned(destination, destinationBytes, firstBit, endBit, source, pattern);
      else
        run(Copy{});
      break;
    case 0x33: run(NotCopy{}); break;
    case 0x88: run(And{}); break;
    case 0xEE: run(Paint{}); break;
    case 0x66: run(Invert{}); break;
    case 0x55:
      InvertInPlace(destination, destinationBytes, firstBit, endBit, source, pattern);
      break;
    case 0xF0: run(PatCopy{}); break;
    case 0x00: run(Black{}); break;
    case 0xFF: run(White{}); break;
    case 0xAA: break;  // the destination unchanged
    default: run(Formula{ropIndex}); break;
  }
}

}  // namespace orvanta::detail
