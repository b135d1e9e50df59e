// Packs a line's runs into its scan line, 64 pixels at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "viewer/decode/t4_decoder.h"

namespace t4 {

// kTailFrom[p]: the bits of a word from pixel p to its end.
inline constexpr std::array<uint64_t, 64> kTailFrom = [] {
  std::array<uint64_t, 64> tails{};
  for (uint32_t p = 0; p < 64; ++p) tails[p] = ~uint64_t{0} >> p;
  return tails;
}();

// Collects pixels most significant bit first and stores them 8 bytes at a
// time. Runs alternate in colour, white first, so a run is kept as the
// place where the colour changes: from the end of each run to the end of
// the word the bits are flipped, and the word's tail always holds the
// colour of the next run.
class LineWriter {
 public:
  explicit LineWriter(BYTE* line) : out_(line), end_(line + kBitbufBytes) {}

  // The word being filled: a small value, so that a decoding loop can keep
  // it in registers and hand it back.
  struct Pending {
    uint64_t bits = 0;
    uint32_t pos = 0;  // pixels of the word so far

    // Two runs, the first of the colour of the next run, if they end within
    // the word; false (and nothing emitted) otherwise.
    bool EmitPairInWord(uint32_t first, uint32_t second) {
      const uint32_t firstEnd = pos + first;
      const uint32_t secondEnd = firstEnd + second;
      if (secondEnd >= 64) return false;
      bits ^= kTailFrom[firstEnd] ^ kTailFrom[secondEnd];
      pos = secondEnd;
      return true;
    }
  };

  Pending Take() const { return pending_; }
  void Put(Pending pending) { pending_ = pending; }

  // The next run.
  void Emit(uint32_t count) {
    pending_.pos += count;
    if (pending_.pos < 64) [[likely]] {
      pending_.bits ^= kTailFrom[pending_.pos];
      return;
    }
    // The run reached the word's end: the word is stored, then the whole
    // words of the run's colour after it, and the run ends in a new word.
    const uint64_t colour = uint64_t{0} - (pending_.bits & 1);  // the tail: the run's colour
    Store(pending_.bits);
    if (pending_.pos >= 128) out_ = FillWords(out_, end_, colour, pending_.pos / 64 - 1);
    pending_.pos %= 64;
    pending_.bits = colour ^ kTailFrom[pending_.pos];
  }

  // Pixels emitted, while they fit the line.
  uint32_t Pixels() const { return kBitbufBytes * 8 - Room(); }
  // Pixels the line still has room for.
  uint32_t Room() const { return static_cast<uint32_t>(end_ - out_) * 8 - pending_.pos; }
  bool Full() const { return out_ == end_; }

  // Stores the pixels still pending and sets every byte after them to 0xFF,
  // as if the line had been filled with 0xFF before it was packed: the
  // words before were all stored by this line, so the whole line is new
  // whatever the last sink did with it. The pixels of a last partial byte
  // belong to the page, so that byte is stored too (if the line has room
  // for it), its bits after the last run left 1.
  void Finish() {
    if (out_ < end_) {
      Store(pending_.bits | (~uint64_t{0} >> pending_.pos));
      if (out_ < end_) std::memset(out_, 0xFF, static_cast<size_t>(end_ - out_));
    }
  }

 private:
  // A full word of pixels; words past the line's end are dropped.
  void Store(uint64_t word) {
    if (out_ < end_) {
      const uint64_t big = __builtin_bswap64(word);
      std::memcpy(out_, &big, sizeof big);
      out_ += 8;
    }
  }

  // `count` words of `colour` (the same byte throughout) from `out` on;
  // words past the line's end are dropped. Where the next word goes.
  [[gnu::noinline]] static BYTE* FillWords(BYTE* out, BYTE* end, uint64_t colour, size_t count) {
    const size_t bytes = std::min(8 * count, static_cast<size_t>(end - out));
    std::memset(out, static_cast<int>(colour & 0xFF), bytes);
    return out + bytes;
  }

  BYTE* out_;
  BYTE* end_;
  Pending pending_;
};

}  // namespace t4
