// Files compressed in the SZDD form: recognising them, reading their header
// and expanding them with libmspack, from any byte source into any sink.
#pragma once

#include <span>
#include <vector>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta::detail {

// Where compressed bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Bytes read (0 at the end), or -1 on a read error.
  virtual long Read(void* buffer, long bytes) = 0;
  virtual bool SeekTo(long offset) = 0;
  virtual long Tell() = 0;  // -1 on error
  virtual long Size() = 0;  // -1 on error
};

// Where expanded bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const BYTE* bytes, long count) = 0;
  // Called once after the last write.
  virtual bool Flush() { return true; }
};

enum class SzddStatus {
  Ok,
  NotCompressed,     // no SZDD signature: the bytes are the file itself
  BadData,           // a header or data cut short, or a length that cannot be
  UnknownAlgorithm,  // an SZDD header naming another compression
  ReadFailed,
  WriteFailed,
  NoMemory,    // GlobalAlloc refused a buffer
  LockFailed,  // GlobalLock refused one
};

struct SzddHeader {
  DWORD length = 0;      // bytes of the expanded file
  char missingChar = 0;  // last character of the original name; 0 when not recorded
};

struct SzddProbe {
  SzddStatus status = SzddStatus::NotCompressed;
  SzddHeader header;
};

// Reads the header from the start of the source.
SzddProbe ProbeSzdd(ByteSource& source);

// Expands the whole source into the sink: exactly the header's length of
// bytes or a failure (data that ends early is BadData, data that would
// give more is cut at the length).
SzddStatus ExpandSzdd(ByteSource& source, ByteSink& sink);

struct SzddExpansion {
  SzddStatus status = SzddStatus::NotCompressed;
  SzddHeader header;
  std::vector<BYTE> bytes;  // the expanded file when status is Ok
};

// The expansion of a compressed file held in memory.
ORVANTA_API SzddExpansion ExpandSzdd(std::span<const BYTE> file);

}  // namespace orvanta::detail
