// The session's open DOS files: HFILE numbers for host file descriptors.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

// Owns one host file descriptor.
class HostFile {
 public:
  HostFile() = default;
  explicit HostFile(int fd) : fd_(fd) {}
  HostFile(HostFile&& other) noexcept : fd_(other.Release()) {}
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile();

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();

 private:
  int fd_ = -1;
};

// A DOS handle keeps its own file pointer and reads and writes at it
// (pread/pwrite). Small reads are served from a block read ahead, so a
// reader that seeks and reads a few bytes at a time costs few system calls.
struct OpenDosFile {
  HostFile file;
  bool canRead = true;
  bool canWrite = false;
  dev_t device = 0;  // which file it is, to drop what other handles read ahead
  ino_t inode = 0;
  int64_t position = 0;
  std::vector<char> readAhead;  // the file's bytes from readAheadStart
  int64_t readAheadStart = 0;
};

class OpenFiles {
 public:
  // DOS keeps handles 0-4 for its standard devices.
  static constexpr HFILE kFirstHandle = 5;
  static constexpr HFILE kLastHandle = 0x7FFF;
  static constexpr int kMaxOpen = 255;

  // The new handle, or HFILE_ERROR when too many are open.
  HFILE Add(OpenDosFile file);
  OpenDosFile* Find(HFILE handle);
  bool Close(HFILE handle);
  int Count() const { return static_cast<int>(files_.size()); }

  // Forgets what every handle of that file read ahead: its bytes changed
  // through one of them. Another process's changes are seen from the next
  // open, and by reads outside what a handle has read ahead.
  void DropReadAhead(dev_t device, ino_t inode);

  // Reads at `position`, as pread, and counts the call (for tests).
  ssize_t HostRead(int fd, char* out, size_t bytes, int64_t position);
  long HostReads() const { return hostReads_; }

 private:
  std::map<HFILE, OpenDosFile> files_;
  HFILE next_ = kFirstHandle;  // numbers are reused late, so a stale one is refused
  long hostReads_ = 0;
};

}  // namespace orvanta::detail
