#include "viewer/shell/save_as.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>

#include "orvanta/files.h"
#include "orvanta/host.h"
#include "orvanta/scoped.h"
#include "viewer/shell/file_dialog.h"
#include "viewer/viewer_messages.h"

namespace {

constexpr int IDS_CANNOT_OPEN_SOURCE = 600;
constexpr int IDS_CANNOT_CREATE_TARGET = 601;
constexpr int IDS_SOURCE_SIZE = 602;
constexpr int IDS_NO_COPY_MEMORY = 603;

constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
constexpr int kFileNameSize = 256;
// A DOS path of the longest the layer takes, and its NUL.
constexpr size_t kMadePathSize = 260;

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

// The copy is made in a new file of its own beside the target and put in
// the target's place only once it is whole: a disk that fills up, a read
// that fails, leave the target as it was.
class CopyBeside {
 public:
  explicit CopyBeside(LPCSTR target)
      : target_(target), file_(orvanta::CreateFileBeside(target, made_, sizeof made_)) {}
  // A copy not put in place goes.
  ~CopyBeside() {
    if (made_[0] == '\0' || placed_) return;
    file_.Close();
    OFSTRUCT of{};
    OpenFile(made_, &of, OF_DELETE);
  }
  CopyBeside(const CopyBeside&) = delete;
  CopyBeside& operator=(const CopyBeside&) = delete;

  explicit operator bool() const { return static_cast<bool>(file_); }
  HFILE Get() const { return file_.Get(); }
  // Closes the copy and puts it in place of the target; false when either
  // fails.
  bool Place() {
    const bool closed = file_.Close() == 0;
    placed_ = closed && orvanta::ReplaceFile(made_, target_);
    return placed_;
  }

 private:
  LPCSTR target_;
  char made_[kMadePathSize] = "";
  orvanta::DosFile file_;
  bool placed_ = false;
};

// The whole file through one block; the source is closed before the
// copy is made, and the block is freed before a failure is told.
Outcome CopyWhole(orvanta::DosFile source, orvanta::GlobalBlock block, LONG length, LPCSTR target) {
  orvanta::GlobalLockGuard<BYTE> bytes(block.Get());
  const auto giveUp = [&](int message) {
    bytes.Unlock();
    block.Reset();
    return Fail(message);
  };
  if (!bytes) {
    source.Close();
    return giveUp(IDS_NO_COPY_MEMORY);
  }
  const long read = _hread(source.Get(), bytes.Get(), length);
  source.Close();
  if (read != length) return giveUp(IDS_SOURCE_SIZE);
  CopyBeside output(target);
  if (!output) return giveUp(IDS_CANNOT_CREATE_TARGET);
  const long written = _hwrite(output.Get(), bytes.Get(), length);
  // A full disk must not pass for a copy.
  if (written != length || !output.Place()) return giveUp(IDS_CANNOT_CREATE_TARGET);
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

// Reads chunks from `source` and writes what each gave to `output` until a
// read gives less than a chunk. The message of what went wrong, or 0.
int CopyChunks(HFILE source, HFILE output, BYTE* bytes, UINT chunk) {
  for (;;) {
    const UINT read = _lread(source, bytes, chunk);
    if (read == static_cast<UINT>(HFILE_ERROR)) return IDS_CANNOT_OPEN_SOURCE;
    if (read > 0 && _lwrite(output, bytes, read) != read) return IDS_CANNOT_CREATE_TARGET;
    if (read < chunk) return 0;
  }
}

Outcome CopyInChunks(orvanta::DosFile source, LPCSTR target) {
  DWORD blockSize = 0;
  orvanta::GlobalBlock block(ChunkBlock(blockSize));
  if (!block) {
    source.Close();
    return Fail(IDS_NO_COPY_MEMORY);
  }
  CopyBeside output(target);
  if (!output) {
    block.Reset();
    source.Close();
    return Fail(IDS_CANNOT_CREATE_TARGET);
  }
  int message = IDS_NO_COPY_MEMORY;
  {
    const orvanta::GlobalLockGuard<BYTE> bytes(block.Get());
    if (bytes)
      message = CopyChunks(source.Get(), output.Get(), bytes.Get(),
                           static_cast<UINT>(blockSize - kCopyBufferStep));
  }
  block.Reset();
  source.Close();
  if (message == 0 && !output.Place()) message = IDS_CANNOT_CREATE_TARGET;
  return message == 0 ? Outcome::Done : Fail(message);
}

}  // namespace

Outcome CopyFaxFile(LPCSTR source, LPCSTR target) {
  orvanta::DosFile input(_lopen(source, READ));
  if (!input) return Fail(IDS_CANNOT_OPEN_SOURCE);
  const LONG length = FileLength(input.Get());
  if (length < 0) {
    input.Close();
    return Fail(IDS_SOURCE_SIZE);
  }
  // The file already is where it is asked to be.
  if (SameFile(source, target)) return Outcome::Done;
  if (length == 0) {
    // Nothing to read: no block is needed, only the empty copy.
    input.Close();
    CopyBeside output(target);
    if (!output || !output.Place()) return Fail(IDS_CANNOT_CREATE_TARGET);
    return Outcome::Done;
  }
  orvanta::GlobalBlock whole(
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length)));
  if (whole) return CopyWhole(std::move(input), std::move(whole), length, target);
  return CopyInChunks(std::move(input), target);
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
  OPENFILENAME ofn = FileDialogRequest(mainWindow, filter, fileName, sizeof fileName, kSaveFlags);
  if (!GetSaveFileName(&ofn)) return Outcome::Done;

  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  const Outcome copied = CopyFaxFile(document.filePath, fileName);
  SetCursor(previous);
  if (copied == Outcome::Failed) return Outcome::Failed;
  lstrcpyn(document.filePath, fileName, sizeof document.filePath);
  return Outcome::Done;
}
