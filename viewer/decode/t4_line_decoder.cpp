#include "viewer/decode/t4_line_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_window_tables.h"

namespace {

uint64_t LoadBigEndian(const BYTE* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __builtin_bswap64(word);
}

// The tables of one colour's code words, and those of the other colour.
struct ColourCodes {
  const uint16_t* pairs;  // a terminating code word of this colour, then one of the other
  const uint16_t* codes;  // one code word of this colour
  uint32_t codeShift;     // a 64-bit window shifted right by it indexes `codes`
  const ColourCodes* other;
  bool white;
};

extern const ColourCodes kBlackCodes;
constexpr ColourCodes kWhiteCodes{t4::kPairTables.whiteThenBlack, t4::kWindowTables.white,
                                  64 - t4::kWhiteWindowBits, &kBlackCodes, true};
constexpr ColourCodes kBlackCodes{t4::kPairTables.blackThenWhite, t4::kWindowTables.black,
                                  64 - t4::kBlackWindowBits, &kWhiteCodes, false};

// The coded stream as bits, most significant first: bytes of fill order 1
// are used as they are, others bit-reversed once as they are read.
class CodedBits {
 public:
  // Bits of Peek() that are data (or the zeros after the stream's end).
  static constexpr uint32_t kPeekBits = 57;

  CodedBits(CodedDataReader& reader, BYTE* buffer, bool reverseBytes)
      : reader_(reader), buffer_(buffer), reverse_(reverseBytes) {
    std::memset(buffer_, 0, kCodedBufferBytes);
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
    const UINT got = reader_.Read(buffer_ + length_, kCodedBlockBytes);
    if (reverse_)
      for (UINT k = 0; k < got; ++k) buffer_[length_ + k] = BitReverseTable[buffer_[length_ + k]];
    length_ += got;
    streamBytes_ += got;
    if (got < kCodedBlockBytes) {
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

// kTailFrom[p]: the bits of a word from pixel p to its end.
constexpr std::array<uint64_t, 64> kTailFrom = [] {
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

// The line being decoded: its run list and its scan line, packed as each
// run completes, with the checks of a whole-line pack done run by run (a
// failed check stops the packing and the line is not delivered).
class LineInProgress {
 public:
  LineInProgress(const DecodeBuffers& buffers, LINESINK sink, RunStore* store)
      : runs_(buffers.runs), line_(buffers.line), sink_(sink), store_(store), writer_(line_) {
    Start();
  }

  // Adds a code word's value to the open entry. false: the run list is
  // full (the line needs an entry beyond the last).
  bool Add(int16_t value) {
    if (entry_ >= kRunbuffEntries) return false;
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
  // leaves that to Add; so does a line whose open entry holds make-up codes
  // that Add has read. true: line `lineCount - 1` has been delivered.
  [[gnu::noinline]] bool FastRuns(CodedBits& bits, bool& white, uint32_t& number,
                                  uint32_t lineCount) {
    if (error_ != DecodeError::None || pixel_ >= kBitbufBytes * 8 || runs_[entry_] != 0)
      return false;
    if (static_cast<size_t>(bits.DataEnd() - bits.Data()) < (bits.Position() >> 3) + 16)
      return false;
    FastRun run{BitWindow(bits), runs_ + entry_, runs_ + kRunbuffEntries - 3, writer_.Take(),
                white ? &kWhiteCodes : &kBlackCodes};
    Fast step = Fast::Stopped;
    while (run.bits.HasData() && run.slot < run.lastSlot) {
      step = TakePair(run);
      if (step == Fast::Going) [[likely]]
        continue;
      if (step == Fast::NotAPair) step = TakeCodeWords(run, number, lineCount);
      if (step != Fast::Going) break;
    }
    bits.SetPosition(run.bits.Position());
    if (step == Fast::PageDone) {
      white = true;
      return true;
    }
    entry_ = static_cast<int>(run.slot - runs_);
    writer_.Put(run.pending);
    pixel_ = writer_.Pixels();
    white = run.colour->white;
    return false;
  }

  // An EOL at the start of a run has ended the line.
  bool Ended() const { return ended_; }

  // Converts the line ended by its mark (`closeOpenRun`: at the end of the
  // data, where the open entry is the last run and the mark follows it),
  // hands it to the sink unless a check failed, and stores its runs. The
  // line's result; TooManyRuns when the mark finds no room.
  DecodeError PackLine(WORD number, bool closeOpenRun) {
    if (closeOpenRun) {
      if (entry_ + 2 > kRunbuffEntries) return DecodeError::TooManyRuns;
      CheckAndPack(runs_[entry_]);
      ++entry_;
      runs_[entry_] = EOL_VALUE;
    }
    ++entry_;  // past the mark
    const DecodeError result = error_;
    if (result == DecodeError::None) {
      writer_.Finish();
      sink_(line_, number, 0, 0);
    }
    if (store_ != nullptr) AppendRuns(*store_, runs_, static_cast<uint32_t>(entry_));
    return result;
  }

  void Start() {
    writer_ = LineWriter(line_);
    entry_ = 0;
    runs_[0] = 0;
    pixel_ = 0;
    error_ = DecodeError::None;
    ended_ = false;
  }

 private:
  // Where a fast decode stands: its bits, the open entry of the run list
  // and the last one it may fill, the word being filled (handed back to the
  // writer before the writer is used) and the colour of the next code word.
  // A small value, so that it stays in registers.
  struct FastRun {
    BitWindow bits;
    int16_t* slot;
    int16_t* lastSlot;
    LineWriter::Pending pending;
    const ColourCodes* colour;
  };

  // What a step of the fast decode leaves: go on, the code words are no
  // pair (for TakePair), stop and leave the rest to Add, or the last line
  // has been delivered.
  enum class Fast { Going, NotAPair, Stopped, PageDone };

  // Two terminating code words at once.
  [[gnu::always_inline]] Fast TakePair(FastRun& run) {
    using namespace t4;
    const uint32_t pair = run.colour->pairs[run.bits.head >> (64 - kPairWindowBits)];
    if ((pair & kPairLengthMask) == 0) [[unlikely]]
      return Fast::NotAPair;
    const uint32_t first = (pair >> kPairFirstShift) & kPairRunMask;
    const uint32_t second = pair >> kPairSecondShift;
    // Within the pending word the line has room for the pair.
    const bool inWord = run.pending.EmitPairInWord(first, second);
    if (!inWord) {
      writer_.Put(run.pending);
      if (first + second > writer_.Room()) return Fast::Stopped;
    }
    run.bits.Consume(pair & kPairLengthMask);
    run.slot[0] = static_cast<int16_t>(first);
    run.slot[1] = static_cast<int16_t>(second);
    run.slot[2] = 0;
    run.slot += 2;
    if (inWord) [[likely]]
      return Fast::Going;
    writer_.Emit(first);
    writer_.Emit(second);
    run.pending = writer_.Take();
    return writer_.Full() ? Fast::Stopped : Fast::Going;
  }

  // One code word at a time: after a make-up code the entry stays open and
  // the code words that follow are read here until one closes it.
  [[gnu::always_inline]] Fast TakeCodeWords(FastRun& run, uint32_t& number, uint32_t lineCount) {
    using namespace t4;
    int open = 0;
    for (;;) {
      const uint16_t code = run.colour->codes[run.bits.head >> run.colour->codeShift];
      const uint32_t meaning = code & kWindowCodeMask;
      const uint32_t length = code >> kWindowLengthShift;
      if (meaning < 64) return TakeTerminating(run, open + static_cast<int>(meaning), length);
      // Fill bits before an EOL: more zeros than the table sees, then the 1
      // that ends the EOL, if it lies within the bits at hand.
      const uint32_t fillLength =
          meaning == kWindowFill ? static_cast<uint32_t>(__builtin_clzll(run.bits.window | 1)) + 1
                                 : 0;
      if (open == 0 && (meaning == kWindowEol || (fillLength != 0 && fillLength <= 56)))
        return EndLineAtMark(run, meaning == kWindowEol ? length : fillLength, number, lineCount);
      const auto sum = static_cast<int16_t>(open + static_cast<int>(meaning));
      if (meaning >= kWindowHunt || sum == EOL_VALUE) return Fast::Stopped;
      run.bits.Consume(length);
      run.slot[0] = sum;
      open = sum;
      if (!run.bits.HasData()) return Fast::Stopped;
    }
  }

  // The terminating code word (`length` bits) that closes the open entry
  // with `runLength` pixels.
  [[gnu::always_inline]] Fast TakeTerminating(FastRun& run, int runLength, uint32_t length) {
    writer_.Put(run.pending);
    if (runLength < 0 || static_cast<uint32_t>(runLength) > writer_.Room()) return Fast::Stopped;
    run.bits.Consume(length);
    run.slot[0] = static_cast<int16_t>(runLength);
    run.slot[1] = 0;
    ++run.slot;
    writer_.Emit(static_cast<uint32_t>(runLength));
    run.pending = writer_.Take();
    run.colour = run.colour->other;
    return writer_.Full() ? Fast::Stopped : Fast::Going;
  }

  // The line's mark (`length` bits, fill included) at the start of a run:
  // the line is delivered, and the next one starts white.
  [[gnu::always_inline]] Fast EndLineAtMark(FastRun& run, uint32_t length, uint32_t& number,
                                            uint32_t lineCount) {
    run.bits.Consume(length);
    // Up to 56 fill bits went: only the refilled window holds what follows.
    run.bits.head = run.bits.window;
    run.slot[0] = EOL_VALUE;
    entry_ = static_cast<int>(run.slot - runs_);
    writer_.Put(run.pending);
    pixel_ = writer_.Pixels();
    PackLine(static_cast<WORD>(number), false);
    if (++number >= lineCount) return Fast::PageDone;
    Start();
    run.slot = runs_;
    run.pending = writer_.Take();
    run.colour = &kWhiteCodes;
    return Fast::Going;
  }

  void CompleteRun() {
    CheckAndPack(runs_[entry_]);
    ++entry_;
    if (entry_ < kRunbuffEntries) runs_[entry_] = 0;
  }

  // What PackLine does with one entry; after an error the line is dead.
  void CheckAndPack(int16_t run) {
    if (error_ != DecodeError::None) return;
    const int32_t roomBytes = kBitbufBytes - static_cast<int32_t>(pixel_ >> 3);
    if (entry_ + 1 >= kRunbuffEntries) {
      error_ = DecodeError::NoEndMark;
    } else if (run > roomBytes * 8) {
      error_ = DecodeError::LineTooLong;
    } else if (run < 0) {
      error_ = DecodeError::NegativeRun;
    } else {
      writer_.Emit(static_cast<uint32_t>(run));
      pixel_ += static_cast<uint32_t>(run);
    }
  }

  int16_t* runs_;
  BYTE* line_;
  LINESINK sink_;
  RunStore* store_;  // none while a print job decodes
  LineWriter writer_;
  int entry_ = 0;
  uint32_t pixel_ = 0;
  DecodeError error_ = DecodeError::None;
  bool ended_ = false;
};

}  // namespace

DecodeError DecodeLines(CodedDataReader& reader, const DecodeBuffers& buffers, WORD lineCount,
                        WORD fillOrder, LINESINK sink, RunStore* store) {
  using namespace t4;
  CodedBits bits(reader, buffers.coded, fillOrder != 1);
  std::memset(buffers.runs, 0, kRunbuffEntries * sizeof(int16_t));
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
      if (line.FastRuns(bits, white, number, lineCount)) return DecodeError::None;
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
      const uint16_t code = white ? kWindowTables.white[window >> (64 - kWhiteWindowBits)]
                                  : kWindowTables.black[window >> (64 - kBlackWindowBits)];
      const uint32_t length = code >> kWindowLengthShift;
      if (length > available) break;  // the data ends inside a code word
      bits.Skip(length);
      const uint16_t meaning = code & kWindowCodeMask;
      if (meaning == kWindowEol) {
        value = EOL_VALUE;
        part = Part::White;
      } else if (meaning >= kWindowHunt) {
        part = Part::Hunting;
        zeros = meaning - kWindowHunt;
        continue;
      } else {
        value = static_cast<int16_t>(meaning);
        if (value < 64) part = white ? Part::Black : Part::White;
      }
    }

    if (!line.Add(value)) return DecodeError::TooManyRuns;
    if (line.Ended()) {
      const DecodeError result = line.PackLine(static_cast<WORD>(number), false);
      if (++number >= lineCount) return result;
      line.Start();
    }
  }

  // End of data: the open entry is the line's last run.
  return line.PackLine(static_cast<WORD>(number), true);
}
