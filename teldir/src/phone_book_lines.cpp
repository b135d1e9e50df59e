#include "phone_book_lines.h"

#include <cstring>

namespace teldir {

bool ReadLineWindow(HFILE file, LONG offset, LineWindow& window) {
  std::memset(window.bytes, 0, sizeof window.bytes);
  window.count = -1;
  if (_llseek(file, offset, 0) != offset) return false;
  const UINT got = _lread(file, window.bytes, kLineWindowBytes);
  if (got == static_cast<UINT>(HFILE_ERROR)) return false;
  window.count = static_cast<int>(got);
  return true;
}

LineShape ShapeOf(const LineWindow& window) {
  LineShape shape;
  int i = 0;
  for (; i < window.count; ++i)
    if (window.bytes[i] == '\r' || window.bytes[i] == '\0') break;
  shape.length = i;
  if (i < window.count)
    shape.end = window.bytes[i] == '\r' ? LineEnd::CrLf : LineEnd::EndOfBook;
  else
    shape.end = window.count == kLineWindowBytes ? LineEnd::TooLong : LineEnd::EndOfBook;
  if (const void* tab = std::memchr(window.bytes, '\t', static_cast<size_t>(shape.length)))
    shape.tab = static_cast<int>(static_cast<const char*>(tab) - window.bytes);
  return shape;
}

int NumberLength(const LineWindow& window, const LineShape& shape) {
  int n = 0;
  for (int i = shape.tab + 1; i < shape.length && window.bytes[i] != '\t'; ++i) ++n;
  return n;
}

LONG PassLongLine(HFILE file, LONG offset, HFILE copyTo, bool& failed) {
  char chunk[kLineWindowBytes];
  if (_llseek(file, offset, 0) != offset) {
    failed = true;
    return -1;
  }
  LONG at = offset;
  bool crMet = false;  // the CR was the last byte of the previous chunk
  for (;;) {
    const UINT got = _lread(file, chunk, sizeof chunk);
    if (got == static_cast<UINT>(HFILE_ERROR)) {
      failed = true;
      return -1;
    }
    if (got == 0) return -1;
    UINT keep = got;  // bytes of this chunk that belong to the line
    LONG next = -1;
    bool endOfBook = false;
    if (crMet) {
      keep = 1;  // the byte after the CR, LF as a rule
      next = at + 1;
    } else {
      for (UINT i = 0; i < got; ++i) {
        if (chunk[i] == '\0') {
          keep = i;
          endOfBook = true;
          break;
        }
        if (chunk[i] == '\r') {
          if (i + 1 < got) {
            keep = i + 2;
            next = at + static_cast<LONG>(i) + 2;
          } else {
            crMet = true;
          }
          break;
        }
      }
    }
    if (copyTo != HFILE_ERROR && keep > 0 && _lwrite(copyTo, chunk, keep) != keep) {
      failed = true;
      return -1;
    }
    if (endOfBook) return -1;
    if (next >= 0) return next;
    at += static_cast<LONG>(got);
  }
}

}  // namespace teldir
