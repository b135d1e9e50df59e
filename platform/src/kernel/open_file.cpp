#include "kernel/open_file.h"

#include <unistd.h>

#include <cerrno>

#include "kernel/session.h"
#include "orvanta/testing.h"

namespace orvanta::detail {

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

HostFile::~HostFile() {
  if (fd_ >= 0) ::close(fd_);
}

int HostFile::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

HFILE OpenFiles::Add(OpenDosFile file) {
  if (Count() >= kMaxOpen) return HFILE_ERROR;
  while (files_.count(next_)) next_ = next_ >= kLastHandle ? kFirstHandle : next_ + 1;
  HFILE handle = next_;
  next_ = next_ >= kLastHandle ? kFirstHandle : next_ + 1;
  files_.emplace(handle, std::move(file));
  return handle;
}

OpenDosFile* OpenFiles::Find(HFILE handle) {
  auto it = files_.find(handle);
  return it == files_.end() ? nullptr : &it->second;
}

bool OpenFiles::Close(HFILE handle) { return files_.erase(handle) != 0; }

void OpenFiles::DropReadAhead(dev_t device, ino_t inode) {
  for (auto& [handle, file] : files_)
    if (file.device == device && file.inode == inode) file.readAhead.clear();
}

ssize_t OpenFiles::HostRead(int fd, char* out, size_t bytes, int64_t position) {
  ssize_t got;
  do {
    ++hostReads_;
    got = ::pread(fd, out, bytes, static_cast<off_t>(position));
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace orvanta::detail

namespace orvanta::testing {

int OpenFileCount() { return detail::CurrentSession().files.Count(); }

long FileReadCount() { return detail::CurrentSession().files.HostReads(); }

}  // namespace orvanta::testing
