#include "viewer/shell/save_as.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "orvanta/host.h"
#include "viewer/viewer_messages.h"

namespace {

constexpr int IDS_CANNOT_OPEN_SOURCE = 600;
constexpr int IDS_CANNOT_CREATE_TARGET = 601;
constexpr int IDS_SOURCE_SIZE = 602;
constexpr int IDS_NO_COPY_MEMORY = 603;

constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
constexpr int kFileNameSize = 256;

// Description and pattern, each ended by a NUL, and the empty text that
// ends the list.
const char kTiffFilter[] = "TIFF files (*.tif)\0*.TIF\0";
const char kT4Filter[] = "T4 files (*.t4)\0*.T4\0";

Outcome Fail(int message) {
  ShowViewerMessage(message);
  return Outcome::Failed;
}

// Whether two spellings of a path name the same file. Names differ in many
// ways (drive letters, Z: for the host's root, case, POSIX paths, links), so
// the files themselves are compared where the host can tell; only a name
// the host cannot resolve falls back to its full DOS path.
bool SameFile(LPCSTR a, LPCSTR b) {
  const std::optional<std::string> hostA = orvanta::HostPathOf(a);
  const std::optional<std::string> hostB = orvanta::HostPathOf(b);
  if (hostA && hostB) {
    struct stat first {};
    struct stat second {};
    const bool aExists = stat(hostA->c_str(), &first) == 0;
    const bool bExists = stat(hostB->c_str(), &second) == 0;
    if (aExists && bExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // A file that is not there yet is not the one being read.
    if (aExists != bExists) return false;
  }
  if (lstrcmpi(a, b) == 0) return true;
  OFSTRUCT first{};
  OFSTRUCT second{};
  OpenFile(a, &first, OF_PARSE);
  OpenFile(b, &second, OF_PARSE);
  // A path cut to fit the record says nothing about what followed.
  const int longest = OFS_MAXPATHNAME - 1;
  if (first.szPathName[0] == '\0' || lstrlen(first.szPathName) >= longest ||
      lstrlen(second.szPathName) >= longest)
    return false;
  return lstrcmpi(first.szPathName, second.szPathName) == 0;
}

// The length of an open file, leaving its position where it was; -1 when
// it cannot be had.
LONG FileLength(HFILE file) {
  const LONG position = _llseek(file, 0, 1);
  if (position < 0) return -1;
  const LONG length = _llseek(file, 0, 2);
  if (_llseek(file, position, 0) < 0) return -1;
  return length;
}

// The whole file through one block; the source is closed before the
// target is made.
Outcome CopyWhole(HFILE source, HGLOBAL block, LONG length, LPCSTR target) {
  void* bytes = GlobalLock(block);
  if (bytes == nullptr) {
    _lclose(source);
    GlobalFree(block);
    return Fail(IDS_NO_COPY_MEMORY);
  }
  const long read = _hread(source, bytes, length);
  _lclose(source);
  if (read != length) {
    GlobalUnlock(block);
    GlobalFree(block);
    return Fail(IDS_SOURCE_SIZE);
  }
  const HFILE output = _lcreat(target, 0);
  if (output == HFILE_ERROR) {
    GlobalUnlock(block);
    GlobalFree(block);
    return Fail(IDS_CANNOT_CREATE_TARGET);
  }
  const long written = _hwrite(output, bytes, length);
  const bool closed = _lclose(output) == 0;
  GlobalUnlock(block);
  GlobalFree(block);
  // A full disk must not pass for a copy.
  if (written != length || !closed) return Fail(IDS_CANNOT_CREATE_TARGET);
  return Outcome::Done;
}

// The largest block of the chunked copy that can be had, and its size.
HGLOBAL ChunkBlock(DWORD& size) {
  for (size = kCopyBufferLargest; size >= kCopyBufferSmallest; size -= kCopyBufferStep) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (block != 0) return block;
  }
  return 0;
}

Outcome CopyInChunks(HFILE source, LPCSTR target) {
  DWORD blockSize = 0;
  const HGLOBAL block = ChunkBlock(blockSize);
  if (block == 0) {
    _lclose(source);
    return Fail(IDS_NO_COPY_MEMORY);
  }
  const HFILE output = _lcreat(target, 0);
  if (output == HFILE_ERROR) {
    GlobalFree(block);
    _lclose(source);
    return Fail(IDS_CANNOT_CREATE_TARGET);
  }
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  const UINT chunk = static_cast<UINT>(blockSize - kCopyBufferStep);
  Outcome result = bytes != nullptr ? Outcome::Done : Outcome::Failed;
  int message = IDS_NO_COPY_MEMORY;
  while (bytes != nullptr) {
    const UINT read = _lread(source, bytes, chunk);
    if (read == static_cast<UINT>(HFILE_ERROR)) {
      result = Outcome::Failed;
      message = IDS_CANNOT_OPEN_SOURCE;
      break;
    }
    if (read > 0 && _lwrite(output, bytes, read) != read) {
      result = Outcome::Failed;
      message = IDS_CANNOT_CREATE_TARGET;
      break;
    }
    if (read < chunk) break;
  }
  if (bytes != nullptr) GlobalUnlock(block);
  GlobalFree(block);
  _lclose(source);
  if (_lclose(output) != 0 && result == Outcome::Done) {
    result = Outcome::Failed;
    message = IDS_CANNOT_CREATE_TARGET;
  }
  // What was written before a failure stays on disk.
  return result == Outcome::Done ? Outcome::Done : Fail(message);
}

}  // namespace

Outcome CopyFaxFile(LPCSTR source, LPCSTR target) {
  const HFILE input = _lopen(source, READ);
  if (input == HFILE_ERROR) return Fail(IDS_CANNOT_OPEN_SOURCE);
  const LONG length = FileLength(input);
  if (length < 0) {
    _lclose(input);
    return Fail(IDS_SOURCE_SIZE);
  }
  // Making the target would empty the source before it is read; the file
  // already is where it is asked to be.
  if (SameFile(source, target)) {
    _lclose(input);
    return Outcome::Done;
  }
  if (length == 0) {
    // Nothing to read: no block is needed, only the empty target.
    _lclose(input);
    const HFILE output = _lcreat(target, 0);
    if (output == HFILE_ERROR || _lclose(output) != 0) return Fail(IDS_CANNOT_CREATE_TARGET);
    return Outcome::Done;
  }
  const HGLOBAL whole = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length));
  if (whole != 0) return CopyWhole(input, whole, length, target);
  return CopyInChunks(input, target);
}

Outcome SaveAs(HWND mainWindow, FaxDocument& document) {
  const char* filter = nullptr;
  if (document.fileKind == kFileKindTiff)
    filter = kTiffFilter;
  else if (document.fileKind == kFileKindRawFirst)
    filter = kT4Filter;
  else
    return Outcome::Failed;

  char fileName[kFileNameSize] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = mainWindow;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = sizeof fileName;
  ofn.Flags = kSaveFlags;
  if (!GetSaveFileName(&ofn)) return Outcome::Done;

  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  const Outcome copied = CopyFaxFile(document.filePath, fileName);
  SetCursor(previous);
  if (copied == Outcome::Failed) return Outcome::Failed;
  lstrcpyn(document.filePath, fileName, sizeof document.filePath);
  return Outcome::Done;
}
