#include "print/file_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvanta::detail {
namespace {

constexpr size_t kBufferBytes = 256 * 1024;

JobStatus WriteAll(int fd, const uint8_t* data, size_t size);

}  // namespace

JobStatus StatusOfErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return JobStatus::OutOfDisk;
    case ENOMEM: return JobStatus::OutOfMemory;
    default: return JobStatus::Failed;
  }
}

JobStatus FileSink::Write(const void* data, size_t size) {
  if (buffer_.size() + size > kBufferBytes) {
    if (JobStatus s = Flush(); s != JobStatus::Ok) return s;
  }
  if (size >= kBufferBytes) return WriteAll(fd_, static_cast<const uint8_t*>(data), size);
  const size_t at = buffer_.size();
  buffer_.resize(at + size);
  std::memcpy(buffer_.data() + at, data, size);
  return JobStatus::Ok;
}

JobStatus FileSink::Flush() {
  const JobStatus s = WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return s;
}

namespace {

JobStatus WriteAll(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return StatusOfErrno(errno);
    }
    done += static_cast<size_t>(n);
  }
  return JobStatus::Ok;
}

}  // namespace

}  // namespace orvanta::detail
