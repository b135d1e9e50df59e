// Turns a page of the open fax file into the page bitmap on display.
#pragma once

#include "viewer/decode/fax_document.h"

// Non-zero when the page is loaded and is the document's displayed bitmap.
int LoadFirstPage(LPCSTR path, HWND owner, HDC displayDC);
int LoadTiffPage(LPCSTR path, HWND owner, HDC displayDC, int pageIndex);

// Line sinks of TIFF pages and of raw T.4 files.
int CALLBACK FLUSHTIFFLINE(LPBYTE bits, WORD lineNumber, WORD, WORD);
int CALLBACK FLUSHCCITTLINE(LPBYTE bits, WORD lineNumber, WORD, WORD);

// Deletes the rotated views that are not on display and compacts memory.
void FreeRotatedViews();
