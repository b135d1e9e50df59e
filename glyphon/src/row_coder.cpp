#include "row_coder.h"

#include <array>

#include "code_words.h"

namespace glyphon {
namespace {

constexpr std::array<uint8_t, 256> MakeReversal() {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    int r = 0;
    for (int i = 0; i < 8; ++i)
      if (b & (1 << i)) r |= 0x80 >> i;
    table[b] = static_cast<uint8_t>(r);
  }
  return table;
}
constexpr std::array<uint8_t, 256> kReversal = MakeReversal();

constexpr uint8_t kDle = 0x10;

// Fills bytes from bit 7 down; a full byte is stored reversed, DLE doubled.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Put(uint16_t value, int length) {
    for (int i = length - 1; i >= 0; --i) {
      if (value & (1u << i)) current_ |= static_cast<uint8_t>(1u << free_);
      if (free_ == 0) {
        Store();
      } else {
        --free_;
      }
    }
  }

  // The partly filled byte is stored even when empty.
  void Finish() { Store(); }

 private:
  void Store() {
    uint8_t stored = kReversal[current_];
    out_.push_back(stored);
    if (stored == kDle) out_.push_back(kDle);
    current_ = 0;
    free_ = 7;
  }

  std::vector<uint8_t>& out_;
  uint8_t current_ = 0;
  int free_ = 7;  // the next bit to fill
};

void CodeRun(BitWriter& bits, bool black, int run) {
  const CodeWord* terminating = black ? kBlackTerminating : kWhiteTerminating;
  const CodeWord* makeUp = black ? kBlackMakeUp : kWhiteMakeUp;
  if (run >= 64) {
    const CodeWord& m = makeUp[run / 64 - 1];
    bits.Put(m.value, m.length);
  }
  const CodeWord& t = terminating[run % 64];
  bits.Put(t.value, t.length);
}

bool AllWhite(const uint8_t* row) {
  for (int i = 0; i < kRowBytes; ++i)
    if (row[i] != 0xFF) return false;
  return true;
}

}  // namespace

uint8_t ReverseBits(uint8_t b) { return kReversal[b]; }

size_t CodeRow(const uint8_t* row, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  if (AllWhite(row)) {
    out.insert(out.end(), {0x00, 0x28, 0x9B, 0x15});
    return 4;
  }
  BitWriter bits(out);
  bits.Put(0x001, 12);  // EOL
  bool black = false;
  int run = 0;
  for (int byteIndex = 0; byteIndex < kRowBytes; ++byteIndex) {
    const uint8_t byte = row[byteIndex];
    const bool last = byteIndex == kRowBytes - 1;
    if (!last && byte == (black ? 0x00 : 0xFF)) {
      run += 8;
      continue;
    }
    for (int bit = 7; bit >= 0; --bit) {
      const bool pixelBlack = (byte & (1u << bit)) == 0;
      if (pixelBlack == black) {
        ++run;
      } else {
        CodeRun(bits, black, run);
        black = pixelBlack;
        run = 1;
      }
    }
  }
  CodeRun(bits, black, run);
  bits.Finish();
  return out.size() - start;
}

}  // namespace glyphon
