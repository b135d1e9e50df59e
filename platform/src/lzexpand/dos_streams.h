// Byte sources and sinks over the session's DOS files and memory, for the
// SZDD expander.
#pragma once

#include "lzexpand/szdd.h"
#include "win16/types.h"

namespace orvanta::detail {

// Reads an open DOS file through _hread and _llseek.
class DosFileSource : public ByteSource {
 public:
  explicit DosFileSource(HFILE file) : file_(file) {}
  long Read(void* buffer, long bytes) override;
  bool SeekTo(long offset) override;
  long Tell() override;
  long Size() override;

 private:
  HFILE file_;
};

// Writes to an open DOS file from its current position, gathering bytes in
// a buffer the caller lends.
class DosFileSink : public ByteSink {
 public:
  DosFileSink(HFILE file, BYTE* buffer, DWORD bufferBytes)
      : file_(file), buffer_(buffer), capacity_(bufferBytes) {}
  bool Write(const BYTE* bytes, long count) override;
  bool Flush() override;
  // Bytes handed to the file so far.
  long written() const { return written_; }

 private:
  HFILE file_;
  BYTE* buffer_;
  DWORD capacity_;
  DWORD used_ = 0;
  long written_ = 0;
};

// Fills memory the caller holds (room for `capacity` bytes).
class MemorySink : public ByteSink {
 public:
  MemorySink(BYTE* out, DWORD capacity) : out_(out), capacity_(capacity) {}
  bool Write(const BYTE* bytes, long count) override;

 private:
  BYTE* out_;
  DWORD capacity_;
  DWORD used_ = 0;
};

// Copies a file that is not compressed, from its start to the length it
// has when the copy begins: Ok, ReadFailed or WriteFailed.
SzddStatus CopyUnchanged(ByteSource& source, ByteSink& sink);

}  // namespace orvanta::detail
