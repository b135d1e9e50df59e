#include "viewer/print/print_geometry.h"

namespace {

constexpr int kNearMargin = 20;  // pixels a page may fall short of the paper and stay as it is
constexpr int kFrameGap = 5;     // between the framed page and its frame

}  // namespace

PrintedPageSize PlanPrintedPage(int width, int height, int printableWidth, int printableHeight,
                                const PrintRequest& request, PrintPath path) {
  const int w = static_cast<int16_t>(width);
  const int h = static_cast<int16_t>(height);
  const int pw = static_cast<int16_t>(printableWidth);
  const int ph = static_cast<int16_t>(printableHeight);
  PrintedPageSize size;
  if (pw < w || ph < h)
    size.fitCase = FitCase::Larger;
  else if (w + kNearMargin < pw || h + kNearMargin < ph)
    size.fitCase = FitCase::Smaller;
  else
    size.fitCase = FitCase::Near;

  const bool wholeArea = request.stretch != 0 || size.fitCase == FitCase::Larger ||
                         (path == PrintPath::PageRange && request.quick != 0);
  if (wholeArea || w <= 0 || h <= 0 || pw <= 0) {
    size.width = pw;
    size.height = ph;
  } else if (static_cast<double>(ph) / pw > static_cast<double>(h) / w) {
    // The page meets the paper's sides first.
    size.width = pw;
    size.height = static_cast<int>(h * (static_cast<double>(pw) / w));
  } else {
    size.height = ph;
    size.width = static_cast<int>(w * (static_cast<double>(ph) / h));
  }
  return size;
}

bool PlacePage(HDC printDC, HDC pageDC, int width, int height, int sourceHeight,
               const PrintedPageSize& size, const PrintRequest& request, DWORD rop) {
  // A page shrunk or enlarged keeps what prints black where rows and
  // columns merge: the source's 1 bits under NOTSRCCOPY, its 0 bits under
  // SRCCOPY.
  SetStretchBltMode(printDC, rop == NOTSRCCOPY ? WHITEONBLACK : BLACKONWHITE);
  const int tw = size.width;
  const int th = size.height;
  switch (size.fitCase) {
    case FitCase::Larger:
      return StretchBlt(printDC, 0, 0, tw, th, pageDC, 0, 0, width, sourceHeight, rop) != FALSE;
    case FitCase::Near:
      return BitBlt(printDC, 0, 0, width, sourceHeight, pageDC, 0, 0, rop) != FALSE;
    case FitCase::Smaller:
      if (request.quick != 0) {
        const RECT frame{(tw - width) / 2 - kFrameGap, (th - height) / 2 - kFrameGap,
                         (tw + width) / 2 + kFrameGap, (th + height) / 2 + kFrameGap};
        FrameRect(printDC, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return BitBlt(printDC, (tw - width) / 2, (th - height) / 2, width, sourceHeight, pageDC, 0,
                      0, rop) != FALSE;
      }
      return StretchBlt(printDC, 0, 0, tw, th, pageDC, 0, 0, width, sourceHeight, rop) != FALSE;
  }
  return false;
}

DWORD PageRasterOp(const FaxDocument& document) {
  return ShownInverted(document) ? SRCCOPY : NOTSRCCOPY;
}
