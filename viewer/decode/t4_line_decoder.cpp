#include "viewer/decode/t4_line_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "viewer/decode/coded_bits.h"
#include "viewer/decode/line_writer.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_window_tables.h"

namespace {

using t4::BitWindow;
using t4::CodedBits;
using t4::LineWriter;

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
      if (!HuntEolStep(bits, available, window, zeros)) continue;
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
