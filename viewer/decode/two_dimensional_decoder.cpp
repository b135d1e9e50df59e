#include "viewer/decode/two_dimensional_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "viewer/decode/coded_bits.h"
#include "viewer/decode/coded_data_reader.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_window_tables.h"

namespace {

using t4::BitCursor;
using t4::CodedBits;

// A line holds at most this many changes: its runs and its mark then fit
// the run list.
constexpr int kMaxChanges = kRunbuffEntries - 2;
// The widest line the line buffer holds.
constexpr int kMaxWidth = kBitbufBytes * 8;
// A line's pixels in 64-bit words, and two more for the marks at its end.
constexpr int kLineWords = kMaxWidth / 64 + 2;

// The mode codes of a two-dimensional line, by the next 7 bits of the
// stream: what the code says and how long it is, packed in a word so that
// a lookup stays in a register.
enum class Mode : uint8_t { Vertical, Pass, Horizontal, Extension, Zeros };
struct ModeCode {
  uint16_t packed;  // offset + 3 (vertical: a1 - b1), length, mode: 4 bits each

  constexpr ModeCode() : packed(0) {}
  constexpr ModeCode(Mode mode, int offset, int length)
      : packed(static_cast<uint16_t>((offset + 3) << 8 | length << 4 | static_cast<int>(mode))) {}
  Mode mode() const { return static_cast<Mode>(packed & 0xF); }
  uint32_t length() const { return (packed >> 4) & 0xF; }
  int offset() const { return (packed >> 8) - 3; }
};
constexpr int kModeBits = 7;

constexpr std::array<ModeCode, 1u << kModeBits> kModeCodes = [] {
  struct Word {
    const char* bits;
    ModeCode code;
  };
  constexpr Word kWords[] = {
      {"1", {Mode::Vertical, 0, 1}},        {"011", {Mode::Vertical, 1, 3}},
      {"010", {Mode::Vertical, -1, 3}},     {"001", {Mode::Horizontal, 0, 3}},
      {"0001", {Mode::Pass, 0, 4}},         {"000011", {Mode::Vertical, 2, 6}},
      {"000010", {Mode::Vertical, -2, 6}},  {"0000011", {Mode::Vertical, 3, 7}},
      {"0000010", {Mode::Vertical, -3, 7}}, {"0000001", {Mode::Extension, 0, 7}},
      {"0000000", {Mode::Zeros, 0, 7}},
  };
  std::array<ModeCode, 1u << kModeBits> table{};
  for (const Word& word : kWords) {
    unsigned prefix = 0;
    int length = 0;
    for (const char* b = word.bits; *b != '\0'; ++b, ++length) prefix = prefix * 2 + (*b == '1');
    const unsigned first = prefix << (kModeBits - length);
    for (unsigned k = 0; k < (1u << (kModeBits - length)); ++k) table[first + k] = word.code;
  }
  return table;
}();

// The bits of a word list things top first: the word without its first.
constexpr uint64_t WithoutFirst(uint64_t bits) {
  return bits & ~((uint64_t{1} << 63) >> __builtin_clzll(bits));
}

// The changes of a line to one colour, 64 pixels to a word, the leftmost
// pixel in the top bit, and which words hold any, so that a search for the
// next change skips a long run at once.
struct ChangeMask {
  std::array<uint64_t, kLineWords> words{};
  uint64_t holding[2] = {0, 0};  // bit w (top first) of the pair: words[w] is not 0

  // The first change at `from` or after it; the marks at the end of the
  // line make sure there is one.
  int Next(int from) const {
    int word = from >> 6;
    const uint64_t here = words[static_cast<size_t>(word)] & (~uint64_t{0} >> (from & 63));
    if (here != 0) [[likely]]
      return word * 64 + __builtin_clzll(here);
    ++word;
    const uint64_t low = word < 64 ? holding[0] & (~uint64_t{0} >> word) : 0;
    const uint64_t high = holding[1] & (word <= 64 ? ~uint64_t{0} : ~uint64_t{0} >> (word - 64));
    word = low != 0 ? __builtin_clzll(low) : 64 + __builtin_clzll(high);
    return word * 64 + __builtin_clzll(words[static_cast<size_t>(word)]);
  }
};

// How the decoding of a line's code ended.
enum class LineEnd {
  Complete,  // the line reached its width
  AtEol,     // an EOL came first; it has been read
  Bad,       // a code word that does not fit; hunting for the next EOL from `zeros`
  DataEnd,   // the data ended within the line
  TooManyChanges,
};

// Where a line's code stands while it is decoded.
struct LineState {
  int a0 = -1;     // two-dimensional: the imaginary pixel before the line, b1 may be its first
  int colour = 0;  // of a0: 0 white, 1 black
  // The words of the line above's masks that a0 lies in, kept at hand.
  int aboveWord = -1;
  uint64_t aboveToBlack = 0;
  uint64_t aboveToWhite = 0;
  bool started = false;
  uint32_t zeros = 0;  // after a code word that does not fit: 0 bits already seen of the EOL
  int end = 0;         // once the line has ended: how far it is known
};

// A step of a line's decoding either goes on or ends the line.
enum class Step { Going, Ended };

// The bits a decoding step reads: a register window while the buffer has
// data well ahead (kFastBytes, more than any one step takes), else the
// buffer itself through a cursor, refilled as the step goes.
constexpr int kFastBytes = 256;

class FastBits {
 public:
  explicit FastBits(const CodedBits& bits) : window_(bits) {}
  bool Ahead() const { return window_.next + kFastBytes <= window_.lastNext; }
  void Prepare() {}
  uint64_t Peek() const { return window_.head; }
  uint32_t Available() const { return 64; }
  void Skip(uint32_t bits) {
    if (bits != 0) window_.Consume(bits);
  }
  size_t Position() const { return window_.Position(); }

 private:
  t4::BitWindow window_;
};

class SlowBits {
 public:
  explicit SlowBits(CodedBits& bits) : bits_(bits), cursor_(bits.Cursor()) {}
  void Prepare() { bits_.Refill(cursor_); }
  uint64_t Peek() const { return cursor_.Peek(); }
  uint32_t Available() const { return cursor_.Available(); }
  void Skip(uint32_t bits) { cursor_.Skip(bits); }
  size_t Position() const { return cursor_.pos; }

 private:
  CodedBits& bits_;
  BitCursor cursor_;
};

// The page's lines, decoded against the line above. Lines are kept as masks
// of 64 pixels to a word, the leftmost pixel in the top bit. The line
// being decoded is its run list and a mask of the places where its colour
// changes; when it ends its pixels follow from that mask, and so do the
// two masks it is the line above in: where it changes to black and where
// to white, both marked at its width and one past it (a change at the
// width is the imaginary one after the line's last; past that b2 cannot
// be).
class ChangeDecoder {
  // The line's runs so far: the run list, and the mask of the places where
  // the colour changes.
  struct Runs {
    int16_t* list;
    uint64_t* changes;
    int entries = 0;
    int start = 0;         // where the current run began
    uint64_t touched = 0;  // bit w (top first): changes[w] may not be 0
    // The changes in word `wordIndex`, kept here until the line leaves it.
    int wordIndex = 0;
    uint64_t word = 0;

    // The run of the current colour up to `position`, where the colour
    // changes (or the line ends). false: the run list is full. Inlined at
    // every use: one call left out of line keeps the runs in memory
    // throughout the decoding loops.
    [[gnu::always_inline]] bool Add(int position) {
      if (entries >= kMaxChanges) return false;
      list[entries++] = static_cast<int16_t>(position - start);
      start = position;
      if ((position >> 6) != wordIndex) {
        Flush();
        wordIndex = position >> 6;
      }
      // Two changes at one place (a run of 0) are none; one at the width
      // changes nothing the line holds.
      word ^= (uint64_t{1} << 63) >> (position & 63);
      return true;
    }

    void Flush() {
      changes[wordIndex] ^= word;
      touched |= (uint64_t{1} << 63) >> (wordIndex & 63);
      word = 0;
    }
  };

 public:
  ChangeDecoder(const DecodeBuffers& buffers, uint32_t width, LINESINK sink, RunStore* store)
      : list_(buffers.runs),
        line_(buffers.line),
        sink_(sink),
        store_(store),
        width_(static_cast<int>(std::clamp<uint32_t>(width, 1, kMaxWidth))),
        words_((width_ + 63) / 64) {
    WhiteReference();
    StartLine();
  }

  // The line above a strip's first line: all white, all known.
  void WhiteReference() {
    toBlack_ = ChangeMask{};
    toWhite_ = ChangeMask{};
    MarkEnd();
    known_ = width_ + 1;
    aboveInBuffer_ = false;
  }

  // Forgets the line decoded so far.
  void StartLine() {
    ClearChanges(runs_.changes, runs_.touched);
    runs_ = Runs{list_, runs_.changes};
    line = LineState{};
  }

  // Whether the line has begun: a code word of it has been read (EOLs and
  // zeros aside).
  bool Started() const { return line.started; }
  // Hunting after a bad code word: 0 bits already counted towards the EOL.
  uint32_t Zeros() const { return line.zeros; }

  // Decodes a two-dimensional line against the line above.
  LineEnd DecodeModes(CodedBits& bits) {
    return Decode(bits, [this](auto& source, Runs& runs, LineState& at, LineEnd& ended) {
      return ModeStep(source, runs, at, ended);
    });
  }

  // Decodes a one-dimensional line: runs white first up to the width. With
  // `eolsEndLines` an EOL ends the line (T.4); without, it is a code word
  // that does not fit (rows without EOLs).
  LineEnd DecodeRuns(CodedBits& bits, bool eolsEndLines) {
    return Decode(bits,
                  [this, eolsEndLines](auto& source, Runs& runs, LineState& at, LineEnd& ended) {
                    return RunStep(source, runs, at, eolsEndLines, ended);
                  });
  }

  // Reads bits up to the end of the next EOL; false when the data ends
  // first. Counts on from `zeros` 0 bits already seen.
  static bool Hunt(CodedBits& bits, uint32_t zeros) {
    for (;;) {
      bits.Refill();
      const uint32_t available = bits.Available();
      if (available == 0) return false;
      if (t4::HuntEolStep(bits, available, bits.Peek(), zeros)) return true;
    }
  }

  // Hands the line to the sink and the run store as line `number`, and
  // makes it the line above the next. The pixels after the last run are 1.
  // At the end of the data the last run is kept even when empty, as a
  // one-dimensional line's is.
  void Deliver(WORD number, bool atDataEnd) {
    const int last = line.end - runs_.start;
    if (last > 0 || atDataEnd) list_[runs_.entries++] = static_cast<int16_t>(last);
    list_[runs_.entries++] = EOL_VALUE;
    const auto entries = static_cast<uint32_t>(runs_.entries);
    PackAndTakeAsReference();
    sink_(line_, number, 0, 0);
    if (store_ != nullptr) AppendRuns(*store_, list_, entries);
  }

 private:
  // A change at the width of 4096 lies in a word no line reads.
  static void ClearChanges(uint64_t* changes, uint64_t touched) {
    for (; touched != 0; touched = WithoutFirst(touched))
      changes[static_cast<size_t>(__builtin_clzll(touched))] = 0;
  }

  // Whether the complete line just decoded changes where the line above
  // (complete as well, and still in the line buffer) does: then its pixels
  // and its masks are those already in place. A change at the width
  // changes nothing the line holds.
  bool SameAsAbove(uint64_t inLine) const {
    if (!aboveInBuffer_ || known_ <= width_ || line.end < width_) return false;
    const uint64_t touched = runs_.touched & inLine;
    if (touched != (aboveTouched_ & inLine)) return false;
    const int lastWord = width_ >> 6;
    const uint64_t beforeWidth = ~(~uint64_t{0} >> (width_ & 63));
    for (uint64_t left = touched; left != 0; left = WithoutFirst(left)) {
      const int w = __builtin_clzll(left);
      uint64_t differ = runs_.changes[w] ^ above_[w];
      if (w == lastWord) differ &= beforeWidth;
      if (differ != 0) return false;
    }
    return true;
  }

  // The line's pixels from its changes (white before the first), 1 from
  // where it ends; they fill the line buffer, whose bytes past them are
  // 0xFF. The line becomes the line above, known as far as it is. Only the
  // words that hold changes take work: between them the colour stays.
  // The sinks only read the line buffer, so a line that changes where the
  // line above does (a white line below one, most often) leaves both the
  // buffer and the masks as they are.
  void PackAndTakeAsReference() {
    const uint64_t inLine = words_ >= 64 ? ~uint64_t{0} : ~(~uint64_t{0} >> words_);
    if (SameAsAbove(inLine)) {
      StartLine();
      return;
    }
    for (ChangeMask* mask : {&toBlack_, &toWhite_}) {
      for (int half = 0; half < 2; ++half)
        for (uint64_t held = mask->holding[half]; held != 0; held = WithoutFirst(held))
          mask->words[static_cast<size_t>(64 * half + __builtin_clzll(held))] = 0;
      mask->holding[0] = 0;
      mask->holding[1] = 0;
    }
    const int end = line.end;
    uint64_t carry = 0;  // all 1 when the pixel before the word is black
    int next = 0;        // the first word not yet in the line buffer
    for (uint64_t touched = runs_.touched & inLine; touched != 0; touched = WithoutFirst(touched)) {
      const int w = __builtin_clzll(touched);
      std::memset(line_ + 8 * next, static_cast<int>(carry & 0xFF),
                  static_cast<size_t>(8 * (w - next)));
      const uint64_t changes = runs_.changes[w];
      // Each pixel is the parity of the changes up to it.
      uint64_t pixels = changes;
      pixels ^= pixels >> 1;
      pixels ^= pixels >> 2;
      pixels ^= pixels >> 4;
      pixels ^= pixels >> 8;
      pixels ^= pixels >> 16;
      pixels ^= pixels >> 32;
      pixels ^= carry;
      carry = uint64_t{0} - (pixels & 1);
      const uint64_t toBlack = changes & pixels;
      const uint64_t toWhite = changes & ~pixels;
      const uint64_t bit = (uint64_t{1} << 63) >> w;
      toBlack_.words[static_cast<size_t>(w)] = toBlack;
      toWhite_.words[static_cast<size_t>(w)] = toWhite;
      toBlack_.holding[0] |= toBlack != 0 ? bit : 0;
      toWhite_.holding[0] |= toWhite != 0 ? bit : 0;
      const uint64_t big = __builtin_bswap64(pixels);
      std::memcpy(line_ + 8 * w, &big, sizeof big);
      next = w + 1;
    }
    std::memset(line_ + 8 * next, static_cast<int>(carry & 0xFF),
                static_cast<size_t>(8 * (words_ - next)));
    // From the end on the pixels are 1.
    if (end < 8 * kBitbufBytes) {
      const int endByte = end >> 3;
      line_[endByte] |= static_cast<BYTE>(0xFF >> (end & 7));
      std::memset(line_ + endByte + 1, 0xFF, static_cast<size_t>(kBitbufBytes - endByte - 1));
    }
    MarkEnd();
    known_ = end >= width_ ? width_ + 1 : end;
    // The line's changes are kept for the next line's comparison; the
    // ones they replace make room for the next line's.
    uint64_t* const freed = above_;
    ClearChanges(freed, aboveTouched_);
    above_ = runs_.changes;
    aboveTouched_ = runs_.touched;
    aboveInBuffer_ = true;
    runs_ = Runs{list_, freed};
    line = LineState{};
  }

  // Clears the masks from the width on and marks the width and one past
  // it, noting the words that hold the marks.
  void MarkEnd() {
    const int word = width_ >> 6;
    const uint64_t keep = ~(~uint64_t{0} >> (width_ & 63));
    const uint64_t marks = (uint64_t{1} << 63) >> (width_ & 63);
    for (ChangeMask* mask : {&toBlack_, &toWhite_}) {
      mask->words[static_cast<size_t>(word)] =
          (mask->words[static_cast<size_t>(word)] & keep) | marks | (marks >> 1);
      mask->holding[word >> 6] |= (uint64_t{1} << 63) >> (word & 63);
      // One past the width may lie in the next word.
      if ((width_ & 63) == 63) {
        mask->words[static_cast<size_t>(word + 1)] = uint64_t{1} << 63;
        mask->holding[(word + 1) >> 6] |= (uint64_t{1} << 63) >> ((word + 1) & 63);
      }
    }
  }

  // Runs steps of a line until it ends: from a register window while
  // the data reach well ahead, else from the buffer. The line's runs stay
  // in registers meanwhile, so that stores into the line's masks do not
  // make the loop read them again.
  template <class StepFunction>
  LineEnd Decode(CodedBits& bits, StepFunction step) {
    Runs runs = runs_;
    LineState at = line;
    LineEnd ended = LineEnd::Complete;
    for (;;) {
      bits.Refill(8 * kFastBytes + 256);
      if (bits.Available() >= 8 * kFastBytes + 256) {
        FastBits fast(bits);
        Step going = Step::Going;
        while (going == Step::Going && fast.Ahead()) going = step(fast, runs, at, ended);
        bits.SetPosition(fast.Position());
        if (going == Step::Ended) break;
      } else {
        SlowBits slow(bits);
        const Step going = step(slow, runs, at, ended);
        bits.SetPosition(slow.Position());
        if (going == Step::Ended) break;
      }
    }
    runs.Flush();
    runs_ = runs;
    line = at;
    return ended;
  }

  static Step End(LineState& at, LineEnd& ended, LineEnd how, int end) {
    ended = how;
    at.end = std::max(end, 0);
    return Step::Ended;
  }

  // b1: the first change of the line above after a0 (at a0's first pixel
  // at the line's start) to the colour other than a0's.
  int B1(LineState& at) const {
    const int from = at.a0 + 1;
    const int word = from >> 6;
    if (word != at.aboveWord) {
      at.aboveWord = word;
      at.aboveToBlack = toBlack_.words[static_cast<size_t>(word)];
      at.aboveToWhite = toWhite_.words[static_cast<size_t>(word)];
    }
    const uint64_t here =
        (at.colour == 0 ? at.aboveToBlack : at.aboveToWhite) & (~uint64_t{0} >> (from & 63));
    if (here != 0) [[likely]]
      return word * 64 + __builtin_clzll(here);
    return (at.colour == 0 ? toBlack_ : toWhite_).Next(from);
  }

  // One mode code word and what it does.
  template <class Bits>
  Step ModeStep(Bits& bits, Runs& runs, LineState& at, LineEnd& ended) {
    bits.Prepare();
    const ModeCode code = kModeCodes[bits.Peek() >> (64 - kModeBits)];
    if (code.length() > bits.Available()) return End(at, ended, LineEnd::DataEnd, at.a0);
    const ChangeMask& changesTo = at.colour == 0 ? toBlack_ : toWhite_;
    if (code.mode() == Mode::Vertical) [[likely]] {
      const int b1 = B1(at);
      const int a1 = b1 + code.offset();
      if (b1 >= known_ || a1 <= at.a0 || a1 > width_) return End(at, ended, LineEnd::Bad, at.a0);
      bits.Skip(code.length());
      at.started = true;
      if (!runs.Add(a1)) return End(at, ended, LineEnd::TooManyChanges, at.a0);
      if (a1 == width_) return End(at, ended, LineEnd::Complete, width_);
      at.a0 = a1;
      at.colour ^= 1;
      return Step::Going;
    }
    switch (code.mode()) {
      case Mode::Pass: {
        const ChangeMask& changesBack = at.colour == 0 ? toWhite_ : toBlack_;
        const int b2 = changesBack.Next(changesTo.Next(at.a0 + 1) + 1);
        if (b2 >= known_) return End(at, ended, LineEnd::Bad, at.a0);
        bits.Skip(code.length());
        at.started = true;
        if (b2 == width_) return End(at, ended, LineEnd::Complete, width_);
        at.a0 = b2;
        return Step::Going;
      }
      case Mode::Horizontal: {
        bits.Skip(code.length());
        at.started = true;
        const int from = std::max(at.a0, 0);
        int first = 0;
        int second = 0;
        LineEnd read = ReadRun(bits, at.colour == 0, first, at);
        if (read == LineEnd::Complete) read = ReadRun(bits, at.colour != 0, second, at);
        if (read != LineEnd::Complete) return End(at, ended, read, from);
        const int a1 = from + first;
        const int a2 = a1 + second;
        if (a2 > width_) return End(at, ended, LineEnd::Bad, from);
        // A line that ends with the first run has no second (an encoder's
        // run of 0 to the end).
        if (!runs.Add(a1) || (a1 < width_ && !runs.Add(a2)))
          return End(at, ended, LineEnd::TooManyChanges, from);
        if (a2 == width_) return End(at, ended, LineEnd::Complete, width_);
        at.a0 = a2;
        return Step::Going;
      }
      case Mode::Extension:
        // Uncompressed mode is refused with the page; any other extension
        // is not defined.
        bits.Skip(code.length());
        at.started = true;
        return End(at, ended, LineEnd::Bad, at.a0);
      default:
        // Seven zeros: an EOL, or a code word that is none; either way the
        // line ends here, and the hunt for the EOL has them counted.
        bits.Skip(code.length());
        at.zeros = code.length();
        return End(at, ended, LineEnd::Bad, at.a0);
    }
  }

  // One run of a one-dimensional line; a0 is where it starts, colour its
  // colour.
  template <class Bits>
  Step RunStep(Bits& bits, Runs& runs, LineState& at, bool eolsEndLines, LineEnd& ended) {
    using namespace t4;
    const int pos = std::max(at.a0, 0);
    // Two terminating code words at once, when the line goes on past both:
    // what two steps of one would do.
    bits.Prepare();
    const uint16_t* const pairs =
        at.colour == 0 ? kPairTables.whiteThenBlack : kPairTables.blackThenWhite;
    const uint32_t pair = pairs[bits.Peek() >> (64 - kPairWindowBits)];
    const uint32_t pairLength = pair & kPairLengthMask;
    if (pairLength != 0 && pairLength <= bits.Available()) [[likely]] {
      const int middle = pos + static_cast<int>((pair >> kPairFirstShift) & kPairRunMask);
      const int end = middle + static_cast<int>(pair >> kPairSecondShift);
      if (middle < width_ && end <= width_) {
        bits.Skip(pairLength);
        at.started = true;
        if (!runs.Add(middle) || !runs.Add(end))
          return End(at, ended, LineEnd::TooManyChanges, middle);
        if (end == width_) return End(at, ended, LineEnd::Complete, width_);
        at.a0 = end;
        return Step::Going;
      }
    }
    int run = 0;
    const LineEnd read = ReadRun(bits, at.colour == 0, run, at);
    if (read != LineEnd::Complete) {
      const LineEnd how = read == LineEnd::AtEol && !eolsEndLines ? LineEnd::Bad : read;
      return End(at, ended, how, std::min(pos + run, width_));
    }
    if (run > width_ - pos) {
      at.zeros = 0;
      return End(at, ended, LineEnd::Bad, pos);
    }
    if (!runs.Add(pos + run)) return End(at, ended, LineEnd::TooManyChanges, pos);
    if (pos + run == width_) return End(at, ended, LineEnd::Complete, width_);
    at.a0 = pos + run;
    at.colour ^= 1;
    return Step::Going;
  }

  // One run of a colour: make-up code words, then a terminating one. Its
  // length in `run`, or how the line ended (with `run` the make-up pixels
  // read, which are known to be of the colour; after a code word that does
  // not fit, the line's zeros for the hunt).
  template <class Bits>
  static LineEnd ReadRun(Bits& bits, bool white, int& run, LineState& at) {
    using namespace t4;
    run = 0;
    for (;;) {
      bits.Prepare();
      const uint64_t window = bits.Peek();
      const uint16_t entry = white ? kWindowTables.white[window >> (64 - kWhiteWindowBits)]
                                   : kWindowTables.black[window >> (64 - kBlackWindowBits)];
      const uint32_t length = entry >> kWindowLengthShift;
      if (length > bits.Available()) return LineEnd::DataEnd;
      bits.Skip(length);
      const uint32_t meaning = entry & kWindowCodeMask;
      if (meaning == kWindowEol) return LineEnd::AtEol;
      if (meaning >= kWindowHunt) {
        if (meaning != kWindowFill) at.started = true;
        at.zeros = meaning - kWindowHunt;
        return LineEnd::Bad;
      }
      at.started = true;
      // Past the widest line a run cannot fit, and the sum stays small.
      if (run + static_cast<int>(meaning) > kMaxWidth) {
        at.zeros = 0;
        return LineEnd::Bad;
      }
      run += static_cast<int>(meaning);
      if (meaning < 64) return LineEnd::Complete;
    }
  }

  int16_t* list_;  // the run list (runbuff)
  BYTE* line_;
  LINESINK sink_;
  RunStore* store_;  // none while a print job decodes
  int width_;
  // The line above.
  ChangeMask toBlack_;
  ChangeMask toWhite_;
  int known_ = 0;  // its changes before this pixel are known
  // The line above's changes, and whether the line buffer still holds its
  // pixels.
  std::array<uint64_t, kLineWords> aboveChanges_{};
  uint64_t* above_ = aboveChanges_.data();
  uint64_t aboveTouched_ = 0;
  bool aboveInBuffer_ = false;
  // The line being decoded.
  int words_;  // of its pixels
  std::array<uint64_t, kLineWords> changes_{};
  Runs runs_{list_, changes_.data()};
  LineState line;
};

// T.4 two-dimensional: every line follows an EOL whose tag bit says how it
// is coded, 1 one-dimensional, 0 two-dimensional. The strips are one
// stream, as on one-dimensional pages.
DecodeError DecodeReadLines(CodedDataReader& reader, ChangeDecoder& decoder,
                            const DecodeBuffers& buffers, WORD lineCount, WORD fillOrder) {
  CodedBits bits(reader, buffers.coded, fillOrder != 1, false);
  uint32_t number = 0;
  // Line 0: everything before the first EOL.
  if (!ChangeDecoder::Hunt(bits, 0)) {
    decoder.Deliver(0, true);
    return DecodeError::None;
  }
  decoder.Deliver(0, false);
  decoder.WhiteReference();
  for (;;) {
    if (++number >= lineCount) return DecodeError::None;
    const WORD line = static_cast<WORD>(number);
    bits.Refill();
    if (bits.Available() == 0) {
      decoder.Deliver(line, true);
      return DecodeError::None;
    }
    const bool oneDimensional = (bits.Peek() >> 63) != 0;
    bits.Skip(1);
    const LineEnd ended =
        oneDimensional ? decoder.DecodeRuns(bits, true) : decoder.DecodeModes(bits);
    switch (ended) {
      case LineEnd::AtEol: decoder.Deliver(line, false); break;
      case LineEnd::Complete:
      case LineEnd::Bad: {
        const bool found = ChangeDecoder::Hunt(bits, ended == LineEnd::Bad ? decoder.Zeros() : 0);
        decoder.Deliver(line, !found);
        if (!found) return DecodeError::None;
        break;
      }
      case LineEnd::DataEnd: decoder.Deliver(line, true); return DecodeError::None;
      case LineEnd::TooManyChanges: return DecodeError::TooManyRuns;
    }
  }
}

// T.6 lines or modified Huffman rows, strip by strip: each strip starts
// on a byte of its own (and T.6 from a white line above), holds its rows,
// and ends early at an error or, in T.6, at the end-of-block EOLs.
DecodeError DecodeStrips(HFILE file, const std::vector<CodedRange>& ranges,
                         const PageCoding& coding, ChangeDecoder& decoder,
                         const DecodeBuffers& buffers, WORD lineCount, WORD fillOrder) {
  const bool rows = coding.coding == FaxCoding::HuffmanRows;
  const uint64_t rowsPerStrip = coding.rowsPerStrip == 0 ? UINT32_MAX : coding.rowsPerStrip;
  decoder.Deliver(0, false);
  uint64_t first = 1;  // the number of the strip's first line
  for (const CodedRange& range : ranges) {
    if (first >= lineCount) break;
    CodedDataReader reader(file, {range});
    CodedBits bits(reader, buffers.coded, fillOrder != 1, false);
    decoder.WhiteReference();
    const uint64_t last = std::min<uint64_t>(first + rowsPerStrip, lineCount);
    for (uint64_t number = first; number < last; ++number) {
      const LineEnd ended = rows ? decoder.DecodeRuns(bits, false) : decoder.DecodeModes(bits);
      if (ended == LineEnd::TooManyChanges) return DecodeError::TooManyRuns;
      if (ended == LineEnd::Complete) {
        decoder.Deliver(static_cast<WORD>(number), false);
        if (rows) bits.AlignToByte();
        continue;
      }
      // The end-of-block code, or the end of the data, before a line
      // begins ends the strip; so does a line that goes wrong.
      if (decoder.Started()) decoder.Deliver(static_cast<WORD>(number), ended == LineEnd::DataEnd);
      decoder.StartLine();
      break;
    }
    first += rowsPerStrip;
  }
  return DecodeError::None;
}

}  // namespace

DecodeError DecodeCodedLines(HFILE file, const std::vector<CodedRange>& ranges,
                             const PageCoding& coding, const DecodeBuffers& buffers, WORD lineCount,
                             WORD fillOrder, LINESINK sink, RunStore* store) {
  ChangeDecoder decoder(buffers, coding.width, sink, store);
  if (coding.coding == FaxCoding::TwoDimensional) {
    CodedDataReader reader(file, ranges);
    return DecodeReadLines(reader, decoder, buffers, lineCount, fillOrder);
  }
  return DecodeStrips(file, ranges, coding, decoder, buffers, lineCount, fillOrder);
}
