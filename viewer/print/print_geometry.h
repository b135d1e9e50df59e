// Where a fax page goes on the printed page: how it compares with the
// printable area, the size it is drawn at, and the raster operation that
// gives its colours.
#pragma once

#include <cstdint>

#include "viewer/decode/fax_document.h"
#include "viewer/print/print_state.h"
#include "win16/win16.h"

// How the page image compares with the printable area.
enum class FitCase : int16_t {
  Larger = 1,   // wider or taller than the paper: shrunk onto it
  Near = 2,     // within 20 pixels of it both ways: printed as it is
  Smaller = 3,  // smaller by more than 20 pixels one way: enlarged or framed
};

// The job the page is printed by: the page on display, or a page decoded
// from the file for a range.
enum class PrintPath { CurrentPage, PageRange };

struct PrintedPageSize {
  FitCase fitCase = FitCase::Near;
  int width = 0;  // the target rectangle, from the top-left corner
  int height = 0;
};

// Classifies a W x H page image on a PW x PH printable area (16-bit signed
// sizes, as the printer and the page give them) and gives the size it is
// drawn at.
PrintedPageSize PlanPrintedPage(int width, int height, int printableWidth, int printableHeight,
                                const PrintRequest& request, PrintPath path);

// Draws the page image (selected into `pageDC`, `width` x `height`, of
// which the top `sourceHeight` rows are copied) into the print bitmap
// selected into `printDC`, which is white. False when the copy failed.
bool PlacePage(HDC printDC, HDC pageDC, int width, int height, int sourceHeight,
               const PrintedPageSize& size, const PrintRequest& request, DWORD rop);

// SRCCOPY when exactly one of the user's Invert and the page's photometric
// flag is set, else NOTSRCCOPY: the decoder's 1 bits are black runs and
// the colour table makes them white.
DWORD PageRasterOp(const FaxDocument& document);
