#include "viewer/decode/t4_decoder.h"

#include <cstdio>

#include "viewer/decode/coded_data_reader.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_line_decoder.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

// A working buffer from the local heap, locked for its whole life.
class LocalBuffer {
 public:
  explicit LocalBuffer(UINT bytes) : handle_(LocalAlloc(LMEM_MOVEABLE, bytes)) {
    if (handle_ != 0) data_ = LocalLock(handle_);
  }
  ~LocalBuffer() {
    if (handle_ == 0) return;
    if (data_ != nullptr) LocalUnlock(handle_);
    LocalFree(handle_);
  }
  LocalBuffer(const LocalBuffer&) = delete;
  LocalBuffer& operator=(const LocalBuffer&) = delete;

  template <typename T>
  T* As() const {
    return static_cast<T*>(data_);
  }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  HLOCAL handle_;
  void* data_ = nullptr;
};

class OpenedFile {
 public:
  explicit OpenedFile(LPCSTR path) : file_(_lopen(path, OF_READ)) {}
  ~OpenedFile() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  HFILE Handle() const { return file_; }
  explicit operator bool() const { return file_ != HFILE_ERROR; }

 private:
  HFILE file_;
};

void ShowDecoderMessage(LPCSTR text, LPCSTR caption = nullptr) {
  MessageBox(g_ViewerState.mainWindow, text, caption, MB_OK);
}

}  // namespace

Outcome DecodeT4Stream(LPCSTR path, const std::vector<CodedRange>& ranges, WORD lineCount,
                       WORD fillOrder, LINESINK sink) {
  // Without a store the page still decodes; only the turns lack their runs.
  // A print job's pages leave the store of the page on display alone.
  RunStore* const store =
      g_ViewerState.printingFlag ? nullptr : &g_ViewerState.FaxDocument.runStore;
  if (store != nullptr) ResetRunStore(*store);

  if (path == nullptr || path[0] == '\0') {
    ShowDecoderMessage(
        "Fichier d'entr\xE9"
        "e pas donn\xE9");
    return Outcome::Failed;
  }
  OpenedFile file(path);
  if (!file) {
    ShowDecoderMessage(path, "Ouverture fichier impossible.");
    return Outcome::Failed;
  }

  LocalBuffer coded(kCodedBufferBytes);
  if (!coded) {
    ShowDecoderMessage("Impossible d'allouer le buffer T4buff.");
    return Outcome::Failed;
  }
  LocalBuffer runs(kRunbuffEntries * sizeof(int16_t));
  if (!runs) {
    ShowDecoderMessage("Impossible d'allouer le buffer runbuff");
    return Outcome::Failed;
  }
  LocalBuffer line(kBitbufBytes);
  if (!line) {
    ShowDecoderMessage("Impossible d'allouer le buffer bitbuf.");
    return Outcome::Failed;
  }

  CodedDataReader reader(file.Handle(), ranges);
  const DecodeBuffers buffers{coded.As<BYTE>(), runs.As<int16_t>(), line.As<BYTE>()};
  const DecodeError result = DecodeLines(reader, buffers, lineCount, fillOrder, sink, store);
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

Outcome DecodeT4Stream(LPCSTR path, DWORD offset, WORD lineCount, WORD fillOrder, LINESINK sink) {
  return DecodeT4Stream(path, std::vector<CodedRange>{{offset, kCodedToEnd}}, lineCount, fillOrder,
                        sink);
}
