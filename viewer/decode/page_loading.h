// Turns a page of the open fax file into the page bitmap on display.
#pragma once

#include <array>

#include "viewer/decode/fax_document.h"
#include "viewer/outcome.h"

// Done when the page is loaded and is the document's displayed bitmap.
Outcome LoadFirstPage(LPCSTR path, HWND owner, HDC displayDC);
Outcome LoadTiffPage(LPCSTR path, HWND owner, HDC displayDC, int pageIndex);

// Line sinks of TIFF pages and of raw T.4 files.
int CALLBACK FLUSHTIFFLINE(LPBYTE bits, WORD lineNumber, WORD, WORD);
int CALLBACK FLUSHCCITTLINE(LPBYTE bits, WORD lineNumber, WORD, WORD);

// Deletes the rotated views that are not on display and compacts memory.
void FreeRotatedViews();

// What a load shares with its line sink.
struct PageLoadContext {
  HDC memoryDC = 0;
  HBITMAP bitmap = 0;                // the bitmap being filled
  const BITMAPINFO* info = nullptr;  // describes it; locked during the load
  WORD lastLine = 0;                 // the number of the last line a sink received
};

// Whether a page bitmap of this size can be filled from the decoder's
// lines: 1 to 4096 pixels wide (a line is 512 bytes) and 1 to 32767 rows.
bool PageFitsLineBuffer(LONG width, LONG height);

// Rows that no line reached: each at least as long as the longest row.
extern const std::array<BYTE, 512> BlankRow00;  // all 0x00
extern const std::array<BYTE, 512> BlankRowFF;  // all 0xFF
