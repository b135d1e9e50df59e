// The LZEXPAND calls: LZ handles over the session's DOS files, expansion of
// SZDD files, and copies that leave no partial target behind.
#include "win16/lzexpand.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "lzexpand/dos_streams.h"
#include "lzexpand/lz_names.h"
#include "lzexpand/lz_session.h"
#include "lzexpand/szdd.h"
#include "orvanta/scoped.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

int ErrorOf(SzddStatus status) {
  switch (status) {
    case SzddStatus::Ok:
    case SzddStatus::NotCompressed: return 0;
    case SzddStatus::UnknownAlgorithm: return LZERROR_UNKNOWNALG;
    case SzddStatus::WriteFailed: return LZERROR_WRITE;
    case SzddStatus::NoMemory: return LZERROR_GLOBALLOC;
    case SzddStatus::LockFailed: return LZERROR_GLOBLOCK;
    case SzddStatus::BadData:
    case SzddStatus::ReadFailed: break;
  }
  return LZERROR_READ;
}

bool IsOpenDosFile(HFILE file) { return !LzSession::IsLzHandle(file) && _llseek(file, 0, 1) >= 0; }

// A reading open, the only kind that expands.
bool IsReadingStyle(UINT style) {
  return (style & 0x3) == OF_READ && (style & (OF_CREATE | OF_DELETE | OF_PARSE | OF_EXIST)) == 0;
}

// Expands the whole file behind an LZ handle into memory, once, for reads.
int ExpandForReading(LzFile& lz) {
  if (lz.expanded) return 0;
  const DWORD length = lz.header.length;
  GlobalBlock block;
  if (length > 0) {
    block.Reset(GlobalAlloc(GMEM_MOVEABLE, length));
    if (!block) return LZERROR_GLOBALLOC;
  }
  {
    GlobalLockGuard<BYTE> data(block.Get());
    if (length > 0 && !data) return LZERROR_GLOBLOCK;
    DosFileSource source(lz.file);
    MemorySink sink(data.Get(), length);
    const SzddStatus status = ExpandSzdd(source, sink);
    // A file that no longer looks compressed was changed under the handle.
    if (status != SzddStatus::Ok)
      return status == SzddStatus::NotCompressed ? LZERROR_READ : ErrorOf(status);
  }
  lz.data = std::move(block);
  lz.expanded = true;
  return 0;
}

// Takes back what a failed copy wrote: the target is cut to where the copy
// began, and a target LZOpenFile created is deleted.
void DiscardPartialCopy(HFILE target, LONG start) {
  if (_llseek(target, start, 0) == start) _hwrite(target, "", 0);
  const std::string* path = CurrentLzSession().CreatedPath(target);
  if (path != nullptr) _unlink(path->c_str());
}

// Expands or copies the whole input to the target: the bytes written, or
// an LZERROR_ code.
LONG CopyInto(HFILE input, HFILE target, HGLOBAL buffer) {
  // Without LZStart the copy brings a buffer of its own.
  GlobalBlock ownBuffer;
  if (buffer == 0) {
    ownBuffer.Reset(GlobalAlloc(GMEM_MOVEABLE, kCopyBufferBytes));
    if (!ownBuffer) return LZERROR_GLOBALLOC;
    buffer = ownBuffer.Get();
  }
  GlobalLockGuard<BYTE> bytes(buffer);
  if (!bytes) return LZERROR_GLOBLOCK;
  DosFileSource in(input);
  DosFileSink out(target, bytes.Get(), kCopyBufferBytes);
  SzddStatus status = ExpandSzdd(in, out);
  if (status == SzddStatus::NotCompressed) status = CopyUnchanged(in, out);
  return status == SzddStatus::Ok ? out.written() : ErrorOf(status);
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

int LZStart() {
  LzSession& lz = CurrentLzSession();
  if (lz.startCount == 0) {
    lz.copyBuffer.Reset(GlobalAlloc(GMEM_MOVEABLE, kCopyBufferBytes));
    if (!lz.copyBuffer) return LZERROR_GLOBALLOC;
  }
  ++lz.startCount;
  return 1;
}

void LZDone() {
  LzSession& lz = CurrentLzSession();
  if (lz.startCount == 0) return;
  if (--lz.startCount == 0) lz.copyBuffer.Reset();
}

HFILE LZOpenFile(LPCSTR fileName, OFSTRUCT FAR* info, UINT style) {
  OFSTRUCT scratch{};
  OFSTRUCT& of = info != nullptr ? *info : scratch;
  HFILE file = OpenFile(fileName, &of, style);
  const bool reading = IsReadingStyle(style);
  if (file == HFILE_ERROR && reading && of.nErrCode == DOSERR_FILE_NOT_FOUND) {
    // Distribution disks hold "SETUP.EX_" for "SETUP.EXE".
    const std::string asked =
        (style & OF_REOPEN) != 0
            ? std::string(of.szPathName, ::strnlen(of.szPathName, sizeof of.szPathName))
            : std::string(fileName != nullptr ? fileName : "");
    if (auto compressed = CompressedNameOf(asked)) {
      const OFSTRUCT first = of;
      file = OpenFile(compressed->c_str(), &of, style & ~OF_REOPEN);
      if (file == HFILE_ERROR) of = first;  // the error of the name asked for
    }
  }
  if (file == HFILE_ERROR || (style & OF_PARSE) != 0) return file;

  LzSession& lz = CurrentLzSession();
  lz.ForgetCreated(file);
  if ((style & OF_CREATE) != 0) {
    lz.NoteCreated(file,
                   std::string(of.szPathName, ::strnlen(of.szPathName, sizeof of.szPathName)));
  }
  if (!reading) return file;
  const HFILE opened = LZInit(file);
  if (opened < 0) _lclose(file);
  return opened;
}

HFILE LZInit(HFILE source) {
  LzSession& lz = CurrentLzSession();
  if (!IsOpenDosFile(source) || lz.HandleReading(source)) return LZERROR_BADINHANDLE;
  DosFileSource in(source);
  const SzddProbe probe = ProbeSzdd(in);
  if (probe.status == SzddStatus::NotCompressed) {
    if (_llseek(source, 0, 0) != 0) return LZERROR_READ;
    return source;
  }
  if (probe.status != SzddStatus::Ok) return ErrorOf(probe.status);
  LzFile file;
  file.file = source;
  file.header = probe.header;
  const auto handle = lz.Add(std::move(file));
  return handle ? *handle : LZERROR_GLOBALLOC;
}

LONG LZSeek(HFILE file, LONG offset, int origin) {
  if (!LzSession::IsLzHandle(file)) {
    if (!IsOpenDosFile(file)) return LZERROR_BADINHANDLE;
    const LONG at = _llseek(file, offset, origin);
    return at < 0 ? LZERROR_BADVALUE : at;
  }
  LzFile* lz = CurrentLzSession().Find(file);
  if (lz == nullptr) return LZERROR_BADINHANDLE;
  int64_t base = 0;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = lz->position; break;
    case 2: base = lz->header.length; break;
    default: return LZERROR_BADVALUE;
  }
  const int64_t to = base + offset;
  if (to < 0 || to > int64_t{lz->header.length}) return LZERROR_BADVALUE;
  lz->position = static_cast<LONG>(to);
  return lz->position;
}

int LZRead(HFILE file, void FAR* buffer, int bytes) {
  if (!LzSession::IsLzHandle(file)) {
    if (!IsOpenDosFile(file)) return LZERROR_BADINHANDLE;
    if (bytes < 0 || (bytes > 0 && buffer == nullptr)) return LZERROR_BADVALUE;
    const long got = _hread(file, buffer, bytes);
    return got < 0 ? LZERROR_READ : static_cast<int>(got);
  }
  LzFile* lz = CurrentLzSession().Find(file);
  if (lz == nullptr) return LZERROR_BADINHANDLE;
  if (bytes < 0 || (bytes > 0 && buffer == nullptr)) return LZERROR_BADVALUE;
  if (const int error = ExpandForReading(*lz); error != 0) return error;
  const DWORD left = lz->header.length - static_cast<DWORD>(lz->position);
  const DWORD count = std::min(left, static_cast<DWORD>(bytes));
  if (count == 0) return 0;
  orvanta::GlobalLockGuard<BYTE> data(lz->data.Get());
  if (!data) return LZERROR_GLOBLOCK;
  std::memcpy(buffer, data.Get() + lz->position, count);
  lz->position += static_cast<LONG>(count);
  return static_cast<int>(count);
}

void LZClose(HFILE file) {
  LzSession& lz = CurrentLzSession();
  if (LzFile* open = lz.Find(file)) {
    _lclose(open->file);
    lz.Remove(file);
    return;
  }
  if (LzSession::IsLzHandle(file)) return;
  lz.ForgetCreated(file);
  _lclose(file);
}

LONG CopyLZFile(HFILE source, HFILE target) {
  LzSession& lz = CurrentLzSession();
  HFILE input = source;
  if (LzSession::IsLzHandle(source)) {
    LzFile* open = lz.Find(source);
    if (open == nullptr) return LZERROR_BADINHANDLE;
    input = open->file;
  } else if (!IsOpenDosFile(source)) {
    return LZERROR_BADINHANDLE;
  }
  // A file copied onto itself would be read while it is overwritten.
  if (!IsOpenDosFile(target) || target == input) return LZERROR_BADOUTHANDLE;
  const LONG start = _llseek(target, 0, 1);

  const LONG copied = CopyInto(input, target, lz.copyBuffer.Get());
  if (copied < 0) DiscardPartialCopy(target, start);
  return copied;
}

LONG LZCopy(HFILE source, HFILE target) {
  if (const int started = LZStart(); started < 0) return started;
  const LONG copied = CopyLZFile(source, target);
  LZDone();
  return copied;
}

int GetExpandedName(LPCSTR fileName, LPSTR expandedName) {
  if (fileName == nullptr) return LZERROR_BADINHANDLE;
  if (expandedName == nullptr) return LZERROR_BADVALUE;
  OFSTRUCT of{};
  orvanta::DosFile file(OpenFile(fileName, &of, OF_READ));
  if (!file) return LZERROR_BADINHANDLE;
  DosFileSource in(file.Get());
  const SzddProbe probe = ProbeSzdd(in);
  const std::string name = probe.status == SzddStatus::Ok
                               ? ExpandedNameOf(fileName, probe.header.missingChar)
                               : fileName;
  // Never longer than the name given.
  std::memcpy(expandedName, name.c_str(), name.size() + 1);
  const int error = ErrorOf(probe.status);
  return error != 0 ? error : 1;
}
