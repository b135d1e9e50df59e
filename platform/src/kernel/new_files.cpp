// New files that must be new, and a file put in place of another in one
// step (orvanta/files.h).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "faults.h"
#include "kernel/files.h"
#include "kernel/session.h"
#include "orvanta/files.h"
#include "win16/kernel.h"

using orvanta::testing::Fault;

namespace orvanta::detail {
namespace {

std::string FolderOfHost(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  return slash == 0 ? std::string("/") : host.substr(0, slash);
}

HFILE CreateNew(const DosPath& path) {
  if (path.names.empty()) return FailWith(DOSERR_ACCESS_DENIED, HFILE_ERROR);
  auto resolved = ResolvePath(path);
  if (!resolved) return FailWith(DOSERR_PATH_NOT_FOUND, HFILE_ERROR);
  return OpenResolved(*resolved, HostAccess::ReadWrite, HostCreation::Exclusive);
}

}  // namespace
}  // namespace orvanta::detail

namespace orvanta {

using namespace detail;

HFILE CreateNewFile(const char* dosPath) {
  if (ShouldFail(Fault::FileOpen)) return FailWith(DOSERR_ACCESS_DENIED, HFILE_ERROR);
  auto path = ParseDosPath(dosPath);
  if (!path) return FailWith(DOSERR_PATH_NOT_FOUND, HFILE_ERROR);
  return CreateNew(*path);
}

HFILE CreateFileBeside(const char* dosPath, char* madeDosPath, size_t size) {
  if (ShouldFail(Fault::FileOpen)) return FailWith(DOSERR_ACCESS_DENIED, HFILE_ERROR);
  auto path = ParseDosPath(dosPath);
  if (!path || path->names.empty() || madeDosPath == nullptr || size == 0)
    return FailWith(DOSERR_PATH_NOT_FOUND, HFILE_ERROR);
  path->names.pop_back();
  path->names.emplace_back();
  UINT number = static_cast<UINT>(GetTickCount() & 0xFFFF);
  for (int tries = 0; tries <= 0xFFFF; ++tries, number = (number + 1) & 0xFFFF) {
    char name[16];
    std::snprintf(name, sizeof name, "~ORV%04X.TMP", number);
    path->names.back() = name;
    const std::string text = path->Text();
    if (text.size() + 1 > size) return FailWith(DOSERR_PATH_NOT_FOUND, HFILE_ERROR);
    HFILE file = CreateNew(*path);
    if (file != HFILE_ERROR) {
      std::memcpy(madeDosPath, text.c_str(), text.size() + 1);
      return file;
    }
    if (CurrentSession().lastDosError != DOSERR_FILE_EXISTS) return HFILE_ERROR;
  }
  return FailWith(DOSERR_ACCESS_DENIED, HFILE_ERROR);
}

BOOL ReplaceFile(const char* fromDosPath, const char* targetDosPath) {
  auto from = ResolvePath(fromDosPath);
  auto target = ResolvePath(targetDosPath);
  if (!from || !target || target->dos.names.empty()) return FailWith(DOSERR_PATH_NOT_FOUND, FALSE);
  if (FolderOfHost(from->host) != FolderOfHost(target->host))
    return FailWith(DOSERR_NOT_SAME_DEVICE, FALSE);
  struct stat link {};
  if (::lstat(from->host.c_str(), &link) != 0)
    return FailWith(DosErrorOf(errno, from->host), FALSE);
  if (!S_ISREG(link.st_mode)) return FailWith(DOSERR_ACCESS_DENIED, FALSE);
  if (from->host == target->host) return TRUE;

  struct stat old {};
  const bool replacing = ::lstat(target->host.c_str(), &old) == 0;
  // Only a file (or a link, which is replaced) gives way: a folder, a
  // device, a FIFO or a socket named as the target stays what it is.
  if (replacing && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
    return FailWith(DOSERR_ACCESS_DENIED, FALSE);
  // On disk before it takes the old file's place, so a crash leaves one of
  // the two whole.
  HostOpenResult copy = OpenHostFile(from->host, HostAccess::Read);
  if (!copy.file.valid()) return FailWith(DosErrorOf(copy.error, from->host), FALSE);
  if (replacing && S_ISREG(old.st_mode)) ::fchmod(copy.file.fd(), old.st_mode & 07777);
  if (::fsync(copy.file.fd()) != 0) return FailWith(DOSERR_WRITE_FAULT, FALSE);
  if (::rename(from->host.c_str(), target->host.c_str()) != 0)
    return FailWith(DosErrorOf(errno, target->host), FALSE);
  return TRUE;
}

}  // namespace orvanta
