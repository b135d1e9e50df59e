// The coded data of a page as a stream of bits, most significant first,
// for the decoding loops: a buffer refilled from the file, and a register
// window over it for the fast loops.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "viewer/decode/coded_data_reader.h"
#include "viewer/decode/t4_line_decoder.h"

namespace t4 {

inline uint64_t LoadBigEndian(const BYTE* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

// The place in the stream's buffer, copied into a decoding loop so that it
// stays in registers while the loop stores elsewhere.
struct BitCursor {
  const BYTE* data;
  size_t pos;  // bits
  size_t end;  // bits read into the buffer

  uint32_t Available() const { return static_cast<uint32_t>(end - pos); }
  // The next 64 bits (zeros past the data), most significant first.
  uint64_t Peek() const {
    uint64_t word;
    std::memcpy(&word, data + (pos >> 3), sizeof word);
    return __builtin_bswap64(word) << (pos & 7);
  }
  void Skip(uint32_t bits) { pos += bits; }
};

// The coded stream as bits, most significant first: bytes of fill order 1
// are used as they are, others bit-reversed once as they are read. The
// one-dimensional decoder reads the stream as 16-bit words, so that a final
// odd byte is not used; the other codings use every byte.
class CodedBits {
 public:
  // Bits of Peek() that are data (or the zeros after the stream's end).
  static constexpr uint32_t kPeekBits = 57;

  CodedBits(CodedDataReader& reader, BYTE* buffer, bool reverseBytes, bool wholeWords = true)
      : reader_(reader), buffer_(buffer), reverse_(reverseBytes), wholeWords_(wholeWords) {
    std::memset(buffer_, 0, kCodedBufferBytes);
  }

  // Bits left in the buffer; once the stream has ended, all that are left.
  uint32_t Available() const { return static_cast<uint32_t>(length_ * 8 - bitPos_); }

  // Keeps a whole 64-bit window backed by data while the stream lasts (or
  // `bits` of them, up to kRefillBits).
  static constexpr size_t kRefillBits = 8 * (kCodedBufferBytes - kCodedBlockBytes - 8);
  void Refill(size_t bits = 64) {
    if (ended_ || Available() >= bits) return;
    const size_t from = bitPos_ >> 3;
    const size_t kept = length_ - from;
    std::memmove(buffer_, buffer_ + from, kept);
    bitPos_ &= 7;
    length_ = kept;
    // The buffer holds a block, what was kept, and 8 bytes of zeros.
    const auto room = static_cast<UINT>(kCodedBufferBytes - 8 - kept);
    const UINT got = reader_.Read(buffer_ + length_, room);
    if (reverse_)
      for (UINT k = 0; k < got; ++k) buffer_[length_ + k] = BitReverseTable[buffer_[length_ + k]];
    length_ += got;
    streamBytes_ += got;
    if (got < room) {
      ended_ = true;
      if (wholeWords_ && (streamBytes_ & 1u) != 0 && length_ > 0) --length_;
      if (length_ * 8 < bitPos_) bitPos_ = length_ * 8;
    }
    std::memset(buffer_ + length_, 0, 8);
  }

  // The next 64 bits, most significant first; the top kPeekBits are valid.
  uint64_t Peek() const {
    uint64_t word;
    std::memcpy(&word, buffer_ + (bitPos_ >> 3), sizeof word);
    return __builtin_bswap64(word) << (bitPos_ & 7);
  }

  void Skip(uint32_t bits) { bitPos_ += bits; }

  // The place as a cursor, and back from one. A cursor with fewer than
  // 64 bits left is refilled through the stream while it lasts.
  BitCursor Cursor() const { return {buffer_, bitPos_, length_ * 8}; }
  void Resume(const BitCursor& cursor) { bitPos_ = cursor.pos; }
  void Refill(BitCursor& cursor) {
    if (cursor.Available() >= 64 || ended_) return;
    bitPos_ = cursor.pos;
    Refill();
    cursor = Cursor();
  }

  // Skips to the next byte boundary of the stream.
  void AlignToByte() { bitPos_ = (bitPos_ + 7) & ~size_t{7}; }

  // For a loop that reads the buffer itself: the data, the position, and
  // the end of the bytes read.
  const BYTE* Data() const { return buffer_; }
  size_t Position() const { return bitPos_; }
  void SetPosition(size_t bitPos) { bitPos_ = bitPos; }
  const BYTE* DataEnd() const { return buffer_ + length_; }

 private:
  CodedDataReader& reader_;
  BYTE* buffer_;
  bool reverse_;
  bool wholeWords_;
  size_t length_ = 0;
  size_t bitPos_ = 0;
  uint64_t streamBytes_ = 0;
  bool ended_ = false;
};

// The bits ahead of a fast decode, in a register: `buffered` of them at
// the top of `window`, the rest from `next` on. Refilling after every code
// word without a branch keeps at least 56 bits there; bits loaded twice are
// the same bits, so or-ing them in again changes nothing.
struct BitWindow {
  explicit BitWindow(const CodedBits& bits)
      : data(bits.Data()),
        next(data + (bits.Position() >> 3)),
        window(LoadBigEndian(next) << (bits.Position() & 7)),
        head(window),
        buffered(64 - static_cast<uint32_t>(bits.Position() & 7)),
        lastNext(bits.DataEnd() - 8) {
    next += 8;
  }

  // Both loads of a code word stay within the data read.
  bool HasData() const { return next <= lastNext; }
  // The bit position in the coded buffer of the next code word.
  size_t Position() const { return static_cast<size_t>(next - data) * 8 - buffered; }

  void Consume(uint32_t length) {
    window <<= length;
    head = window;
    buffered -= length;
    window |= LoadBigEndian(next) >> buffered;
    next += (63 - buffered) >> 3;
    buffered |= 56;
  }

  const BYTE* data;
  const BYTE* next;
  uint64_t window;
  // The window before its refill: after a code word (13 bits at most) its
  // top 43 bits or more are the next bits already, enough for any table,
  // so the next lookup need not wait for the refill.
  uint64_t head;
  uint32_t buffered;
  const BYTE* lastNext;
};

// One step of the hunt for an EOL (eleven or more 0 bits, then a 1) over
// the bits `window` shows of the `available` ones: true once the EOL's 1
// is taken; `zeros` counts the 0 bits seen before (up to 11).
inline bool HuntEolStep(CodedBits& bits, uint32_t available, uint64_t window, uint32_t& zeros) {
  const uint32_t visible = std::min(available, CodedBits::kPeekBits);
  const uint32_t leading = window == 0 ? 64u : static_cast<uint32_t>(__builtin_clzll(window));
  if (leading >= visible) {
    zeros = std::min<uint32_t>(zeros + visible, 11);
    bits.Skip(visible);
    return false;
  }
  bits.Skip(leading + 1);
  if (zeros + leading >= 11) return true;
  zeros = 0;
  return false;
}

}  // namespace t4
