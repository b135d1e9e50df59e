#include "viewer/tests/reference_coded_walk.h"

#include <algorithm>
#include <map>
#include <string>

#include "viewer/decode/code_tree.h"
#include "viewer/decode/t4_line_decoder.h"

namespace {

constexpr int kWidest = kBitbufBytes * 8;
constexpr int kMostChanges = kRunbuffEntries - 2;

// The stream's bits in transmission order.
class Bits {
 public:
  Bits(const std::vector<uint8_t>& bytes, WORD fillOrder)
      : bytes_(bytes), msbFirst_(fillOrder == 1) {}

  bool Next(int& bit) {
    if (pos_ >= bytes_.size() * 8) return false;
    const uint8_t byte = bytes_[pos_ / 8];
    const unsigned shift = msbFirst_ ? 7 - pos_ % 8 : pos_ % 8;
    bit = (byte >> shift) & 1;
    ++pos_;
    return true;
  }
  size_t Position() const { return pos_; }
  void Rewind(size_t pos) { pos_ = pos; }
  void AlignToByte() { pos_ = (pos_ + 7) / 8 * 8; }

 private:
  const std::vector<uint8_t>& bytes_;
  bool msbFirst_;
  size_t pos_ = 0;
};

// The run code words of a colour, as bit strings.
std::map<std::string, int> RunCodes(bool white) {
  std::map<std::string, int> codes;
  for (const auto& c : white ? t4::kWhiteTerminating : t4::kBlackTerminating) codes[c.bits] = c.run;
  for (const auto& c : white ? t4::kWhiteMakeUp : t4::kBlackMakeUp) codes[c.bits] = c.run;
  for (const auto& c : t4::kExtendedMakeUp) codes[c.bits] = c.run;
  return codes;
}

enum class Mode { Vertical, Pass, Horizontal, Extension, Zeros };
struct ModeWord {
  const char* bits;
  Mode mode;
  int offset;
};
constexpr ModeWord kModeWords[] = {
    {"1", Mode::Vertical, 0},        {"011", Mode::Vertical, 1},
    {"010", Mode::Vertical, -1},     {"001", Mode::Horizontal, 0},
    {"0001", Mode::Pass, 0},         {"000011", Mode::Vertical, 2},
    {"000010", Mode::Vertical, -2},  {"0000011", Mode::Vertical, 3},
    {"0000010", Mode::Vertical, -3}, {"0000001", Mode::Extension, 0},
    {"0000000", Mode::Zeros, 0},
};

enum class End { Complete, AtEol, Bad, DataEnd, TooMany };

class Walk {
 public:
  Walk(int width, WORD lineCount, WalkOutcome& out)
      : width_(std::clamp(width, 1, kWidest)), lineCount_(lineCount), out_(out) {
    White();
    Reset();
  }

  void Read(const std::vector<uint8_t>& stream, WORD fillOrder) {
    Bits bits(stream, fillOrder);
    if (!Hunt(bits, 0)) return Deliver(0, true);
    Deliver(0, false);
    White();
    for (uint32_t n = 1; n < lineCount_; ++n) {
      int tag = 0;
      if (!bits.Next(tag)) return Deliver(static_cast<WORD>(n), true);
      const End end = tag != 0 ? Runs(bits, true) : Modes(bits);
      if (end == End::TooMany) {
        out_.result = DecodeError::TooManyRuns;
        return;
      }
      if (end == End::DataEnd) return Deliver(static_cast<WORD>(n), true);
      if (end == End::AtEol) {
        Deliver(static_cast<WORD>(n), false);
        continue;
      }
      const bool found = Hunt(bits, end == End::Bad ? zeros_ : 0);
      Deliver(static_cast<WORD>(n), !found);
      if (!found) return;
    }
  }

  void Strips(const std::vector<std::vector<uint8_t>>& strips, const PageCoding& coding,
              WORD fillOrder) {
    const bool rows = coding.coding == FaxCoding::HuffmanRows;
    const uint64_t perStrip = coding.rowsPerStrip == 0 ? 0xFFFFFFFFu : coding.rowsPerStrip;
    Deliver(0, false);
    uint64_t first = 1;
    for (const auto& strip : strips) {
      if (first >= lineCount_) break;
      Bits bits(strip, fillOrder);
      White();
      const uint64_t last = std::min<uint64_t>(first + perStrip, lineCount_);
      for (uint64_t n = first; n < last; ++n) {
        const End end = rows ? Runs(bits, false) : Modes(bits);
        if (end == End::TooMany) {
          out_.result = DecodeError::TooManyRuns;
          return;
        }
        if (end == End::Complete) {
          Deliver(static_cast<WORD>(n), false);
          if (rows) bits.AlignToByte();
          continue;
        }
        if (started_) Deliver(static_cast<WORD>(n), end == End::DataEnd);
        Reset();
        break;
      }
      first += perStrip;
    }
  }

 private:
  void White() {
    above_.assign(static_cast<size_t>(width_), 0);
    aboveKnown_ = width_ + 1;
  }

  void Reset() {
    runs_.clear();
    runStart_ = 0;
    end_ = 0;
    started_ = false;
    zeros_ = 0;
  }

  // Up to the end of the next EOL, with `zeros` 0 bits already seen.
  static bool Hunt(Bits& bits, int zeros) {
    int bit = 0;
    while (bits.Next(bit)) {
      if (bit == 0) {
        ++zeros;
      } else if (zeros >= 11) {
        return true;
      } else {
        zeros = 0;
      }
    }
    return false;
  }

  End Stop(End end, int known) {
    end_ = std::max(known, 0);
    return end;
  }

  bool AddRun(int position) {
    if (static_cast<int>(runs_.size()) >= kMostChanges) return false;
    runs_.push_back(static_cast<int16_t>(position - runStart_));
    runStart_ = position;
    return true;
  }

  // A change of the line above at `from` or after it, to black (`toBlack`)
  // or to white; none: the width, or one past it when `from` lies past it.
  int Change(int from, bool toBlack) const {
    for (int p = std::max(from, 0); p < width_; ++p) {
      const uint8_t before = p == 0 ? 0 : above_[static_cast<size_t>(p - 1)];
      const uint8_t here = above_[static_cast<size_t>(p)];
      if (here != before && (here != 0) == toBlack) return p;
    }
    return from <= width_ ? width_ : width_ + 1;
  }

  // One run: make-up code words and a terminating one.
  End Run(Bits& bits, bool white, int& run) {
    static const std::map<std::string, int> kWhite = RunCodes(true);
    static const std::map<std::string, int> kBlack = RunCodes(false);
    const std::map<std::string, int>& codes = white ? kWhite : kBlack;
    run = 0;
    std::string code;
    int bit = 0;
    for (;;) {
      if (!bits.Next(bit)) return End::DataEnd;
      code += static_cast<char>('0' + bit);
      if (code.size() >= 11 && code.find('1') == std::string::npos) {
        // An EOL, after fill bits perhaps.
        do {
          if (!bits.Next(bit)) return End::DataEnd;
        } while (bit == 0);
        return End::AtEol;
      }
      const size_t one = code.find('1');
      if (one != std::string::npos && one >= 8 && one <= 10 && one + 1 == code.size()) {
        started_ = true;
        zeros_ = 0;
        return End::Bad;
      }
      const auto found = codes.find(code);
      if (found == codes.end()) continue;
      started_ = true;
      if (run + found->second > kWidest) {
        zeros_ = 0;
        return End::Bad;
      }
      run += found->second;
      if (found->second < 64) return End::Complete;
      code.clear();
    }
  }

  End Runs(Bits& bits, bool eolsEndLines) {
    int pos = 0;
    bool white = true;
    for (;;) {
      int run = 0;
      const End end = Run(bits, white, run);
      if (end != End::Complete)
        return Stop(end == End::AtEol && !eolsEndLines ? End::Bad : end,
                    std::min(pos + run, width_));
      if (run > width_ - pos) {
        zeros_ = 0;
        return Stop(End::Bad, pos);
      }
      pos += run;
      if (!AddRun(pos)) return Stop(End::TooMany, pos);
      if (pos == width_) return Stop(End::Complete, width_);
      white = !white;
    }
  }

  End Modes(Bits& bits) {
    int a0 = -1;
    bool white = true;  // a0's colour
    for (;;) {
      const size_t at = bits.Position();
      std::string code;
      const ModeWord* word = nullptr;
      int bit = 0;
      while (word == nullptr) {
        if (!bits.Next(bit)) return Stop(End::DataEnd, a0);
        code += static_cast<char>('0' + bit);
        for (const ModeWord& w : kModeWords)
          if (code == w.bits) word = &w;
      }
      switch (word->mode) {
        case Mode::Vertical: {
          const int b1 = Change(a0 + 1, white);
          const int a1 = b1 + word->offset;
          if (b1 >= aboveKnown_ || a1 <= a0 || a1 > width_) {
            bits.Rewind(at);
            return Stop(End::Bad, a0);
          }
          started_ = true;
          if (!AddRun(a1)) return Stop(End::TooMany, a0);
          if (a1 == width_) return Stop(End::Complete, width_);
          a0 = a1;
          white = !white;
          break;
        }
        case Mode::Pass: {
          const int b2 = Change(Change(a0 + 1, white) + 1, !white);
          if (b2 >= aboveKnown_) {
            bits.Rewind(at);
            return Stop(End::Bad, a0);
          }
          started_ = true;
          if (b2 == width_) return Stop(End::Complete, width_);
          a0 = b2;
          break;
        }
        case Mode::Horizontal: {
          started_ = true;
          const int from = std::max(a0, 0);
          int first = 0;
          int second = 0;
          End end = Run(bits, white, first);
          if (end == End::Complete) end = Run(bits, !white, second);
          if (end != End::Complete) return Stop(end, from);
          if (from + first + second > width_) return Stop(End::Bad, from);
          if (!AddRun(from + first) || (from + first < width_ && !AddRun(from + first + second)))
            return Stop(End::TooMany, from);
          if (from + first + second == width_) return Stop(End::Complete, width_);
          a0 = from + first + second;
          break;
        }
        case Mode::Extension:
          started_ = true;
          zeros_ = 0;
          return Stop(End::Bad, a0);
        case Mode::Zeros: zeros_ = 7; return Stop(End::Bad, a0);
      }
    }
  }

  void Deliver(WORD number, bool atDataEnd) {
    const int last = end_ - runStart_;
    if (last > 0 || atDataEnd) runs_.push_back(static_cast<int16_t>(last));
    runs_.push_back(EOL_VALUE);
    // The pixels: the runs white first, then 1 from the line's end.
    std::vector<uint8_t> pixels(kWidest, 1);
    int p = 0;
    for (size_t k = 0; k + 1 < runs_.size(); ++k)
      for (int r = 0; r < runs_[k]; ++r, ++p)
        if (p < end_) pixels[static_cast<size_t>(p)] = k % 2 == 0 ? 0 : 1;
    DeliveredLine line{number, {}};
    for (int q = 0; q < kWidest; ++q)
      if (pixels[static_cast<size_t>(q)] != 0)
        line.bits[static_cast<size_t>(q / 8)] |= static_cast<BYTE>(0x80 >> (q % 8));
    out_.lines.push_back(line);
    out_.stored.insert(out_.stored.end(), runs_.begin(), runs_.end());
    above_.assign(pixels.begin(), pixels.begin() + width_);
    aboveKnown_ = end_ >= width_ ? width_ + 1 : end_;
    Reset();
  }

  int width_;
  WORD lineCount_;
  WalkOutcome& out_;
  std::vector<uint8_t> above_;  // the line above, 1 = black
  int aboveKnown_ = 0;
  std::vector<int16_t> runs_;  // of the line being decoded
  int runStart_ = 0;
  int end_ = 0;
  bool started_ = false;
  int zeros_ = 0;
};

}  // namespace

WalkOutcome ReferenceCodedWalk(const std::vector<std::vector<uint8_t>>& strips,
                               const PageCoding& coding, WORD lineCount, WORD fillOrder) {
  WalkOutcome out;
  Walk walk(static_cast<int>(std::min<uint32_t>(coding.width, 1u << 20)), lineCount, out);
  if (coding.coding == FaxCoding::TwoDimensional) {
    std::vector<uint8_t> stream;
    for (const auto& strip : strips) stream.insert(stream.end(), strip.begin(), strip.end());
    walk.Read(stream, fillOrder);
  } else {
    walk.Strips(strips, coding, fillOrder);
  }
  return out;
}
