// Builds T.4 code streams for tests from runs, EOLs and raw bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/decode/fax_document.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/tests/reference_t4_walk.h"

// Bits in transmission order; bytes come out most significant bit first
// (fill order 1) unless reversed.
class CodeStream {
 public:
  CodeStream& Bits(const std::string& bits);  // "0101..."
  CodeStream& Zeros(int count);
  // An EOL after `fill` extra 0 bits.
  CodeStream& Eol(int fill = 0);
  // One run of a colour: make-up codes (2560 while more is left) and the
  // terminating code.
  CodeStream& Run(bool white, int length);
  // A make-up code alone (64..2560), or a terminating code alone (0..63).
  CodeStream& MakeUp(bool white, int length);
  CodeStream& Terminating(bool white, int length);
  // An EOL, then the runs white first.
  CodeStream& Line(const std::vector<int>& runs);

  size_t BitCount() const { return bits_.size(); }
  // Padded with 0 bits to whole bytes.
  std::vector<uint8_t> Bytes(bool reverseEachByte = false) const;
  // Also padded to an even count, so that no final odd byte is dropped.
  std::vector<uint8_t> EvenBytes(bool reverseEachByte = false) const;

 private:
  std::vector<bool> bits_;
};

// The code word of a run length for a colour ("" when there is none).
std::string CodeBits(bool white, int length);

// Writes bytes to a fresh file in the test's temporary folder.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// The production decoding loop over the ranges of a file, with a run store
// of its own: the same outcome record as the reference walk.
WalkOutcome ProductionDecode(const std::string& path, const std::vector<CodedRange>& ranges,
                             WORD lineCount, WORD fillOrder);
inline WalkOutcome ProductionDecode(const std::string& path, WORD lineCount, WORD fillOrder) {
  return ProductionDecode(path, {{0, kCodedToEnd}}, lineCount, fillOrder);
}

// The same for the codings beyond one-dimensional T.4.
WalkOutcome ProductionCodedDecode(const std::string& path, const std::vector<CodedRange>& ranges,
                                  const PageCoding& coding, WORD lineCount, WORD fillOrder);

// The entries of a run store.
std::vector<int16_t> StoredRuns(const RunStore& store);

// A sink that records every line it receives into `CapturedLines()`.
int CALLBACK CapturingSink(LPBYTE bits, WORD lineNumber, WORD, WORD);
std::vector<DeliveredLine>& CapturedLines();
