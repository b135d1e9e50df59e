#include "lzexpand/szdd.h"

#include <mspack.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr BYTE kSignature[] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
// The variant QBasic's files used; libmspack reads both.
constexpr BYTE kQBasicSignature[] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};
constexpr long kDataOffset = 14;
constexpr long kQBasicDataOffset = 12;

// A header's length must be one its data can give: a control byte governs
// eight items and the longest item is a two-byte reference to 18 bytes, so
// 17 bytes of data give at most 144. This keeps a lying header from making
// a reader set aside memory for data that cannot come.
bool LengthPossible(DWORD length, long dataBytes) {
  return dataBytes >= 0 && uint64_t{length} * 17 <= static_cast<uint64_t>(dataBytes) * 144 + 16;
}

// Passes expanded bytes on up to the header's length. libmspack expands
// until its input ends, whatever the header says: what lies beyond the
// length is refused, which stops it there.
class LimitedSink {
 public:
  LimitedSink(ByteSink& out, DWORD length) : out_(out), remaining_(length) {}

  int Write(const void* bytes, int count) {
    if (failed_ || count < 0) return -1;
    const DWORD take = std::min<DWORD>(static_cast<DWORD>(count), remaining_);
    if (take > 0 && !out_.Write(static_cast<const BYTE*>(bytes), static_cast<long>(take))) {
      failed_ = true;
      return -1;
    }
    remaining_ -= take;
    if (take < static_cast<DWORD>(count)) {
      full_ = true;
      return -1;
    }
    return count;
  }

  bool failed() const { return failed_; }
  bool full() const { return full_; }
  DWORD remaining() const { return remaining_; }

 private:
  ByteSink& out_;
  DWORD remaining_;
  bool failed_ = false;
  bool full_ = false;
};

// What libmspack takes for a file: the "file name" it is given is the
// address of one of these.
struct BridgeFile {
  ByteSource* source = nullptr;
  LimitedSink* sink = nullptr;
  bool readFailed = false;
};

BridgeFile& FileOf(mspack_file* file) { return *reinterpret_cast<BridgeFile*>(file); }

const char* NameOf(BridgeFile& file) { return reinterpret_cast<const char*>(&file); }

// libmspack's view of the system: reads and writes go to the bridge files,
// its buffers come from the global heap, so that memory failures show as
// they do for every other buffer of the session.
struct Bridge : mspack_system {
  Bridge();
  SzddStatus memoryFailure = SzddStatus::Ok;
};

mspack_file* BridgeOpen(mspack_system*, const char* name, int mode) {
  auto* file = reinterpret_cast<BridgeFile*>(const_cast<char*>(name));
  if (mode == MSPACK_SYS_OPEN_READ) {
    if (file->source == nullptr || !file->source->SeekTo(0)) return nullptr;
  } else if (mode != MSPACK_SYS_OPEN_WRITE || file->sink == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<mspack_file*>(file);
}

void BridgeClose(mspack_file*) {}

int BridgeRead(mspack_file* handle, void* buffer, int bytes) {
  BridgeFile& file = FileOf(handle);
  if (file.source == nullptr) return -1;
  const long got = file.source->Read(buffer, bytes);
  if (got < 0) file.readFailed = true;
  return static_cast<int>(got);
}

int BridgeWrite(mspack_file* handle, void* buffer, int bytes) {
  BridgeFile& file = FileOf(handle);
  return file.sink == nullptr ? -1 : file.sink->Write(buffer, bytes);
}

int BridgeSeek(mspack_file* handle, off_t offset, int mode) {
  ByteSource* source = FileOf(handle).source;
  if (source == nullptr) return -1;
  long base = 0;
  if (mode == MSPACK_SYS_SEEK_CUR)
    base = source->Tell();
  else if (mode == MSPACK_SYS_SEEK_END)
    base = source->Size();
  else if (mode != MSPACK_SYS_SEEK_START)
    return -1;
  const off_t to = base + offset;
  if (base < 0 || to < 0 || to > INT32_MAX) return -1;
  return source->SeekTo(static_cast<long>(to)) ? 0 : -1;
}

off_t BridgeTell(mspack_file* handle) {
  ByteSource* source = FileOf(handle).source;
  return source == nullptr ? -1 : source->Tell();
}

void BridgeMessage(mspack_file*, const char*, ...) {}

// Each buffer is a global block locked for its life; BridgeFree finds the
// block again by its address.
void* BridgeAlloc(mspack_system* self, size_t bytes) {
  auto& bridge = *static_cast<Bridge*>(self);
  const HGLOBAL block =
      bytes <= UINT32_MAX ? GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes)) : HGLOBAL(0);
  if (block == 0) {
    if (bridge.memoryFailure == SzddStatus::Ok) bridge.memoryFailure = SzddStatus::NoMemory;
    return nullptr;
  }
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    if (bridge.memoryFailure == SzddStatus::Ok) bridge.memoryFailure = SzddStatus::LockFailed;
  }
  return data;
}

void BridgeFree(void* data) {
  if (data == nullptr) return;
  const HGLOBAL block = GlobalHandle(data);
  if (block == 0) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

void BridgeCopy(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

Bridge::Bridge() : mspack_system{} {
  open = BridgeOpen;
  close = BridgeClose;
  read = BridgeRead;
  write = BridgeWrite;
  seek = BridgeSeek;
  tell = BridgeTell;
  message = BridgeMessage;
  alloc = BridgeAlloc;
  free = BridgeFree;
  copy = BridgeCopy;
  null_ptr = nullptr;
}

struct DecompressorDeleter {
  void operator()(msszdd_decompressor* d) const { mspack_destroy_szdd_decompressor(d); }
};
using Decompressor = std::unique_ptr<msszdd_decompressor, DecompressorDeleter>;

// One header opened by libmspack, closed with its decompressor.
class OpenedSzdd {
 public:
  explicit OpenedSzdd(ByteSource& source) { input_.source = &source; }
  OpenedSzdd(const OpenedSzdd&) = delete;
  OpenedSzdd& operator=(const OpenedSzdd&) = delete;
  ~OpenedSzdd() {
    if (header_ != nullptr) decompressor_->close(decompressor_.get(), header_);
  }

  SzddProbe Open();
  SzddStatus ExtractTo(ByteSink& sink);

 private:
  SzddStatus StatusOf(int error, const BridgeFile& file) const;

  Bridge bridge_;
  BridgeFile input_;
  Decompressor decompressor_;
  msszddd_header* header_ = nullptr;
};

SzddStatus OpenedSzdd::StatusOf(int error, const BridgeFile& file) const {
  switch (error) {
    case MSPACK_ERR_OK: return SzddStatus::Ok;
    case MSPACK_ERR_NOMEMORY:
      return bridge_.memoryFailure != SzddStatus::Ok ? bridge_.memoryFailure : SzddStatus::NoMemory;
    case MSPACK_ERR_SIGNATURE: return SzddStatus::NotCompressed;
    case MSPACK_ERR_DATAFORMAT: return SzddStatus::UnknownAlgorithm;
    case MSPACK_ERR_READ: return file.readFailed ? SzddStatus::ReadFailed : SzddStatus::BadData;
    case MSPACK_ERR_WRITE: return SzddStatus::WriteFailed;
    default: return SzddStatus::ReadFailed;
  }
}

SzddProbe OpenedSzdd::Open() {
  ByteSource& source = *input_.source;
  BYTE signature[sizeof kSignature] = {};
  if (!source.SeekTo(0)) return {SzddStatus::ReadFailed, {}};
  const long got = source.Read(signature, sizeof signature);
  if (got < 0) return {SzddStatus::ReadFailed, {}};
  const bool normal = got == sizeof signature && std::memcmp(signature, kSignature, got) == 0;
  const bool qbasic = got == sizeof signature && std::memcmp(signature, kQBasicSignature, got) == 0;
  if (!normal && !qbasic) return {SzddStatus::NotCompressed, {}};

  decompressor_.reset(mspack_create_szdd_decompressor(&bridge_));
  if (!decompressor_) {
    const SzddStatus failure = bridge_.memoryFailure;
    return {failure != SzddStatus::Ok ? failure : SzddStatus::NoMemory, {}};
  }
  header_ = decompressor_->open(decompressor_.get(), NameOf(input_));
  if (header_ == nullptr)
    return {StatusOf(decompressor_->last_error(decompressor_.get()), input_), {}};
  if (header_->length < 0 || header_->length > INT32_MAX) return {SzddStatus::BadData, {}};

  SzddHeader header;
  header.length = static_cast<DWORD>(header_->length);
  header.missingChar = header_->missing_char;
  const long size = source.Size();
  if (size < 0) return {SzddStatus::ReadFailed, {}};
  const long dataOffset = header_->format == MSSZDD_FMT_QBASIC ? kQBasicDataOffset : kDataOffset;
  if (!LengthPossible(header.length, size - dataOffset)) return {SzddStatus::BadData, {}};
  return {SzddStatus::Ok, header};
}

SzddStatus OpenedSzdd::ExtractTo(ByteSink& sink) {
  LimitedSink limited(sink, static_cast<DWORD>(header_->length));
  BridgeFile output;
  output.sink = &limited;
  const int error = decompressor_->extract(decompressor_.get(), header_, NameOf(output));
  if (limited.failed()) return SzddStatus::WriteFailed;
  if (!(error == MSPACK_ERR_WRITE && limited.full())) {
    const SzddStatus status = StatusOf(error, input_);
    if (status != SzddStatus::Ok) return status;
  }
  // libmspack takes the end of its input for the end of the data.
  if (limited.remaining() > 0) return SzddStatus::BadData;
  return sink.Flush() ? SzddStatus::Ok : SzddStatus::WriteFailed;
}

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const BYTE> bytes) : bytes_(bytes) {}
  long Read(void* buffer, long bytes) override {
    if (bytes < 0) return -1;
    const size_t n = std::min(static_cast<size_t>(bytes), bytes_.size() - at_);
    if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<long>(n);
  }
  bool SeekTo(long offset) override {
    if (offset < 0) return false;
    at_ = std::min(static_cast<size_t>(offset), bytes_.size());
    return true;
  }
  long Tell() override { return static_cast<long>(at_); }
  long Size() override { return static_cast<long>(bytes_.size()); }

 private:
  std::span<const BYTE> bytes_;
  size_t at_ = 0;
};

class VectorSink : public ByteSink {
 public:
  explicit VectorSink(std::vector<BYTE>& out) : out_(out) {}
  bool Write(const BYTE* bytes, long count) override {
    out_.insert(out_.end(), bytes, bytes + count);
    return true;
  }

 private:
  std::vector<BYTE>& out_;
};

}  // namespace

SzddProbe ProbeSzdd(ByteSource& source) { return OpenedSzdd(source).Open(); }

SzddStatus ExpandSzdd(ByteSource& source, ByteSink& sink) {
  OpenedSzdd szdd(source);
  const SzddProbe probe = szdd.Open();
  return probe.status == SzddStatus::Ok ? szdd.ExtractTo(sink) : probe.status;
}

SzddExpansion ExpandSzdd(std::span<const BYTE> file) {
  SzddExpansion result;
  if (file.size() > INT32_MAX) {
    result.status = SzddStatus::BadData;
    return result;
  }
  MemorySource source(file);
  OpenedSzdd szdd(source);
  const SzddProbe probe = szdd.Open();
  result.status = probe.status;
  result.header = probe.header;
  if (probe.status != SzddStatus::Ok) return result;
  result.bytes.reserve(probe.header.length);
  VectorSink sink(result.bytes);
  result.status = szdd.ExtractTo(sink);
  if (result.status != SzddStatus::Ok) result.bytes.clear();
  return result;
}

}  // namespace orvanta::detail
