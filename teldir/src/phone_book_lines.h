// How the readers of a phone book see its lines. A line ends with CR LF,
// a CR alone or a LF alone; a NUL, or the end of the file, ends the line
// and the book. Readers look at a window of 329 bytes from the start of a
// line: a line with no end within it lies outside the format and is passed
// over, and fewer than 3 bytes left at a line's start end the book.
#pragma once

#include <string>
#include <vector>

#include "phone_book_file.h"

namespace teldir {

struct BookLine {
  LONG offset = 0;              // where the line starts in the file
  const char* bytes = nullptr;  // its characters; valid until the next line is read
  int length = 0;               // characters before its end
  int endBytes = 0;             // 2 for CR LF, 1 for a CR or a LF alone, 0 when the book ends
  int tab = -1;                 // its first TAB, or -1: no entry

  // The bytes of the line with its end.
  LONG Size() const { return length + endBytes; }
  // The number field of an entry: after the first TAB, up to the next TAB
  // or the line's end.
  int NumberLength() const;
};

// A book read line by line from its start, through a buffer of its own.
class BookReader {
 public:
  explicit BookReader(HFILE book) : book_(book) {}

  // The next line that fits the window; false when the book has ended, or
  // a read failed (Failed then).
  bool Next(BookLine& line);
  bool Failed() const { return failed_; }

 private:
  // Makes the buffer hold `want` bytes from `offset`, or as many as the
  // file has; how many it holds from there.
  LONG Hold(LONG offset, LONG want);
  const char* At(LONG offset) const { return buffer_.data() + (offset - bufferStart_); }
  // Where the line after a too long one starts, passing its bytes from
  // `from`; -1 when the book ends within it.
  LONG PassLongLine(LONG from);
  bool End() {
    next_ = -1;
    return false;
  }

  HFILE book_;
  std::vector<char> buffer_;
  LONG bufferStart_ = 0;      // the file offset of the buffer's first byte
  bool bufferAtEnd_ = false;  // the buffer reaches the end of the file
  LONG next_ = 0;             // where the next line starts; -1 when the book has ended
  bool failed_ = false;
};

// The entry a name means: the first whose name, trimmed, is that name;
// without one, the first whose name begins with it. Names are compared
// byte for byte; an empty name means none.
struct EntryLine {
  LONG offset = 0;     // where its line starts
  LONG size = 0;       // the line's bytes with its end
  std::string name;    // trimmed
  std::string number;  // the number field
};

enum class LookUp { Found, NotFound, Failed };

LookUp LookUpEntry(HFILE book, LPCSTR name, EntryLine& found);

}  // namespace teldir
