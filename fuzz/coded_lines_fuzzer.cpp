// Any bytes as two-dimensional T.4, T.6 or modified Huffman rows. The first
// four bytes choose the coding and fill order, the line width, the rows of
// a strip and where the data split into two strips; the rest is the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/checking_line_sink.h"
#include "fuzz/fuzz_input_file.h"
#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/viewer_state.h"

namespace {

constexpr size_t kHeaderBytes = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return 0;
  static constexpr FaxCoding kCodings[] = {FaxCoding::TwoDimensional, FaxCoding::Group4,
                                           FaxCoding::HuffmanRows};
  static constexpr uint32_t kWidths[] = {1728, 1, 7, 64, 65, 1723, 2048, 4096};
  PageCoding coding;
  coding.coding = kCodings[(data[0] & 0x7F) % 3];
  coding.width = data[1] < 8 ? kWidths[data[1]] : uint32_t{data[1]} * 17;
  coding.rowsPerStrip = data[2] == 0 ? 0xFFFFFFFFu : data[2];
  const WORD fillOrder = (data[0] & 0x80) != 0 ? 2 : 1;
  const auto body = static_cast<uint32_t>(size - kHeaderBytes);
  const uint32_t split = data[3] == 0 ? body : body * data[3] / 256;
  std::vector<CodedRange> ranges{{kHeaderBytes, split}};
  if (split < body) ranges.push_back({static_cast<uint32_t>(kHeaderBytes + split), body - split});

  const std::string& path = WriteFuzzInput(data, size);
  for (const WORD lineCount : {WORD{3}, WORD{65535}}) {
    ExpectLines(lineCount);
    DecodeT4Stream(path.c_str(), ranges, coding, lineCount, fillOrder, &CheckingSink);
  }
  FreeRunStore(g_ViewerState.FaxDocument.runStore);
  orvanta::testing::ClearRecords();
  return 0;
}
