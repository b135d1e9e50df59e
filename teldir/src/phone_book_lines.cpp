#include "phone_book_lines.h"

#include <algorithm>
#include <cstring>

namespace teldir {
namespace {

constexpr LONG kChunkBytes = 65536;

}  // namespace

int BookLine::NumberLength() const {
  int n = 0;
  for (int i = tab + 1; i < length && bytes[i] != '\t'; ++i) ++n;
  return n;
}

LONG BookReader::Hold(LONG offset, LONG want) {
  const LONG held = static_cast<LONG>(buffer_.size());
  if (offset >= bufferStart_ && offset <= bufferStart_ + held &&
      (offset + want <= bufferStart_ + held || bufferAtEnd_))
    return std::min(want, bufferStart_ + held - offset);
  const LONG chunk = std::max(want, kChunkBytes);
  buffer_.resize(static_cast<size_t>(chunk));
  bufferStart_ = offset;
  bufferAtEnd_ = true;
  LONG got = -1;
  if (_llseek(book_, offset, 0) != offset || (got = _hread(book_, buffer_.data(), chunk)) < 0) {
    failed_ = true;
    buffer_.clear();
    return 0;
  }
  buffer_.resize(static_cast<size_t>(got));
  bufferAtEnd_ = got < chunk;
  return std::min(want, got);
}

LONG BookReader::PassLongLine(LONG from) {
  for (LONG at = from;;) {
    const LONG held = Hold(at, kChunkBytes);
    if (held == 0) return -1;  // the end of the file, or a failed read
    const char* p = At(at);
    for (LONG i = 0; i < held; ++i) {
      if (p[i] == '\0') return -1;
      if (p[i] == '\n') return at + i + 1;
      if (p[i] != '\r') continue;
      const LONG cr = at + i;
      const LONG after = Hold(cr, 2);
      return cr + (after == 2 && At(cr)[1] == '\n' ? 2 : 1);
    }
    at += held;
  }
}

bool BookReader::Next(BookLine& line) {
  LONG offset = next_;
  while (offset >= 0) {
    // The window and the byte after it, which tells CR LF from a CR alone.
    const LONG held = Hold(offset, kLineWindowBytes + 1);
    if (failed_ || held < 3) return End();
    const char* p = At(offset);
    const int window = static_cast<int>(std::min<LONG>(held, kLineWindowBytes));
    int i = 0;
    while (i < window && p[i] != '\r' && p[i] != '\n' && p[i] != '\0') ++i;
    if (i == kLineWindowBytes) {
      offset = PassLongLine(offset + i);
      continue;
    }
    line.offset = offset;
    line.bytes = p;
    line.length = i;
    const void* tab = std::memchr(p, '\t', static_cast<size_t>(i));
    line.tab = tab != nullptr ? static_cast<int>(static_cast<const char*>(tab) - p) : -1;
    if (i == window || p[i] == '\0')
      line.endBytes = 0;
    else
      line.endBytes = p[i] == '\r' && i + 1 < held && p[i + 1] == '\n' ? 2 : 1;
    next_ = line.endBytes == 0 ? -1 : offset + line.Size();
    return true;
  }
  return End();
}

}  // namespace teldir
