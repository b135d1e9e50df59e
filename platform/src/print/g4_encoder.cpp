#include "print/g4_encoder.h"

#include <algorithm>
#include <cstring>

namespace orvanta::detail {
namespace {

struct Code {
  uint16_t bits;
  uint8_t length;
};

// Terminating codes of runs 0..63.
constexpr Code kWhiteTerminating[64] = {
    {0b00110101, 8}, {0b000111, 6},   {0b0111, 4},     {0b1000, 4},     {0b1011, 4},
    {0b1100, 4},     {0b1110, 4},     {0b1111, 4},     {0b10011, 5},    {0b10100, 5},
    {0b00111, 5},    {0b01000, 5},    {0b001000, 6},   {0b000011, 6},   {0b110100, 6},
    {0b110101, 6},   {0b101010, 6},   {0b101011, 6},   {0b0100111, 7},  {0b0001100, 7},
    {0b0001000, 7},  {0b0010111, 7},  {0b0000011, 7},  {0b0000100, 7},  {0b0101000, 7},
    {0b0101011, 7},  {0b0010011, 7},  {0b0100100, 7},  {0b0011000, 7},  {0b00000010, 8},
    {0b00000011, 8}, {0b00011010, 8}, {0b00011011, 8}, {0b00010010, 8}, {0b00010011, 8},
    {0b00010100, 8}, {0b00010101, 8}, {0b00010110, 8}, {0b00010111, 8}, {0b00101000, 8},
    {0b00101001, 8}, {0b00101010, 8}, {0b00101011, 8}, {0b00101100, 8}, {0b00101101, 8},
    {0b00000100, 8}, {0b00000101, 8}, {0b00001010, 8}, {0b00001011, 8}, {0b01010010, 8},
    {0b01010011, 8}, {0b01010100, 8}, {0b01010101, 8}, {0b00100100, 8}, {0b00100101, 8},
    {0b01011000, 8}, {0b01011001, 8}, {0b01011010, 8}, {0b01011011, 8}, {0b01001010, 8},
    {0b01001011, 8}, {0b00110010, 8}, {0b00110011, 8}, {0b00110100, 8},
};

constexpr Code kBlackTerminating[64] = {
    {0b0000110111, 10},
    {0b010, 3},
    {0b11, 2},
    {0b10, 2},
    {0b011, 3},
    {0b0011, 4},
    {0b0010, 4},
    {0b00011, 5},
    {0b000101, 6},
    {0b000100, 6},
    {0b0000100, 7},
    {0b0000101, 7},
    {0b0000111, 7},
    {0b00000100, 8},
    {0b00000111, 8},
    {0b000011000, 9},
    {0b0000010111, 10},
    {0b0000011000, 10},
    {0b0000001000, 10},
    {0b00001100111, 11},
    {0b00001101000, 11},
    {0b00001101100, 11},
    {0b00000110111, 11},
    {0b00000101000, 11},
    {0b00000010111, 11},
    {0b00000011000, 11},
    {0b000011001010, 12},
    {0b000011001011, 12},
    {0b000011001100, 12},
    {0b000011001101, 12},
    {0b000001101000, 12},
    {0b000001101001, 12},
    {0b000001101010, 12},
    {0b000001101011, 12},
    {0b000011010010, 12},
    {0b000011010011, 12},
    {0b000011010100, 12},
    {0b000011010101, 12},
    {0b000011010110, 12},
    {0b000011010111, 12},
    {0b000001101100, 12},
    {0b000001101101, 12},
    {0b000011011010, 12},
    {0b000011011011, 12},
    {0b000001010100, 12},
    {0b000001010101, 12},
    {0b000001010110, 12},
    {0b000001010111, 12},
    {0b000001100100, 12},
    {0b000001100101, 12},
    {0b000001010010, 12},
    {0b000001010011, 12},
    {0b000000100100, 12},
    {0b000000110111, 12},
    {0b000000111000, 12},
    {0b000000100111, 12},
    {0b000000101000, 12},
    {0b000001011000, 12},
    {0b000001011001, 12},
    {0b000000101011, 12},
    {0b000000101100, 12},
    {0b000001011010, 12},
    {0b000001100110, 12},
    {0b000001100111, 12},
};

// Make-up codes of runs 64, 128, ... 1728 (index run / 64 - 1).
constexpr Code kWhiteMakeUp[27] = {
    {0b11011, 5},     {0b10010, 5},     {0b010111, 6},    {0b0110111, 7},   {0b00110110, 8},
    {0b00110111, 8},  {0b01100100, 8},  {0b01100101, 8},  {0b01101000, 8},  {0b01100111, 8},
    {0b011001100, 9}, {0b011001101, 9}, {0b011010010, 9}, {0b011010011, 9}, {0b011010100, 9},
    {0b011010101, 9}, {0b011010110, 9}, {0b011010111, 9}, {0b011011000, 9}, {0b011011001, 9},
    {0b011011010, 9}, {0b011011011, 9}, {0b010011000, 9}, {0b010011001, 9}, {0b010011010, 9},
    {0b011000, 6},    {0b010011011, 9},
};

constexpr Code kBlackMakeUp[27] = {
    {0b0000001111, 10},    {0b000011001000, 12},  {0b000011001001, 12},  {0b000001011011, 12},
    {0b000000110011, 12},  {0b000000110100, 12},  {0b000000110101, 12},  {0b0000001101100, 13},
    {0b0000001101101, 13}, {0b0000001001010, 13}, {0b0000001001011, 13}, {0b0000001001100, 13},
    {0b0000001001101, 13}, {0b0000001110010, 13}, {0b0000001110011, 13}, {0b0000001110100, 13},
    {0b0000001110101, 13}, {0b0000001110110, 13}, {0b0000001110111, 13}, {0b0000001010010, 13},
    {0b0000001010011, 13}, {0b0000001010100, 13}, {0b0000001010101, 13}, {0b0000001011010, 13},
    {0b0000001011011, 13}, {0b0000001100100, 13}, {0b0000001100101, 13},
};

// Make-up codes shared by both colours for runs 1792 ... 2560.
constexpr Code kExtendedMakeUp[13] = {
    {0b00000001000, 11},  {0b00000001100, 11},  {0b00000001101, 11},  {0b000000010010, 12},
    {0b000000010011, 12}, {0b000000010100, 12}, {0b000000010101, 12}, {0b000000010110, 12},
    {0b000000010111, 12}, {0b000000011100, 12}, {0b000000011101, 12}, {0b000000011110, 12},
    {0b000000011111, 12},
};

// Vertical mode for a1 - b1 = -3 .. 3.
constexpr Code kVertical[7] = {
    {0b0000010, 7}, {0b000010, 6}, {0b010, 3}, {0b1, 1}, {0b011, 3}, {0b000011, 6}, {0b0000011, 7},
};
constexpr Code kPass{0b0001, 4};
constexpr Code kHorizontal{0b001, 3};
constexpr Code kEndOfLine{0b000000000001, 12};

constexpr int kLongestMakeUp = 2560;

uint64_t LoadBigEndian(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return __builtin_bswap64(w);
}

}  // namespace

G4Encoder::G4Encoder(int width, std::vector<uint8_t>& out)
    : width_(width < 1 ? 1 : width), out_(out) {
  // An all-white row above the first.
  reference_.assign(4, width_);
  coding_.reserve(static_cast<size_t>(width_) + 4);
  reference_.reserve(static_cast<size_t>(width_) + 4);
}

void G4Encoder::FindChanges(const uint8_t* row, size_t bytes) {
  coding_.resize(static_cast<size_t>(width_) + 4);
  int32_t* changes = coding_.data();
  size_t count = 0;
  const size_t used = (static_cast<size_t>(width_) + 7) / 8;
  bytes = std::min(bytes, used);
  uint64_t previous = 1;  // white before the row
  for (size_t at = 0; at < bytes; at += 8) {
    uint64_t word;
    if (at + 8 <= bytes) {
      word = LoadBigEndian(row + at);
    } else {
      uint8_t tail[8] = {};
      std::memcpy(tail, row + at, bytes - at);
      word = LoadBigEndian(tail);
    }
    uint64_t differs = word ^ ((word >> 1) | (previous << 63));
    previous = word & 1;
    const int32_t base = static_cast<int32_t>(at * 8);
    // Changes in the bits beyond the width do not count.
    if (const int32_t inside = width_ - base; inside < 64) differs &= ~(~uint64_t{0} >> inside);
    while (differs != 0) {
      const int bit = __builtin_clzll(differs);
      changes[count++] = base + bit;
      differs &= ~(uint64_t{1} << (63 - bit));
    }
  }
  codingCount_ = count;
  for (size_t i = 0; i < 4; ++i) changes[count + i] = width_;
}

void G4Encoder::Reserve(size_t bytes) {
  if (out_.capacity() - out_.size() < bytes)
    out_.reserve(std::max(out_.capacity() * 2, out_.size() + bytes));
}

void G4Encoder::FlushWhole() {
  // Whole 32-bit groups go out; fewer than 32 bits stay.
  const uint32_t top = static_cast<uint32_t>(bits_ >> 32);
  const size_t at = out_.size();
  out_.resize(at + 4);
  out_[at] = static_cast<uint8_t>(top >> 24);
  out_[at + 1] = static_cast<uint8_t>(top >> 16);
  out_[at + 2] = static_cast<uint8_t>(top >> 8);
  out_[at + 3] = static_cast<uint8_t>(top);
  bits_ <<= 32;
  bitCount_ -= 32;
}

void G4Encoder::Put(uint32_t code, int length) {
  bits_ |= uint64_t{code} << (64 - bitCount_ - length);
  bitCount_ += length;
  if (bitCount_ >= 32) FlushWhole();
}

void G4Encoder::PutRun(int run, bool black) {
  while (run >= kLongestMakeUp + 64) {
    const Code c = kExtendedMakeUp[12];
    Put(c.bits, c.length);
    run -= kLongestMakeUp;
  }
  if (run >= 64) {
    const int makeUp = run / 64;  // 1 .. 40
    const Code c = makeUp <= 27 ? (black ? kBlackMakeUp : kWhiteMakeUp)[makeUp - 1]
                                : kExtendedMakeUp[makeUp - 28];
    Put(c.bits, c.length);
    run %= 64;
  }
  const Code c = (black ? kBlackTerminating : kWhiteTerminating)[run];
  Put(c.bits, c.length);
}

void G4Encoder::EncodeRow(const uint8_t* row, size_t bytes) {
  FindChanges(row, bytes);
  // The most a row can take: every change coded horizontally with its
  // longest codes, and make-up codes for the longest runs.
  Reserve((codingCount_ + 4) * 8 + static_cast<size_t>(width_ / kLongestMakeUp + 2) * 8);

  const int32_t* a = coding_.data();
  const int32_t* b = reference_.data();
  int a0 = -1;
  bool black = false;  // colour at a0
  size_t ai = 0;       // first coding change after a0
  size_t bi = 0;
  while (a0 < width_) {
    while (ai < codingCount_ && a[ai] <= a0) ++ai;
    const int a1 = a[ai];
    // b1: the first change on the row above after a0 that turns to the
    // other colour than a0's; changes at even places turn to black.
    while (bi > 0 && b[bi - 1] > a0) --bi;
    while (b[bi] <= a0) ++bi;
    if ((bi & 1) != (black ? 1u : 0u)) ++bi;
    const int b1 = b[bi];
    const int b2 = b[bi + 1];
    if (b2 < a1) {
      Put(kPass.bits, kPass.length);
      a0 = b2;
      bi += 2;
    } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
      const Code c = kVertical[a1 - b1 + 3];
      Put(c.bits, c.length);
      a0 = a1;
      black = !black;
      ++ai;
    } else {
      const int a2 = a[ai + 1];
      Put(kHorizontal.bits, kHorizontal.length);
      PutRun(a1 - std::max(a0, 0), black);
      PutRun(a2 - a1, !black);
      a0 = a2;
      ai += 2;
    }
  }
  coding_.swap(reference_);
  // The reference list keeps its end marks past its count.
  ++rows_;
}

void G4Encoder::Finish() {
  Reserve(16);
  Put(kEndOfLine.bits, kEndOfLine.length);
  Put(kEndOfLine.bits, kEndOfLine.length);
  while (bitCount_ > 0) {
    out_.push_back(static_cast<uint8_t>(bits_ >> 56));
    bits_ <<= 8;
    bitCount_ -= 8;
  }
  bits_ = 0;
  bitCount_ = 0;
}

}  // namespace orvanta::detail
