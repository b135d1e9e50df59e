// A DOS file handle that is closed when it goes out of scope, and the
// small file questions the library asks.
#pragma once

#include "win16/win16.h"

namespace teldir {

class ScopedFile {
 public:
  explicit ScopedFile(HFILE handle) : handle_(handle) {}
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
  ~ScopedFile() { Close(); }

  bool IsOpen() const { return handle_ != HFILE_ERROR; }
  HFILE Get() const { return handle_; }
  // 0, or HFILE_ERROR when closing failed (or nothing was open).
  HFILE Close() {
    if (handle_ == HFILE_ERROR) return HFILE_ERROR;
    const HFILE result = _lclose(handle_);
    handle_ = HFILE_ERROR;
    return result;
  }

 private:
  HFILE handle_;
};

// Whether a file of that path exists (OpenFile with the exist mode).
inline bool FileExists(LPCSTR path) {
  OFSTRUCT info{};
  return OpenFile(path, &info, OF_EXIST) != HFILE_ERROR;
}

// Creates the file empty, or empties it (OpenFile with the create mode).
inline bool CreateEmptyFile(LPCSTR path) {
  OFSTRUCT info{};
  return ScopedFile(OpenFile(path, &info, OF_CREATE)).IsOpen();
}

}  // namespace teldir
