// How the readers of a phone book see its lines: a window of up to 329
// bytes from the start of each line, cleared before it is read.
#pragma once

#include "phone_book_file.h"

namespace teldir {

struct LineWindow {
  char bytes[kLineWindowBytes + 1];  // zeros after what was read
  int count = 0;                     // bytes read; -1 when the read failed
};

enum class LineEnd {
  CrLf,       // a CR ends the line; the next one starts 2 bytes after it
  EndOfBook,  // a NUL or the end of the file ends the line and the book
  TooLong,    // no CR within the window: the line lies outside the format
};

struct LineShape {
  int length = 0;  // characters before the CR, NUL or end of file
  LineEnd end = LineEnd::EndOfBook;
  int tab = -1;  // index of the first TAB within the line, or -1
};

// Seeks to `offset` and reads a window there. False when the seek or the
// read failed.
bool ReadLineWindow(HFILE file, LONG offset, LineWindow& window);

LineShape ShapeOf(const LineWindow& window);

// The number field of an entry line: after the first TAB, up to the next
// TAB or the line's end.
int NumberLength(const LineWindow& window, const LineShape& shape);

// Passes a line longer than the window that starts at `offset`, writing its
// bytes to `copyTo` unless that is HFILE_ERROR (up to a NUL, which ends the
// book). The offset of the next line, or -1 when the book ends within it.
// `failed` is set when a read or write fails.
LONG PassLongLine(HFILE file, LONG offset, HFILE copyTo, bool& failed);

// Calls visit(window, shape) for every line of the book that fits the
// window, from its start, until the book ends (a read of fewer than 3
// bytes, a NUL, a last line without its CR LF) or visit returns false.
template <typename Visit>
void ForEachLine(HFILE book, Visit&& visit) {
  LineWindow window;
  LONG offset = 0;
  while (ReadLineWindow(book, offset, window) && window.count >= 3) {
    const LineShape shape = ShapeOf(window);
    if (shape.end == LineEnd::TooLong) {
      bool failed = false;
      offset = PassLongLine(book, offset, HFILE_ERROR, failed);
      if (offset < 0) return;
      continue;
    }
    if (!visit(window, shape) || shape.end != LineEnd::CrLf) return;
    offset += shape.length + 2;
  }
}

}  // namespace teldir
