// The DOS file functions: _lopen and friends, and OpenFile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "faults.h"
#include "kernel/files.h"
#include "kernel/host_files.h"
#include "kernel/paths.h"
#include "kernel/session.h"
#include "win16/kernel.h"

using orvanta::testing::Fault;

namespace orvanta::detail {

// Only regular files open: a folder, a FIFO, a socket or a device is
// refused as DOS refused a folder, at once, so every caller shows its own
// "cannot open" message.
HFILE OpenResolved(const ResolvedPath& path, HostAccess access, HostCreation creation) {
  HostOpenResult opened = OpenHostFile(path.host, access, creation);
  if (!opened.file.valid()) {
    UINT error = DosErrorOf(opened.error, path.host);
    if (creation == HostCreation::Exclusive && opened.error == EEXIST)
      error = DOSERR_FILE_EXISTS;
    else if (creation != HostCreation::OpenExisting && opened.error == ELOOP)
      error = DOSERR_ACCESS_DENIED;  // never created through a link
    return FailWith(error, HFILE_ERROR);
  }
  OpenFiles& files = CurrentSession().files;
  // An emptied file's bytes are gone for its other handles too.
  if (creation != HostCreation::OpenExisting)
    files.DropReadAhead(opened.info.st_dev, opened.info.st_ino);
  OpenDosFile entry;
  entry.file = std::move(opened.file);
  entry.canRead = access != HostAccess::Write;
  entry.canWrite = access != HostAccess::Read;
  entry.device = opened.info.st_dev;
  entry.inode = opened.info.st_ino;
  HFILE handle = files.Add(std::move(entry));
  if (handle == HFILE_ERROR) return FailWith(DOSERR_TOO_MANY_OPEN_FILES, HFILE_ERROR);
  return handle;
}

namespace {

std::optional<HostAccess> AccessOf(UINT mode) {
  switch (mode & 0x3) {
    case OF_READ: return HostAccess::Read;
    case OF_WRITE: return HostAccess::Write;
    case OF_READWRITE: return HostAccess::ReadWrite;
    default: return std::nullopt;
  }
}

HFILE OpenText(LPCSTR text, HostAccess access) {
  auto path = ResolvePath(text);
  if (!path) return FailWith(DOSERR_PATH_NOT_FOUND, HFILE_ERROR);
  return OpenResolved(*path, access, HostCreation::OpenExisting);
}

// Reads of less than this go through the block read ahead.
constexpr size_t kReadAhead = 4096;

long ReadFrom(HFILE handle, void* buffer, long bytes) {
  OpenFiles& files = CurrentSession().files;
  OpenDosFile* file = files.Find(handle);
  if (file == nullptr) return FailWith(DOSERR_INVALID_HANDLE, -1L);
  if (bytes < 0 || (bytes > 0 && buffer == nullptr) || !file->canRead)
    return FailWith(DOSERR_ACCESS_DENIED, -1L);
  if (ShouldFail(Fault::FileRead)) return FailWith(DOSERR_READ_FAULT, -1L);
  auto* out = static_cast<char*>(buffer);
  long done = 0;
  while (done < bytes) {
    const auto want = static_cast<size_t>(bytes - done);
    const int64_t ahead = file->position - file->readAheadStart;
    if (ahead >= 0 && ahead < static_cast<int64_t>(file->readAhead.size())) {
      const size_t n = std::min(want, file->readAhead.size() - static_cast<size_t>(ahead));
      std::memcpy(out + done, file->readAhead.data() + ahead, n);
      done += static_cast<long>(n);
      file->position += static_cast<int64_t>(n);
      continue;
    }
    if (want >= kReadAhead) {
      ssize_t got = files.HostRead(file->file.fd(), out + done, want, file->position);
      if (got < 0) return FailWith(DOSERR_READ_FAULT, -1L);
      if (got == 0) break;
      done += got;
      file->position += got;
      continue;
    }
    file->readAhead.resize(kReadAhead);
    ssize_t got =
        files.HostRead(file->file.fd(), file->readAhead.data(), kReadAhead, file->position);
    file->readAhead.resize(got > 0 ? static_cast<size_t>(got) : 0);
    file->readAheadStart = file->position;
    if (got < 0) return FailWith(DOSERR_READ_FAULT, -1L);
    if (got == 0) break;
  }
  return done;
}

long WriteTo(HFILE handle, const void* buffer, long bytes) {
  OpenFiles& files = CurrentSession().files;
  OpenDosFile* file = files.Find(handle);
  if (file == nullptr) return FailWith(DOSERR_INVALID_HANDLE, -1L);
  if (bytes < 0 || (bytes > 0 && buffer == nullptr) || !file->canWrite)
    return FailWith(DOSERR_ACCESS_DENIED, -1L);
  if (ShouldFail(Fault::FileWrite)) return FailWith(DOSERR_WRITE_FAULT, -1L);
  const int fd = file->file.fd();
  files.DropReadAhead(file->device, file->inode);
  if (bytes == 0) {
    // A write of nothing ends the file at the current position, as in DOS.
    if (::ftruncate(fd, static_cast<off_t>(file->position)) != 0)
      return FailWith(DOSERR_WRITE_FAULT, -1L);
    return 0;
  }
  const auto* in = static_cast<const char*>(buffer);
  long done = 0;
  while (done < bytes) {
    ssize_t put = ::pwrite(fd, in + done, static_cast<size_t>(bytes - done),
                           static_cast<off_t>(file->position));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A full disk shows as a short count, as DOS reports it.
      if (done > 0 || (put < 0 && errno == ENOSPC)) break;
      return FailWith(DOSERR_WRITE_FAULT, -1L);
    }
    done += put;
    file->position += put;
  }
  return done;
}

// Where OpenFile looks for a bare name opened for reading: the current
// directory, then the Windows directory, then the System directory.
ResolvedPath SearchBareName(const DosPath& inCurrent, const std::string& name) {
  DosPath inWindows{kDriveC, {"WINDOWS", name}};
  DosPath inSystem{kDriveC, {"WINDOWS", "SYSTEM", name}};
  std::optional<ResolvedPath> first;
  const DosPath* candidates[] = {&inCurrent, &inWindows, &inSystem};
  for (const DosPath* candidate : candidates) {
    auto resolved = ResolvePath(*candidate);
    if (!resolved) continue;
    if (resolved->exists) return *resolved;
    if (!first) first = resolved;
  }
  if (first) return *first;
  return ResolvedPath{inCurrent, std::string(), false};
}

void FillPathName(OFSTRUCT& info, const std::string& dosText) {
  std::string upper = UpperDos(dosText);
  size_t n = std::min(upper.size(), sizeof info.szPathName - 1);
  std::memcpy(info.szPathName, upper.data(), n);
  info.szPathName[n] = '\0';
}

// The file's date and time of last change as DOS keeps them (time then
// date, each a little-endian word), in the reserved bytes of OFSTRUCT,
// which OF_VERIFY compares.
void StampOf(int fd, BYTE (&stamp)[4]) {
  std::memset(stamp, 0, sizeof stamp);
  struct stat st {};
  tm local{};
  if (::fstat(fd, &st) != 0 || ::localtime_r(&st.st_mtime, &local) == nullptr) return;
  const unsigned time =
      static_cast<unsigned>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  const int years = local.tm_year - 80;  // DOS counts from 1980
  const unsigned date =
      years < 0
          ? 0u
          : static_cast<unsigned>((years & 0x7F) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  stamp[0] = static_cast<BYTE>(time & 0xFF);
  stamp[1] = static_cast<BYTE>(time >> 8);
  stamp[2] = static_cast<BYTE>(date & 0xFF);
  stamp[3] = static_cast<BYTE>(date >> 8);
}

HFILE OpenFileFail(OFSTRUCT& info, UINT error) {
  info.nErrCode = error;
  return FailWith(error, HFILE_ERROR);
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

HFILE _lopen(LPCSTR path, int readWrite) {
  if (ShouldFail(Fault::FileOpen)) return FailWith(DOSERR_ACCESS_DENIED, HFILE_ERROR);
  auto access = AccessOf(static_cast<UINT>(readWrite));
  if (!access) return FailWith(DOSERR_INVALID_ACCESS, HFILE_ERROR);
  return OpenText(path, *access);
}

HFILE _lcreat(LPCSTR path, int attribute) {
  if (ShouldFail(Fault::FileOpen)) return FailWith(DOSERR_ACCESS_DENIED, HFILE_ERROR);
  auto resolved = ResolvePath(path);
  if (!resolved) return FailWith(DOSERR_PATH_NOT_FOUND, HFILE_ERROR);
  HFILE handle = OpenResolved(*resolved, HostAccess::ReadWrite, HostCreation::Truncate);
  // Attribute 1 makes the file read-only for later opens; the handle writes.
  if (handle != HFILE_ERROR && (attribute & 1))
    ::fchmod(CurrentSession().files.Find(handle)->file.fd(), 0400);
  return handle;
}

UINT _lread(HFILE file, void FAR* buffer, UINT bytes) {
  long got = ReadFrom(file, buffer, bytes);
  return got < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(got);
}

UINT _lwrite(HFILE file, const void FAR* buffer, UINT bytes) {
  long put = WriteTo(file, buffer, bytes);
  return put < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(put);
}

long _hread(HFILE file, void FAR* buffer, long bytes) { return ReadFrom(file, buffer, bytes); }

long _hwrite(HFILE file, const void FAR* buffer, long bytes) {
  return WriteTo(file, buffer, bytes);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  OpenDosFile* open = CurrentSession().files.Find(file);
  if (open == nullptr) return FailWith(DOSERR_INVALID_HANDLE, LONG{-1});
  int64_t from;
  switch (origin) {
    case 0: from = 0; break;
    case 1: from = open->position; break;
    case 2: {
      struct stat st {};
      if (::fstat(open->file.fd(), &st) != 0) return FailWith(DOSERR_ACCESS_DENIED, LONG{-1});
      from = st.st_size;
      break;
    }
    default: return FailWith(DOSERR_INVALID_ACCESS, LONG{-1});
  }
  // Before the start, or beyond what a LONG position can say: the file
  // stays where it was. Past the end is allowed; a write there fills the
  // gap with zeros.
  const int64_t at = from + offset;
  if (at < 0 || at > INT32_MAX) return FailWith(DOSERR_ACCESS_DENIED, LONG{-1});
  open->position = at;
  return static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
  if (!CurrentSession().files.Close(file)) return FailWith(DOSERR_INVALID_HANDLE, HFILE_ERROR);
  return 0;
}

HFILE OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style) {
  OFSTRUCT scratch{};
  OFSTRUCT& of = info ? *info : scratch;
  std::string text;
  if (style & OF_REOPEN)
    text.assign(of.szPathName, ::strnlen(of.szPathName, sizeof of.szPathName));
  else if (path != nullptr)
    text = path;
  of.cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
  of.nErrCode = 0;
  BYTE opened[4];
  std::memcpy(opened, of.reserved, sizeof opened);
  std::memset(of.reserved, 0, sizeof of.reserved);

  auto parsed = ParseDosPath(text.c_str());
  if (!parsed) {
    FillPathName(of, text);
    return OpenFileFail(of, DOSERR_PATH_NOT_FOUND);
  }
  of.fFixedDisk = CurrentSession().drives.TypeOf(parsed->drive) != DRIVE_REMOVABLE;
  if (style & OF_PARSE) {
    FillPathName(of, parsed->Text());
    return 0;
  }
  if (ShouldFail(Fault::FileOpen)) {
    FillPathName(of, parsed->Text());
    return OpenFileFail(of, DOSERR_ACCESS_DENIED);
  }

  const bool creating = (style & OF_CREATE) != 0;
  const bool deleting = (style & OF_DELETE) != 0;
  const bool exist = (style & OF_EXIST) != 0;
  auto access = AccessOf(style);
  if (!access) {
    FillPathName(of, parsed->Text());
    return OpenFileFail(of, DOSERR_INVALID_ACCESS);
  }
  std::optional<ResolvedPath> resolved;
  if (!creating && !deleting && (exist || *access == HostAccess::Read) &&
      IsBareFileName(text.c_str()))
    resolved = SearchBareName(*parsed, text);
  else
    resolved = ResolvePath(*parsed);
  if (!resolved || resolved->host.empty()) {
    FillPathName(of, parsed->Text());
    return OpenFileFail(of, DOSERR_PATH_NOT_FOUND);
  }
  of.fFixedDisk = CurrentSession().drives.TypeOf(resolved->dos.drive) != DRIVE_REMOVABLE;
  FillPathName(of, resolved->dos.Text());

  if (deleting) {
    struct stat st {};
    if (::stat(resolved->host.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return OpenFileFail(of, DOSERR_ACCESS_DENIED);
    if (::unlink(resolved->host.c_str()) != 0)
      return OpenFileFail(of, DosErrorOf(errno, resolved->host));
    return 1;
  }
  HFILE handle = creating ? OpenResolved(*resolved, HostAccess::ReadWrite, HostCreation::Truncate)
                          : OpenResolved(*resolved, exist ? HostAccess::Read : *access,
                                         HostCreation::OpenExisting);
  if (handle == HFILE_ERROR) return OpenFileFail(of, CurrentSession().lastDosError);
  StampOf(CurrentSession().files.Find(handle)->file.fd(), of.reserved);
  if ((style & OF_VERIFY) != 0 && std::memcmp(opened, of.reserved, sizeof opened) != 0) {
    // Not the file that was opened before: changed since.
    _lclose(handle);
    return OpenFileFail(of, DOSERR_FILE_NOT_FOUND);
  }
  if (exist) _lclose(handle);  // the number stays the answer, as in Windows
  return handle;
}
