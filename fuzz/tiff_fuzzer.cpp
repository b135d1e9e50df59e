// Any file as a TIFF fax: the reader for the first pages, then the whole
// load of page 1 (reader, bitmap, decoder, blank rows).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/run_store.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/viewer_state.h"
#include "win16/win16.h"

namespace {

void ReleaseDocument(FaxDocument& doc) {
  if (doc.displayedBitmap != 0) DeleteObject(doc.displayedBitmap);
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  FreeRunStore(doc.runStore);
  doc = FaxDocument{};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WriteFuzzInput(data, size);

  FaxDocument doc;
  for (int page = 1; page <= 3; ++page) {
    TiffPageData read;
    if (ReadTiffPage(path.c_str(), page, doc, read, AcceptedCodings::All) == Outcome::Done) {
      for (const CodedRange& range : read.codedData)
        if (range.length != kCodedToEnd && range.offset + uint64_t{range.length} > size)
          __builtin_trap();  // a strip past the end of the file
    }
  }
  ReleaseDocument(doc);

  g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
  g_ViewerState.acceptedCodings = AcceptedCodings::All;
  LoadTiffPage(path.c_str(), 0, 0, 1);
  ReleaseDocument(g_ViewerState.FaxDocument);
  orvanta::testing::ClearRecords();
  return 0;
}
