#include "session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr char kFolder[] = "requests";
constexpr char kLockName[] = "SETUP.LOCK";

}  // namespace

SetupSessionLock::~SetupSessionLock() {
  if (fd_ >= 0) ::close(fd_);
}

SetupSessionLock::Result SetupSessionLock::Take(const std::string& sessionRoot) {
  const std::string folder = sessionRoot + "/" + kFolder;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Result::Unavailable;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return Result::Unavailable;
  struct stat st {};
  const bool own = ::fstat(dir, &st) == 0 && st.st_uid == ::geteuid();
  const int fd =
      own ? ::openat(dir, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
  ::close(dir);
  if (fd < 0) return Result::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::HeldByAnother : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Taken;
}
