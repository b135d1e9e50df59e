// The session's open DOS files: HFILE numbers for host file descriptors.
#pragma once

#include <map>
#include <string>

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

struct OpenDosFile {
  HostFile file;
  bool canRead = true;
  bool canWrite = false;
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

 private:
  std::map<HFILE, OpenDosFile> files_;
  HFILE next_ = kFirstHandle;  // numbers are reused late, so a stale one is refused
};

}  // namespace orvanta::detail
