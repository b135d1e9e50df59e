// Bytes into a host file through a buffer; a full disk is told apart from
// other write errors.
#pragma once

#include <vector>

#include "print/print_output.h"

namespace orvanta::detail {

class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  JobStatus Write(const void* data, size_t size) override;
  JobStatus Flush();

 private:
  int fd_;
  std::vector<uint8_t> buffer_;
};

// The status of a failed host call's errno.
JobStatus StatusOfErrno(int error);

}  // namespace orvanta::detail
