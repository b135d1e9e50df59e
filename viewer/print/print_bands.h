// One printed page sent to the printer band by band, from the bitmap it
// was prepared in.
#pragma once

#include "win16/win16.h"

enum class BandOutcome {
  Done,    // the page went out, or the job was cancelled on the way
  Failed,  // the printer failed: the job is to be dropped with AbortDoc
};

// Copies each band NEXTBAND gives from `printDC` (the page at the
// printer's resolution) to the printer. Messages are owned by `mainWindow`;
// the progress text names `page`.
BandOutcome OutputPageByBands(HWND mainWindow, HDC printer, HDC printDC, int page);
