// Any bytes as T.4 coded data, with a few line counts and both fill orders.
#include <cstddef>
#include <cstdint>

#include "fuzz/checking_line_sink.h"
#include "fuzz/fuzz_input_file.h"
#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/viewer_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzInput(data, size);
  struct Run {
    WORD lineCount;
    WORD fillOrder;
  };
  for (const Run run : {Run{1, 1}, Run{64, 2}, Run{3000, 1}, Run{65535, 2}}) {
    ExpectLines(run.lineCount);
    DecodeT4Stream(path.c_str(), 0, run.lineCount, run.fillOrder, &CheckingSink);
  }
  FreeRunStore(g_ViewerState.FaxDocument.runStore);
  orvanta::testing::ClearRecords();
  return 0;
}
