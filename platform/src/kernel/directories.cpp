// Directory functions of the C runtime, the current drive and directory,
// and the Windows and System directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/host_files.h"
#include "kernel/host_names.h"
#include "kernel/paths.h"
#include "kernel/session.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

bool IsFolder(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies `text` with the Windows rule for these calls: its length when it
// fits, else the size needed (with the NUL) and nothing written.
UINT CopyOut(const std::string& text, LPSTR buffer, UINT size) {
  if (buffer == nullptr || text.size() + 1 > size) return static_cast<UINT>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<UINT>(text.size());
}

// The C runtime's failure: -1, with the DOS error for GetLastDosError and
// errno as the runtime gave it (ENOENT for a name or path not found,
// EACCES for a refusal, or `error` when given).
int CrtFail(UINT dosError, int error = 0) {
  const bool notFound = dosError == DOSERR_FILE_NOT_FOUND || dosError == DOSERR_PATH_NOT_FOUND;
  errno = error != 0 ? error : notFound ? ENOENT : EACCES;
  return FailWith(dosError, -1);
}

// A directory's DOS path text into the caller's buffer, as _getcwd gives
// it: a buffer of the runtime's own when none is given.
LPSTR CopyDirectory(const std::string& text, LPSTR buffer, int size) {
  if (buffer == nullptr) {
    size_t bytes = std::max(static_cast<size_t>(size > 0 ? size : 0), text.size() + 1);
    buffer = static_cast<LPSTR>(std::malloc(bytes));
    if (buffer == nullptr) {
      errno = ENOMEM;
      return nullptr;
    }
  } else if (size <= 0 || text.size() + 1 > static_cast<size_t>(size)) {
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

int _mkdir(LPCSTR path) {
  auto resolved = ResolvePath(path);
  if (!resolved) return CrtFail(DOSERR_PATH_NOT_FOUND);
  if (resolved->dos.names.empty()) return CrtFail(DOSERR_ACCESS_DENIED, EEXIST);  // a root
  if (!MakePrivateFolder(resolved->host)) {
    // DOS said "access denied" for a name that exists; the runtime told it
    // from a missing parent folder.
    if (errno == EEXIST) return CrtFail(DOSERR_ACCESS_DENIED, EEXIST);
    if (errno == ENOENT || errno == ENOTDIR) return CrtFail(DOSERR_PATH_NOT_FOUND);
    return CrtFail(DosErrorOf(errno, resolved->host));
  }
  return 0;
}

int _rmdir(LPCSTR path) {
  auto resolved = ResolvePath(path);
  if (!resolved || resolved->dos.names.empty()) return CrtFail(DOSERR_PATH_NOT_FOUND);
  if (::rmdir(resolved->host.c_str()) != 0)
    return CrtFail(errno == ENOENT || errno == ENOTDIR ? DOSERR_PATH_NOT_FOUND
                                                       : DOSERR_ACCESS_DENIED);
  return 0;
}

int _chdir(LPCSTR path) {
  auto resolved = ResolvePath(path);
  if (!resolved || !resolved->exists || !IsFolder(resolved->host))
    return CrtFail(DOSERR_PATH_NOT_FOUND);
  // Naming a drive makes it the current one too, as the C runtime does.
  Session& session = CurrentSession();
  session.cwd[resolved->dos.drive] = resolved->dos.names;
  if (path[0] != '\0' && path[1] == ':') session.currentDrive = resolved->dos.drive;
  if (path[0] == '/') session.currentDrive = kDriveZ;
  return 0;
}

LPSTR _getcwd(LPSTR buffer, int size) { return _getdcwd(0, buffer, size); }

LPSTR _getdcwd(int drive, LPSTR buffer, int size) {
  Session& session = CurrentSession();
  const int index = drive == 0 ? session.currentDrive : drive - 1;
  if (index < 0 || index >= kDriveCount || !session.drives.MappedFolder(index)) {
    CrtFail(DOSERR_INVALID_DRIVE);
    return nullptr;
  }
  return CopyDirectory(DosPath{index, session.cwd[index]}.Text(), buffer, size);
}

int _getdrive() { return CurrentSession().currentDrive + 1; }

int _chdrive(int drive) {
  Session& session = CurrentSession();
  if (drive < 1 || drive > kDriveCount || !session.drives.FolderOf(drive - 1))
    return CrtFail(DOSERR_INVALID_DRIVE);
  session.currentDrive = drive - 1;
  return 0;
}

int _unlink(LPCSTR path) {
  auto resolved = ResolvePath(path);
  if (!resolved) return CrtFail(DOSERR_PATH_NOT_FOUND);
  if (IsFolder(resolved->host)) return CrtFail(DOSERR_ACCESS_DENIED);
  if (::unlink(resolved->host.c_str()) != 0) return CrtFail(DosErrorOf(errno, resolved->host));
  return 0;
}

int _rename(LPCSTR oldPath, LPCSTR newPath) {
  auto from = ResolvePath(oldPath);
  auto to = ResolvePath(newPath);
  if (!from || !to) return CrtFail(DOSERR_PATH_NOT_FOUND);
  if (!from->exists) return CrtFail(DosErrorOf(ENOENT, from->host));
  // DOS never replaces an existing file by renaming; the same file under
  // another case of its name is a rename all the same.
  if (to->exists && to->host != from->host) return CrtFail(DOSERR_ACCESS_DENIED);
  if (to->host == from->host) {
    auto given = ParseDosPath(newPath);
    if (!given || given->names.empty()) return CrtFail(DOSERR_ACCESS_DENIED);
    std::string renamed =
        to->host.substr(0, to->host.find_last_of('/') + 1) + HostNameOfDos(given->names.back());
    if (::rename(from->host.c_str(), renamed.c_str()) != 0)
      return CrtFail(DosErrorOf(errno, renamed));
    return 0;
  }
  if (::rename(from->host.c_str(), to->host.c_str()) != 0)
    return CrtFail(DosErrorOf(errno, to->host));
  return 0;
}

int _access(LPCSTR path, int mode) {
  auto resolved = ResolvePath(path);
  if (!resolved) return CrtFail(DOSERR_PATH_NOT_FOUND);
  if (!resolved->exists) return CrtFail(DosErrorOf(ENOENT, resolved->host));
  int hostMode = F_OK;
  if (mode & 2) hostMode |= W_OK;
  if (mode & 4) hostMode |= R_OK;
  if (::access(resolved->host.c_str(), hostMode) != 0) return CrtFail(DOSERR_ACCESS_DENIED);
  return 0;
}

UINT GetLastDosError() { return CurrentSession().lastDosError; }

UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return CopyOut("C:\\WINDOWS", buffer, size); }

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  return CopyOut("C:\\WINDOWS\\SYSTEM", buffer, size);
}
