#include "lzexpand/dos_streams.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "win16/kernel.h"

namespace orvanta::detail {

long DosFileSource::Read(void* buffer, long bytes) { return _hread(file_, buffer, bytes); }

bool DosFileSource::SeekTo(long offset) {
  return offset >= 0 && _llseek(file_, static_cast<LONG>(offset), 0) == offset;
}

long DosFileSource::Tell() { return _llseek(file_, 0, 1); }

long DosFileSource::Size() {
  const LONG here = _llseek(file_, 0, 1);
  if (here < 0) return -1;
  const LONG end = _llseek(file_, 0, 2);
  if (_llseek(file_, here, 0) != here) return -1;
  return end;
}

bool DosFileSink::Write(const BYTE* bytes, long count) {
  while (count > 0) {
    if (used_ == capacity_ && !Flush()) return false;
    const DWORD take = std::min(capacity_ - used_, static_cast<DWORD>(count));
    std::memcpy(buffer_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    count -= static_cast<long>(take);
  }
  return true;
}

bool DosFileSink::Flush() {
  if (used_ == 0) return true;
  // A full disk shows as a short count.
  const long put = _hwrite(file_, buffer_, static_cast<long>(used_));
  if (put != static_cast<long>(used_)) return false;
  written_ += put;
  used_ = 0;
  return true;
}

bool MemorySink::Write(const BYTE* bytes, long count) {
  if (count < 0 || static_cast<DWORD>(count) > capacity_ - used_) return false;
  std::memcpy(out_ + used_, bytes, static_cast<size_t>(count));
  used_ += static_cast<DWORD>(count);
  return true;
}

SzddStatus CopyUnchanged(ByteSource& source, ByteSink& sink) {
  // No more than the length the file has now: a device or a file that
  // grows while it is copied never makes the copy endless.
  long left = source.Size();
  if (left < 0 || !source.SeekTo(0)) return SzddStatus::ReadFailed;
  std::array<BYTE, 0x1000> chunk;
  while (left > 0) {
    const long got = source.Read(chunk.data(), std::min(left, static_cast<long>(chunk.size())));
    if (got < 0) return SzddStatus::ReadFailed;
    if (got == 0) break;
    if (!sink.Write(chunk.data(), got)) return SzddStatus::WriteFailed;
    left -= got;
  }
  return sink.Flush() ? SzddStatus::Ok : SzddStatus::WriteFailed;
}

}  // namespace orvanta::detail
