// A line sink for the fax decoder that checks what it is handed: lines in
// order, within the count asked for, each with a whole buffer to read.
#pragma once

#include "viewer/decode/t4_decoder.h"

struct LineCheck {
  WORD lineCount = 0;
  WORD nextLine = 0;
};

inline LineCheck g_LineCheck;

// Before each decode of at most `lineCount` lines.
inline void ExpectLines(WORD lineCount) { g_LineCheck = LineCheck{lineCount, 0}; }

inline int CALLBACK CheckingSink(LPBYTE bits, WORD lineNumber, WORD, WORD) {
  if (lineNumber >= g_LineCheck.lineCount || lineNumber < g_LineCheck.nextLine) __builtin_trap();
  g_LineCheck.nextLine = static_cast<WORD>(lineNumber + 1);
  volatile BYTE sum = 0;
  for (int i = 0; i < kBitbufBytes; ++i) sum = static_cast<BYTE>(sum + bits[i]);
  return 0;
}
