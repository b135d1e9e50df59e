/*
 * Builds coded streams bit by bit and runs the production decoding loop on files of them,
 * recording what it delivers. Line goes through Eol and Run, and Run through MakeUp and
 * Terminating; they append to one bit vector that Bytes packs. DecodeWithLoop gives the loop a
 * sink that appends to the static list behind CapturedLines. That list is cleared before a decode
 * and moved out after it, so two decodes in one process must not overlap.
 */
#include "viewer/tests/t4_test_streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "viewer/decode/code_tree.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_line_decoder.h"
#include "viewer/decode/two_dimensional_decoder.h"

std::string CodeBits(bool white, int length) {
  if (length >= 0 && length < 64)
    return white ? t4::kWhiteTerminating[length].bits : t4::kBlackTerminating[length].bits;
  if (length % 64 != 0) return "";
  // Each colour has its own make-up table in steps of 64: 64 is entry 0 and 1728 is entry 26.
  if (length <= 1728)
    return white ? t4::kWhiteMakeUp[length / 64 - 1].bits : t4::kBlackMakeUp[length / 64 - 1].bits;
  // From 1792 up both colours share one table: 1792 is entry 0 and 2560 is entry 12.
  if (length <= 2560) return t4::kExtendedMakeUp[(length - 1792) / 64].bits;
  return "";
}

CodeStream& CodeStream::Bits(const std::string& bits) {
  for (char c : bits) bits_.push_back(c == '1');
  return *this;
}

CodeStream& CodeStream::Zeros(int count) {
  bits_.insert(bits_.end(), static_cast<size_t>(count), false);
  return *this;
}

CodeStream& CodeStream::Eol(int fill) { return Zeros(fill).Bits(t4::kEolBits); }

CodeStream& CodeStream::MakeUp(bool white, int length) {
  const std::string code = CodeBits(white, length);
  // The length test is needed because CodeBits also answers for 0..63, with a terminating code
  // that would pass as a make-up code here.
  if (length < 64 || code.empty()) throw std::invalid_argument("no such make-up code");
  return Bits(code);
}

CodeStream& CodeStream::Terminating(bool white, int length) {
  if (length < 0 || length > 63) throw std::invalid_argument("no such terminating code");
  return Bits(CodeBits(white, length));
}

CodeStream& CodeStream::Run(bool white, int length) {
  // Stops once one make-up code and a terminating code can hold the rest, at most 2560 + 63. A run
  // of 5200 gives 2560, 2560, 64 and terminating 16; a run of 2600 gives 2560 and 40.
  while (length >= 2560 + 64) {
    MakeUp(white, 2560);
    length -= 2560;
  }
  if (length >= 64) {
    MakeUp(white, length / 64 * 64);
    length %= 64;
  }
  // Added even when nothing is left: a run of 128 ends with the code for 0.
  return Terminating(white, length);
}

CodeStream& CodeStream::Line(const std::vector<int>& runs) {
  Eol();
  // The first run is always taken as white, so a line that starts black needs a leading run of 0.
  bool white = true;
  for (int run : runs) {
    Run(white, run);
    white = !white;
  }
  return *this;
}

std::vector<uint8_t> CodeStream::Bytes(bool reverseEachByte) const {
  std::vector<uint8_t> bytes((bits_.size() + 7) / 8, 0);
  for (size_t k = 0; k < bits_.size(); ++k) {
    if (!bits_[k]) continue;
    // Bit 10 lands in byte 1 at shift 5, or at shift 2 when reversed.
    const unsigned shift = reverseEachByte ? k % 8 : 7 - k % 8;
    bytes[k / 8] = static_cast<uint8_t>(bytes[k / 8] | (1u << shift));
  }
  return bytes;
}

std::vector<uint8_t> CodeStream::EvenBytes(bool reverseEachByte) const {
  std::vector<uint8_t> bytes = Bytes(reverseEachByte);
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  return bytes;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Tests run as parallel processes sharing the temp dir: the name is ours.
  const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Static because the sink's parameters have no room for a pointer to the caller's own list.
std::vector<DeliveredLine>& CapturedLines() {
  static std::vector<DeliveredLine> lines;
  return lines;
}

int CALLBACK CapturingSink(LPBYTE bits, WORD lineNumber, WORD, WORD) {
  DeliveredLine line{lineNumber, {}};
  std::copy(bits, bits + kBitbufBytes, line.bits.begin());
  CapturedLines().push_back(line);
  return 0;
}

std::vector<int16_t> StoredRuns(const RunStore& store) {
  if (store.block == 0) return {};
  const auto* entries = static_cast<const int16_t*>(GlobalLock(store.block));
  if (entries == nullptr) return {};
  std::vector<int16_t> runs(entries, entries + store.entryCount);
  GlobalUnlock(store.block);
  return runs;
}

namespace {

// The decoding loop of `coding` over the ranges of a file, with buffers and
// a run store of its own.
WalkOutcome DecodeWithLoop(const std::string& path, const std::vector<CodedRange>& ranges,
                           const PageCoding& coding, WORD lineCount, WORD fillOrder) {
  WalkOutcome out;
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) throw std::runtime_error("cannot open " + path);
  std::vector<BYTE> coded(kCodedBufferBytes);
  std::vector<int16_t> runs(kRunbuffEntries);
  std::vector<BYTE> line(kBitbufBytes);
  RunStore store;
  ResetRunStore(store);
  CapturedLines().clear();
  const DecodeBuffers buffers{coded.data(), runs.data(), line.data()};
  if (coding.coding == FaxCoding::OneDimensional) {
    // The reader lives only in this block, so it is gone before the file is closed.
    CodedDataReader reader(file, ranges);
    out.result = DecodeLines(reader, buffers, lineCount, fillOrder, &CapturingSink, &store);
  } else {
    out.result = DecodeCodedLines(file, ranges, coding, buffers, lineCount, fillOrder,
                                  &CapturingSink, &store);
  }
  _lclose(file);
  // A moved-from vector has no specified content, hence the clear that follows.
  out.lines = std::move(CapturedLines());
  CapturedLines().clear();
  // Copied out before the store's block is freed.
  out.stored = StoredRuns(store);
  FreeRunStore(store);
  return out;
}

}  // namespace

WalkOutcome ProductionDecode(const std::string& path, const std::vector<CodedRange>& ranges,
                             WORD lineCount, WORD fillOrder) {
  return DecodeWithLoop(path, ranges, PageCoding{}, lineCount, fillOrder);
}

WalkOutcome ProductionCodedDecode(const std::string& path, const std::vector<CodedRange>& ranges,
                                  const PageCoding& coding, WORD lineCount, WORD fillOrder) {
  return DecodeWithLoop(path, ranges, coding, lineCount, fillOrder);
}
