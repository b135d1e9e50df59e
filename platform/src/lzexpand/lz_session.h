// LZEXPAND's state for the session: the open LZ handles, the copy buffer of
// LZStart, and the targets LZOpenFile created.
#pragma once

#include <sys/types.h>

#include <array>
#include <map>
#include <optional>
#include <string>

#include "kernel/open_file.h"
#include "lzexpand/szdd.h"
#include "orvanta/scoped.h"
#include "win16/types.h"

namespace orvanta::detail {

// LZ handles are kLzHandleBias + slot, above every DOS handle, so that each
// call can tell the two apart by the number alone.
constexpr HFILE kLzHandleBias = 0x8000;
constexpr int kMaxLzFiles = 16;
static_assert(kLzHandleBias > OpenFiles::kLastHandle, "LZ handles must not look like DOS handles");

// Which host file a DOS handle or a path opens.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOfHandle(HFILE dosFile);

// Bytes CopyLZFile gathers before each write of the target.
constexpr DWORD kCopyBufferBytes = 0x2000;

// A compressed file open for reading.
struct LzFile {
  HFILE file = HFILE_ERROR;  // the DOS file, closed with the LZ handle
  SzddHeader header;
  LONG position = 0;      // in the expanded data
  bool expanded = false;  // the data has been expanded into `data`
  GlobalBlock data;       // the whole expanded file, made by the first read
};

class LzSession {
 public:
  static bool IsLzHandle(HFILE handle) {
    return handle >= kLzHandleBias && handle < kLzHandleBias + kMaxLzFiles;
  }

  // The new LZ handle, or nothing when every slot is taken.
  std::optional<HFILE> Add(LzFile file);
  LzFile* Find(HFILE handle);
  // The LZ handle reading the DOS file, if any.
  std::optional<HFILE> HandleReading(HFILE dosFile) const;
  void Remove(HFILE handle);

  // Targets are named so that a failed copy can delete what it wrote. A
  // target closed with _lclose keeps its record; the handle number may
  // then name another file, so the file itself is recorded with its name,
  // and the name is given only while the handle still opens that file and
  // the name still names it.
  void NoteCreated(HFILE dosFile, std::string dosPath);
  void ForgetCreated(HFILE dosFile) { created_.erase(dosFile); }
  const std::string* CreatedPath(HFILE dosFile);

  int startCount = 0;      // LZStart calls not yet ended by LZDone
  GlobalBlock copyBuffer;  // kCopyBufferBytes while startCount > 0

 private:
  struct CreatedTarget {
    std::string dosPath;
    FileIdentity identity;
  };
  std::array<std::optional<LzFile>, kMaxLzFiles> files_;
  std::map<HFILE, CreatedTarget> created_;
};

LzSession& CurrentLzSession();

}  // namespace orvanta::detail
