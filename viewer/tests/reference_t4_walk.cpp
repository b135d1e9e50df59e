#include "viewer/tests/reference_t4_walk.h"

#include "viewer/decode/code_tree.h"

namespace {

class Walk {
 public:
  Walk(WORD lineCount, WalkOutcome& out) : lineCount_(lineCount), out_(out) { Clear(); }

  // One bit of the stream; false once decoding has stopped with `result`.
  bool Bit(unsigned bit) {
    const t4::CodeNode& at = t4::kCodeTree.nodes.at(static_cast<size_t>(node_));
    node_ = bit != 0 ? at.one : at.zero;
    const int16_t value = t4::kCodeTree.nodes.at(static_cast<size_t>(node_)).value;
    if (value == INNER_VALUE) return true;
    if (i_ >= kRunbuffEntries) return Stop(DecodeError::TooManyRuns);
    runbuff_[i_] = static_cast<int16_t>(runbuff_[i_] + value);
    if (value >= 0 && value <= 63) {
      ++i_;
    } else if (runbuff_[i_] == EOL_VALUE) {
      ++i_;
      out_.result = PackLine();
      out_.stored.insert(out_.stored.end(), runbuff_.begin(), runbuff_.begin() + i_);
      ++n_;
      if (n_ >= lineCount_) return false;
      Clear();
    } else if (i_ >= kRunbuffEntries) {
      return Stop(DecodeError::TooManyRuns);
    }
    return true;
  }

  void End() {
    if (i_ + 1 >= kRunbuffEntries) {
      out_.result = DecodeError::TooManyRuns;
      return;
    }
    runbuff_[i_ + 1] = EOL_VALUE;
    out_.result = PackLine();
    out_.stored.insert(out_.stored.end(), runbuff_.begin(), runbuff_.begin() + i_ + 2);
  }

 private:
  bool Stop(DecodeError result) {
    out_.result = result;
    return false;
  }

  void Clear() {
    runbuff_.fill(0);
    bitbuf_.fill(0);
    i_ = 0;
  }

  // Pixel by pixel, and whole bytes when nothing is pending.
  DecodeError PackLine() {
    bitbuf_.fill(0xFF);
    int room = kBitbufBytes;
    size_t out = 0;
    bool white = true;
    unsigned pending = 0;
    int pendingBits = 0;
    for (int j = 0; runbuff_.at(static_cast<size_t>(j)) != EOL_VALUE; ++j) {
      if (j + 1 >= kRunbuffEntries) return DecodeError::NoEndMark;
      int run = runbuff_[static_cast<size_t>(j)];
      if (run > room * 8) return DecodeError::LineTooLong;
      if (run < 0) return DecodeError::NegativeRun;
      while (run > 0) {
        if (pendingBits == 0 && run >= 8) {
          const int whole = run / 8;
          for (int k = 0; k < whole; ++k) {
            if (white) bitbuf_.at(out) = 0x00;
            ++out;
          }
          room -= whole;
          run -= whole * 8;
        } else {
          pending = (pending << 1) | (white ? 0u : 1u);
          --run;
          if (++pendingBits == 8) {
            bitbuf_.at(out++) = static_cast<BYTE>(pending);
            --room;
            pending = 0;
            pendingBits = 0;
          }
        }
      }
      white = !white;
    }
    // A partial last byte holds pixels of the line: it is stored with its
    // bits high and the rest left 1, in the byte it lands in if any is left.
    if (pendingBits > 0 && room > 0)
      bitbuf_.at(out) = static_cast<BYTE>((pending << (8 - pendingBits)) | (0xFFu >> pendingBits));
    out_.lines.push_back({static_cast<WORD>(n_), bitbuf_});
    return DecodeError::None;
  }

  WORD lineCount_;
  WalkOutcome& out_;
  int16_t node_ = t4::kHuntingStart;
  std::array<int16_t, kRunbuffEntries> runbuff_{};
  std::array<BYTE, kBitbufBytes> bitbuf_{};
  int i_ = 0;
  uint32_t n_ = 0;
};

}  // namespace

WalkOutcome ReferenceWalk(const std::vector<uint8_t>& bytes, WORD lineCount, WORD fillOrder) {
  WalkOutcome out;
  Walk walk(lineCount, out);
  // Whole 16-bit words only; each from its first byte's least significant
  // bit to its second byte's most significant bit.
  for (size_t w = 0; w + 1 < bytes.size(); w += 2) {
    unsigned word = 0;
    for (int k = 0; k < 2; ++k) {
      const BYTE b = bytes[w + static_cast<size_t>(k)];
      word |= static_cast<unsigned>(fillOrder == 1 ? BitReverseTable[b] : b) << (8 * k);
    }
    for (int bit = 0; bit < 16; ++bit)
      if (!walk.Bit((word >> bit) & 1u)) return out;
  }
  walk.End();
  return out;
}
