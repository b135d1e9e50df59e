#include "viewer/decode/t4_decoder.h"

#include <cstdio>

#include "orvanta/scoped.h"
#include "viewer/decode/coded_data_reader.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_line_decoder.h"
#include "viewer/decode/two_dimensional_decoder.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

void ShowDecoderMessage(LPCSTR text, LPCSTR caption = nullptr) {
  MessageBox(g_ViewerState.mainWindow, text, caption, MB_OK);
}

// The run store a decode starts afresh, or none: without a store the page
// still decodes, only the turns lack their runs, and a print job's pages
// leave the store of the page on display alone.
RunStore* ResetDisplayedRuns() {
  RunStore* const store =
      g_ViewerState.printingFlag ? nullptr : &g_ViewerState.FaxDocument.runStore;
  if (store != nullptr) ResetRunStore(*store);
  return store;
}

}  // namespace

Outcome DecodeT4Stream(LPCSTR path, const std::vector<CodedRange>& ranges, const PageCoding& coding,
                       WORD lineCount, WORD fillOrder, LINESINK sink) {
  if (path == nullptr || path[0] == '\0') {
    ResetDisplayedRuns();
    ShowDecoderMessage(
        "Fichier d'entr\xE9"
        "e pas donn\xE9");
    return Outcome::Failed;
  }
  const orvanta::DosFile file(_lopen(path, OF_READ));
  if (!file) {
    ResetDisplayedRuns();
    ShowDecoderMessage(path, "Ouverture fichier impossible.");
    return Outcome::Failed;
  }
  return DecodeT4Stream(file.Get(), ranges, coding, lineCount, fillOrder, sink);
}

Outcome DecodeT4Stream(HFILE file, const std::vector<CodedRange>& ranges, const PageCoding& coding,
                       WORD lineCount, WORD fillOrder, LINESINK sink) {
  RunStore* const store = ResetDisplayedRuns();

  // The working buffers, from the local heap, locked while the page decodes.
  const orvanta::LocalBlock codedBlock(LocalAlloc(LMEM_MOVEABLE, kCodedBufferBytes));
  const orvanta::LocalLockGuard<BYTE> coded(codedBlock.Get());
  if (!coded) {
    ShowDecoderMessage("Impossible d'allouer le buffer T4buff.");
    return Outcome::Failed;
  }
  const orvanta::LocalBlock runsBlock(LocalAlloc(LMEM_MOVEABLE, kRunbuffEntries * sizeof(int16_t)));
  const orvanta::LocalLockGuard<int16_t> runs(runsBlock.Get());
  if (!runs) {
    ShowDecoderMessage("Impossible d'allouer le buffer runbuff");
    return Outcome::Failed;
  }
  const orvanta::LocalBlock lineBlock(LocalAlloc(LMEM_MOVEABLE, kBitbufBytes));
  const orvanta::LocalLockGuard<BYTE> line(lineBlock.Get());
  if (!line) {
    ShowDecoderMessage("Impossible d'allouer le buffer bitbuf.");
    return Outcome::Failed;
  }

  const DecodeBuffers buffers{coded.Get(), runs.Get(), line.Get()};
  DecodeError result = DecodeError::None;
  if (coding.coding == FaxCoding::OneDimensional) {
    CodedDataReader reader(file, ranges);
    result = DecodeLines(reader, buffers, lineCount, fillOrder, sink, store);
  } else {
    result = DecodeCodedLines(file, ranges, coding, buffers, lineCount, fillOrder, sink, store);
  }
  if (result != DecodeError::None) {
    char text[64];
    std::snprintf(text, sizeof text,
                  "Erreur pendant le d\xE9"
                  "codage.\nCode d'erreur = %d",
                  static_cast<int>(result));
    ShowDecoderMessage(text);
  }
  return Outcome::Done;
}

Outcome DecodeT4Stream(LPCSTR path, const std::vector<CodedRange>& ranges, WORD lineCount,
                       WORD fillOrder, LINESINK sink) {
  return DecodeT4Stream(path, ranges, PageCoding{}, lineCount, fillOrder, sink);
}

Outcome DecodeT4Stream(LPCSTR path, DWORD offset, WORD lineCount, WORD fillOrder, LINESINK sink) {
  return DecodeT4Stream(path, std::vector<CodedRange>{{offset, kCodedToEnd}}, lineCount, fillOrder,
                        sink);
}
