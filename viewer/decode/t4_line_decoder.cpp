#include "viewer/decode/t4_line_decoder.h"

#include <algorithm>
#include <cstring>

#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_window_tables.h"

namespace {

uint64_t LoadBigEndian(const BYTE* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

// The coded stream as bits, most significant first: bytes of fill order 1
// are used as they are, others bit-reversed once as they are read.
class CodedBits {
 public:
  // Bits of Peek() that are data (or the zeros after the stream's end).
  static constexpr uint32_t kPeekBits = 57;

  CodedBits(CodedDataReader& reader, BYTE* buffer, bool reverseBytes)
      : reader_(reader), buffer_(buffer), reverse_(reverseBytes) {
    std::memset(buffer_, 0, CODED_BUFFER_BYTES);
  }

  // Bits left in the buffer; once the stream has ended, all that are left.
  uint32_t Available() const { return static_cast<uint32_t>(length_ * 8 - bitPos_); }

  // Keeps a whole 64-bit window backed by data while the stream lasts.
  void Refill() {
    if (ended_ || Available() >= 64) return;
    const size_t from = bitPos_ >> 3;
    const size_t kept = length_ - from;
    std::memmove(buffer_, buffer_ + from, kept);
    bitPos_ &= 7;
    length_ = kept;
    const UINT got = reader_.Read(buffer_ + length_, CODED_BLOCK_BYTES);
    if (reverse_)
      for (UINT k = 0; k < got; ++k) buffer_[length_ + k] = BitReverseTable[buffer_[length_ + k]];
    length_ += got;
    streamBytes_ += got;
    if (got < CODED_BLOCK_BYTES) {
      ended_ = true;
      // The stream is read as 16-bit words: a final odd byte is not used.
      if ((streamBytes_ & 1u) != 0 && length_ > 0) --length_;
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
  size_t length_ = 0;
  size_t bitPos_ = 0;
  uint64_t streamBytes_ = 0;
  bool ended_ = false;
};

// Collects pixels most significant bit first and stores them 8 bytes at a
// time; a last partial byte is stored when the line is finished.
class LineWriter {
 public:
  explicit LineWriter(BYTE* line) : out_(line), end_(line + BITBUF_BYTES) {}

  void Emit(uint32_t count, bool black) {
    const uint64_t colour = uint64_t{0} - static_cast<uint64_t>(black);  // all 0 or all 1
    if (count < 64 - pending_) {  // within the pending word
      bits_ |= (~(~uint64_t{0} >> count) >> pending_) & colour;
      pending_ += count;
      return;
    }
    // Complete the pending word, then whole words, then start a new one.
    bits_ |= colour >> pending_;
    Store();
    count -= 64 - pending_;
    // Whole words of one colour (the same bytes in either order), those
    // past the line's end dropped.
    const size_t words = count / 64;
    const size_t room = out_ < end_ ? static_cast<size_t>(end_ - out_) / 8 : 0;
    const size_t stored = words < room ? words : room;
    for (size_t w = 0; w < stored; ++w) std::memcpy(out_ + 8 * w, &colour, sizeof colour);
    out_ += 8 * words;
    count -= static_cast<uint32_t>(64 * words);
    bits_ = count == 0 ? 0 : colour << (64 - count);
    pending_ = count;
  }

  // Stores the bytes still pending and sets every byte after them to 0xFF,
  // as if the line had been filled with 0xFF before it was packed: the
  // words before were all stored by this line, so the whole line is new
  // whatever the last sink did with it. The pixels of a last partial byte
  // belong to the page, so that byte is stored too (if the line has room
  // for it), its bits after the last run left 1.
  void Finish() {
    uint32_t k = 0;
    for (; k + 8 <= pending_ && out_ < end_; k += 8, ++out_)
      *out_ = static_cast<BYTE>(bits_ >> (56 - k));
    if (k < pending_ && out_ < end_)
      *out_++ = static_cast<BYTE>((bits_ >> (56 - k)) | (0xFFu >> (pending_ - k)));
    if (out_ < end_) std::memset(out_, 0xFF, static_cast<size_t>(end_ - out_));
  }

 private:
  // A full word of pixels; words past the line's end are dropped.
  void Store() {
    if (out_ + 8 <= end_) {
      const uint64_t big = __builtin_bswap64(bits_);
      std::memcpy(out_, &big, sizeof big);
    }
    out_ += 8;
  }

  BYTE* out_;
  BYTE* end_;
  uint64_t bits_ = 0;
  uint32_t pending_ = 0;
};

// The line being decoded: its run list and its scan line, packed as each
// run completes, with the checks of a whole-line pack done run by run (a
// failed check stops the packing and the line is not delivered).
class LineInProgress {
 public:
  LineInProgress(const DecodeBuffers& buffers, LINESINK sink, RunStore& store)
      : runs_(buffers.runs), line_(buffers.line), sink_(sink), store_(store), writer_(line_) {
    Start();
  }

  // Adds a code word's value to the open entry. false: the run list is
  // full (the line needs an entry beyond the last).
  bool Add(int16_t value) {
    if (entry_ >= RUNBUFF_ENTRIES) return false;
    runs_[entry_] = static_cast<int16_t>(runs_[entry_] + value);
    if (value < 64) {
      CompleteRun();
    } else if (runs_[entry_] == EOL_VALUE) {
      ended_ = true;
    }
    return true;
  }

  // Decodes run codes at full speed while 16 bytes of data lie ahead, the
  // list has room and no check can fail; an EOL at the start of a run ends
  // the line there as Add and PackLine would. It stops before any other
  // code word (an invalid one, a run a check might reject, an EOL sum) and
  // leaves that to Add. true: line `lineCount - 1` has been delivered.
  bool FastRuns(CodedBits& bits, bool& white, uint32_t& number, uint32_t lineCount) {
    using namespace t4;
    if (error_ != 0) return false;
    const BYTE* const data = bits.Data();
    const size_t start = bits.Position();
    if (static_cast<size_t>(bits.DataEnd() - data) < (start >> 3) + 16) return false;
    // The next bits live in a register: `buffered` of them at the top of
    // `window`, the rest from `next` on. Refilling after every code word
    // without a branch keeps at least 56 bits there; bits loaded twice are
    // the same bits, so or-ing them in again changes nothing.
    const BYTE* next = data + (start >> 3);
    uint64_t window = LoadBigEndian(next) << (start & 7);
    uint32_t buffered = 64 - static_cast<uint32_t>(start & 7);
    next += 8;
    const auto position = [&] { return static_cast<size_t>(next - data) * 8 - buffered; };
    const auto consume = [&](uint32_t length) {
      window <<= length;
      buffered -= length;
      window |= LoadBigEndian(next) >> buffered;
      next += (63 - buffered) >> 3;
      buffered |= 56;
    };
    int16_t* const runs = runs_;
    int entry = entry_;
    int open = runs[entry];  // what make-up codes have added to the open entry
    uint32_t pixel = pixel_;
    LineWriter writer = writer_;
    bool inWhite = white;
    // Both loads of a code word stay within the data read.
    const BYTE* const lastNext = bits.DataEnd() - 8;
    while (next <= lastNext && entry + 3 < RUNBUFF_ENTRIES) {
      const uint16_t pair = inWhite ? kPairTables.whiteThenBlack[window >> (64 - PAIR_WINDOW_BITS)]
                                    : kPairTables.blackThenWhite[window >> (64 - PAIR_WINDOW_BITS)];
      if ((pair & PAIR_LENGTH_MASK) != 0) {
        const int run = open + static_cast<int>((pair >> PAIR_FIRST_SHIFT) & PAIR_RUN_MASK);
        const int second = static_cast<int>((pair >> PAIR_SECOND_SHIFT) & PAIR_RUN_MASK);
        if (run < 0 || pixel + static_cast<uint32_t>(run + second) > BITBUF_BYTES * 8) break;
        consume(pair & PAIR_LENGTH_MASK);
        runs[entry] = static_cast<int16_t>(run);
        runs[entry + 1] = static_cast<int16_t>(second);
        runs[entry + 2] = 0;
        open = 0;
        const bool firstBlack = (entry & 1) != 0;
        writer.Emit(static_cast<uint32_t>(run), firstBlack);
        writer.Emit(static_cast<uint32_t>(second), !firstBlack);
        pixel += static_cast<uint32_t>(run + second);
        entry += 2;
        continue;
      }
      const uint16_t code = inWhite ? kWindowTables.white[window >> (64 - WHITE_WINDOW_BITS)]
                                    : kWindowTables.black[window >> (64 - BLACK_WINDOW_BITS)];
      const uint16_t meaning = code & WINDOW_CODE_MASK;
      if (meaning >= 64) {
        if (meaning == WINDOW_EOL && open == 0) {
          // The line's mark: deliver it, then start the next line white.
          consume(code >> WINDOW_LENGTH_SHIFT);
          runs[entry] = EOL_VALUE;
          entry_ = entry;
          pixel_ = pixel;
          writer_ = writer;
          PackLine(static_cast<WORD>(number), false);
          if (++number >= lineCount) {
            bits.SetPosition(position());
            white = true;
            return true;
          }
          Start();
          entry = 0;
          open = 0;
          pixel = 0;
          writer = writer_;
          inWhite = true;
          continue;
        }
        if (meaning >= WINDOW_HUNT) break;
        const auto sum = static_cast<int16_t>(open + meaning);
        if (sum == EOL_VALUE) break;
        runs[entry] = sum;
        open = sum;
      } else {
        const int run = open + meaning;
        if (run < 0 || pixel + static_cast<uint32_t>(run) > BITBUF_BYTES * 8) break;
        runs[entry] = static_cast<int16_t>(run);
        runs[entry + 1] = 0;
        open = 0;
        writer.Emit(static_cast<uint32_t>(run), (entry & 1) != 0);
        pixel += static_cast<uint32_t>(run);
        ++entry;
        inWhite = !inWhite;
      }
      consume(code >> WINDOW_LENGTH_SHIFT);
    }
    bits.SetPosition(position());
    entry_ = entry;
    pixel_ = pixel;
    writer_ = writer;
    white = inWhite;
    return false;
  }

  // An EOL at the start of a run has ended the line.
  bool Ended() const { return ended_; }

  // Converts the line ended by its mark (`closeOpenRun`: at the end of the
  // data, where the open entry is the last run and the mark follows it),
  // hands it to the sink unless a check failed, and stores its runs. The
  // line's result; 5 when the mark finds no room.
  int PackLine(WORD number, bool closeOpenRun) {
    if (closeOpenRun) {
      if (entry_ + 2 > RUNBUFF_ENTRIES) return T4_ERROR_TOO_MANY_RUNS;
      CheckAndPack(runs_[entry_]);
      ++entry_;
      runs_[entry_] = EOL_VALUE;
    }
    ++entry_;  // past the mark
    int result = error_;
    if (result == 0) {
      writer_.Finish();
      sink_(line_, number, 0, 0);
    }
    if (!g_PrintingFlag) AppendRuns(store_, runs_, static_cast<uint32_t>(entry_));
    return result;
  }

  void Start() {
    writer_ = LineWriter(line_);
    entry_ = 0;
    runs_[0] = 0;
    pixel_ = 0;
    error_ = 0;
    ended_ = false;
  }

 private:
  void CompleteRun() {
    CheckAndPack(runs_[entry_]);
    ++entry_;
    if (entry_ < RUNBUFF_ENTRIES) runs_[entry_] = 0;
  }

  // What PackLine does with one entry; after an error the line is dead.
  void CheckAndPack(int16_t run) {
    if (error_ != 0) return;
    const int32_t roomBytes = BITBUF_BYTES - static_cast<int32_t>(pixel_ >> 3);
    if (entry_ + 1 >= RUNBUFF_ENTRIES) {
      error_ = T4_ERROR_NO_END_MARK;
    } else if (run > roomBytes * 8) {
      error_ = T4_ERROR_LINE_TOO_LONG;
    } else if (run < 0) {
      error_ = T4_ERROR_NEGATIVE_RUN;
    } else {
      writer_.Emit(static_cast<uint32_t>(run), (entry_ & 1) != 0);
      pixel_ += static_cast<uint32_t>(run);
    }
  }

  int16_t* runs_;
  BYTE* line_;
  LINESINK sink_;
  RunStore& store_;
  LineWriter writer_;
  int entry_ = 0;
  uint32_t pixel_ = 0;
  int error_ = 0;
  bool ended_ = false;
};

}  // namespace

int DecodeLines(CodedDataReader& reader, const DecodeBuffers& buffers, WORD lineCount,
                WORD fillOrder, LINESINK sink, RunStore& store) {
  using namespace t4;
  CodedBits bits(reader, buffers.coded, fillOrder != 1);
  std::memset(buffers.runs, 0, RUNBUFF_ENTRIES * sizeof(int16_t));
  LineInProgress line(buffers, sink, store);

  // Where the next code word starts: hunting for an EOL with `zeros` 0 bits
  // counted, or at the first level of the white or the black part.
  enum class Part { Hunting, White, Black };
  Part part = Part::Hunting;
  uint32_t zeros = 0;
  uint32_t number = 0;

  for (;;) {
    if (part != Part::Hunting) {
      bool white = part == Part::White;
      if (line.FastRuns(bits, white, number, lineCount)) return 0;
      part = white ? Part::White : Part::Black;
    }
    bits.Refill();
    const uint32_t available = bits.Available();
    if (available == 0) break;
    const uint64_t window = bits.Peek();
    int16_t value;
    if (part == Part::Hunting) {
      const uint32_t visible = std::min(available, CodedBits::kPeekBits);
      const uint32_t leading = window == 0 ? 64u : static_cast<uint32_t>(__builtin_clzll(window));
      if (leading >= visible) {
        zeros = std::min<uint32_t>(zeros + visible, 11);
        bits.Skip(visible);
        continue;
      }
      bits.Skip(leading + 1);
      if (zeros + leading < 11) {
        zeros = 0;
        continue;
      }
      value = EOL_VALUE;
      part = Part::White;
    } else {
      const bool white = part == Part::White;
      const uint16_t code = white ? kWindowTables.white[window >> (64 - WHITE_WINDOW_BITS)]
                                  : kWindowTables.black[window >> (64 - BLACK_WINDOW_BITS)];
      const uint32_t length = code >> WINDOW_LENGTH_SHIFT;
      if (length > available) break;  // the data ends inside a code word
      bits.Skip(length);
      const uint16_t meaning = code & WINDOW_CODE_MASK;
      if (meaning == WINDOW_EOL) {
        value = EOL_VALUE;
        part = Part::White;
      } else if (meaning >= WINDOW_HUNT) {
        part = Part::Hunting;
        zeros = meaning - WINDOW_HUNT;
        continue;
      } else {
        value = static_cast<int16_t>(meaning);
        if (value < 64) part = white ? Part::Black : Part::White;
      }
    }

    if (!line.Add(value)) return T4_ERROR_TOO_MANY_RUNS;
    if (line.Ended()) {
      const int result = line.PackLine(static_cast<WORD>(number), false);
      if (++number >= lineCount) return result;
      line.Start();
    }
  }

  // End of data: the open entry is the line's last run.
  return line.PackLine(static_cast<WORD>(number), true);
}
