#include "kernel/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orvanta::detail {
namespace {

int AccessFlags(HostAccess access) {
  switch (access) {
    case HostAccess::Read: return O_RDONLY;
    case HostAccess::Write: return O_WRONLY;
    default: return O_RDWR;
  }
}

int CreationFlags(HostCreation creation) {
  switch (creation) {
    case HostCreation::Truncate: return O_CREAT | O_NOFOLLOW;
    case HostCreation::Exclusive: return O_CREAT | O_EXCL | O_NOFOLLOW;
    default: return 0;
  }
}

// What a caller sees for a name that is there but is no file.
int NotAFile(const struct stat& info) { return S_ISDIR(info.st_mode) ? EISDIR : ENXIO; }

HostOpenResult Failed(int error) {
  HostOpenResult result;
  result.error = error;
  return result;
}

}  // namespace

HostOpenResult OpenHostFile(const std::string& hostPath, HostAccess access, HostCreation creation) {
  // Looked at first, so that a device is never opened at all (opening some
  // has effects of its own); checked again on what was opened.
  struct stat before {};
  const bool exists = creation == HostCreation::Truncate ? ::lstat(hostPath.c_str(), &before) == 0
                                                         : ::stat(hostPath.c_str(), &before) == 0;
  if (exists && creation != HostCreation::Exclusive && !S_ISREG(before.st_mode))
    return Failed(S_ISLNK(before.st_mode) ? ELOOP : NotAFile(before));

  const int flags =
      AccessFlags(access) | CreationFlags(creation) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd;
  do {
    fd = ::open(hostPath.c_str(), flags, kPrivateFileMode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(errno);
  HostOpenResult result;
  result.file = HostFile(fd);
  if (::fstat(fd, &result.info) != 0) return Failed(errno);
  if (!S_ISREG(result.info.st_mode)) return Failed(NotAFile(result.info));
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return Failed(errno);
  if (creation == HostCreation::Truncate && result.info.st_size != 0) {
    if (::ftruncate(fd, 0) != 0) return Failed(errno);
    result.info.st_size = 0;
  }
  return result;
}

bool MakePrivateFolder(const std::string& hostPath) {
  return ::mkdir(hostPath.c_str(), kPrivateFolderMode) == 0;
}

bool MakePrivateFolders(const std::string& hostPath) {
  struct stat info {};
  if (::stat(hostPath.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const size_t slash = hostPath.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(hostPath.substr(0, slash)))
    return false;
  return MakePrivateFolder(hostPath) || errno == EEXIST;
}

bool ReplaceHostFile(const std::string& hostPath, const std::string& bytes) {
  const size_t slash = hostPath.find_last_of('/');
  std::string temp = hostPath.substr(0, slash + 1) + "." + hostPath.substr(slash + 1) + ".XXXXXX";
  HostFile file(::mkstemp(temp.data()));  // made new, never through a link, 0600
  if (!file.valid()) return false;
  struct stat st {};
  const mode_t mode = ::stat(hostPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : kPrivateFileMode;
  bool ok = ::fchmod(file.fd(), mode) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t put = ::write(file.fd(), bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) done += static_cast<size_t>(put);
  }
  ok = ::close(file.Release()) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), hostPath.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace orvanta::detail
