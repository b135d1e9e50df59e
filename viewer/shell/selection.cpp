#include "viewer/shell/selection.h"

#include <utility>

#include "orvanta/scoped.h"
#include "viewer/resources/string_table.h"
#include "viewer/shell/image_view.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_CANT_OPEN_CLIPBOARD = 450;

// A dragged rectangle must be larger than this on both axes, in page pixels.
constexpr int kZoomSmallest = 10;
constexpr int kSelectSmallest = 2;

POINT ToPage(HDC dc, POINT windowPoint) {
  DPtoLP(dc, &windowPoint, 1);
  return windowPoint;
}

RECT ToWindowPixels(HDC dc, const RECT& page) {
  POINT corners[2] = {{page.left, page.top}, {page.right, page.bottom}};
  LPtoDP(dc, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

void DrawBand(HDC dc, POINT fixed, POINT moving) {
  Rectangle(dc, fixed.x, fixed.y, moving.x, moving.y);
}

RECT Ordered(POINT a, POINT b) {
  RECT r{a.x, a.y, b.x, b.y};
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The rubber band, on a context with the image window's mapping, from the
// pressed point (window pixels) until the left button is released. `bound`
// is in page coordinates. False, after a beep, when the press lies outside
// the bound; otherwise the dragged rectangle, corners ordered.
bool RubberBand(FaxDocument& doc, HWND window, HDC dc, const RECT& bound, POINT pressed,
                RECT& dragged) {
  const RECT limit = ToWindowPixels(dc, bound);
  if (!PtInRect(&limit, pressed)) {
    MessageBeep(0);
    return false;
  }
  POINT topLeft{limit.left, limit.top};
  POINT bottomRight{limit.right, limit.bottom};
  ClientToScreen(window, &topLeft);
  ClientToScreen(window, &bottomRight);
  const RECT confine{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  ClipCursor(&confine);
  SetCapture(window);

  doc.dragFixedCorner = doc.dragMovingCorner = ToPage(dc, pressed);
  const int previousRop = SetROP2(dc, R2_NOTXORPEN);
  // Other messages stay queued until the drag is over.
  MSG msg{};
  do {
    if (!PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      // A session that is ending, or a capture taken away, sends no more
      // mouse messages here: the drag ends where it is.
      MSG quit;
      if (PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) || GetCapture() != window) break;
      // Waiting only with nothing queued: a release queued behind the last
      // move would otherwise wait for the next input to end the drag.
      WaitMessage();
      continue;
    }
    const POINT at = ToPage(dc, POINT{static_cast<int16_t>(LOWORD(msg.lParam)),
                                      static_cast<int16_t>(HIWORD(msg.lParam))});
    if (!SamePoint(at, doc.dragMovingCorner)) {
      DrawBand(dc, doc.dragFixedCorner, doc.dragMovingCorner);
      doc.dragMovingCorner = at;
      DrawBand(dc, doc.dragFixedCorner, doc.dragMovingCorner);
    }
  } while (msg.message != WM_LBUTTONUP);

  DrawBand(dc, doc.dragFixedCorner, doc.dragMovingCorner);
  SetROP2(dc, previousRop);
  ReleaseCapture();
  ClipCursor(nullptr);
  dragged = Ordered(doc.dragFixedCorner, doc.dragMovingCorner);
  return true;
}

bool LargerThan(const RECT& r, int smallest) {
  return r.right - r.left > smallest && r.bottom - r.top > smallest;
}

void ShowZoomed(FaxDocument& doc, HWND window, HDC dc, const RECT& dragged) {
  doc.viewRect = dragged;
  doc.viewMode = ZoomView;
  doc.previousViewMode = ZoomView;
  ComputeMapping(doc);
  ApplyMapping(doc, dc);
  // The client area in page units: the dragged rectangle grown to the
  // window's aspect ratio from its top-left corner.
  RECT client;
  GetClientRect(window, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  DPtoLP(dc, corners, 2);
  doc.viewRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  ClampViewRect(doc);
}

// Draws the frame on the window and on its snapshot alike, so that a
// repaint from the snapshot shows the frame exactly while it is marked.
void ToggleFrame(const FaxDocument& doc, HDC windowDC) {
  DrawSelectionFrame(doc, windowDC);
  const HBITMAP snapshot = g_ViewerState.imageWindow.snapshot;
  if (snapshot == 0) return;
  const orvanta::OwnedDc memory(CreateCompatibleDC(windowDC));
  if (!memory) return;
  const orvanta::SelectedObject selected(memory.Get(), snapshot);
  ApplyMapping(doc, memory.Get());
  DrawSelectionFrame(doc, memory.Get());
}

// The part of the page a copy takes: the marked selection where it lies on
// the page (one kept from another page or view may reach past it), or the
// whole page, which then becomes the selection rectangle.
RECT CopiedPart(FaxDocument& doc) {
  ReadPageRect(doc);
  if (doc.selectionMarked == 0) doc.selectionRect = doc.pageRect;
  RECT copied = doc.pageRect;
  if (doc.selectionMarked != 0) {
    const RECT& s = doc.selectionRect;
    copied =
        RECT{s.left > copied.left ? s.left : copied.left, s.top > copied.top ? s.top : copied.top,
             s.right < copied.right ? s.right : copied.right,
             s.bottom < copied.bottom ? s.bottom : copied.bottom};
  }
  return copied;
}

// A monochrome bitmap of `copied`, in which a clear bit is a pixel the
// window shows black; 0 when it cannot be made.
HBITMAP CopyOfPart(const FaxDocument& doc, HDC source, HDC target, const RECT& copied) {
  const int width = copied.right - copied.left;
  const int height = copied.bottom - copied.top;
  // Compatible with a memory context: monochrome.
  const HBITMAP bitmap =
      width > 0 && height > 0 ? CreateCompatibleBitmap(target, width, height) : 0;
  if (bitmap == 0) return 0;
  const orvanta::SelectedObject page(source, doc.displayedBitmap);
  const orvanta::SelectedObject copy(target, bitmap);
  BitBlt(target, 0, 0, width, height, source, copied.left, copied.top,
         ShownInverted(doc) ? SRCCOPY : NOTSRCCOPY);
  return bitmap;
}

}  // namespace

void DrawSelectionFrame(const FaxDocument& doc, HDC dc) {
  if (doc.selectionMarked == 0) return;
  const orvanta::GdiObject<HPEN> dotted(CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  const orvanta::SelectedObject pen(dc, dotted.Get());
  const int previousRop = SetROP2(dc, R2_NOTXORPEN);
  // The gaps of the dots are drawn in the background colour: white leaves
  // them as they are, whatever colours a paint has set for the page.
  const COLORREF previousBackground = SetBkColor(dc, RGB(255, 255, 255));
  const RECT& r = doc.selectionRect;
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SetBkColor(dc, previousBackground);
  SetROP2(dc, previousRop);
}

void ZoomDrag(FaxDocument& doc, POINT point) {
  const HWND window = doc.imageWindow;
  if (!ReadPageRect(doc)) return;
  {
    const orvanta::WindowDc dc(window);
    if (!dc) return;
    ApplyMapping(doc, dc.Get());
    // Switched on over the whole page, the tool lets the whole page be dragged.
    const RECT& bound = doc.previousViewMode == WholePage ? doc.pageRect : doc.viewRect;
    RECT dragged{};
    if (!RubberBand(doc, window, dc.Get(), bound, point, dragged) ||
        !LargerThan(dragged, kZoomSmallest))
      return;
    ShowZoomed(doc, window, dc.Get(), dragged);
  }
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void SelectDrag(FaxDocument& doc, POINT point) {
  const HWND window = doc.imageWindow;
  if (!ReadPageRect(doc)) return;
  const orvanta::WindowDc dc(window);
  if (!dc) return;
  ApplyMapping(doc, dc.Get());
  if (doc.selectionMarked != 0) {
    ToggleFrame(doc, dc.Get());
    doc.selectionMarked = 0;
  }
  const RECT& bound = doc.viewMode == WholePage ? doc.pageRect : doc.viewRect;
  RECT dragged{};
  if (RubberBand(doc, window, dc.Get(), bound, point, dragged) &&
      LargerThan(dragged, kSelectSmallest)) {
    doc.selectionRect = dragged;
    doc.selectionMarked = 1;
    ToggleFrame(doc, dc.Get());
  }
}

HBITMAP MakeClipboardBitmap(FaxDocument& doc) {
  const orvanta::WindowDc dc(doc.imageWindow);
  if (!dc) return 0;
  HBITMAP bitmap = 0;
  {
    const orvanta::OwnedDc source(CreateCompatibleDC(dc.Get()));
    const orvanta::OwnedDc target(source ? CreateCompatibleDC(dc.Get()) : HDC(0));
    if (!target) return 0;
    bitmap = CopyOfPart(doc, source.Get(), target.Get(), CopiedPart(doc));
  }
  if (bitmap != 0 && doc.selectionMarked != 0) {
    ApplyMapping(doc, dc.Get());
    ToggleFrame(doc, dc.Get());
    doc.selectionMarked = 0;
  }
  return bitmap;
}

Outcome CopyToClipboard(FaxDocument& doc) {
  if (doc.displayedBitmap == 0) return Outcome::Failed;
  orvanta::GdiObject<HBITMAP> bitmap(MakeClipboardBitmap(doc));
  if (bitmap && OpenClipboard(doc.imageWindow)) {
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap.Release());  // the clipboard's from now on
    CloseClipboard();
    return Outcome::Done;
  }
  ShowViewerMessage(bitmap ? IDS_CANT_OPEN_CLIPBOARD : IDS_CREATE_BITMAP, doc.mainWindow);
  bitmap.Reset();
  // A selection the failed copy left marked is dropped with its frame. A
  // repaint of its area would not do: painting keeps a marked frame, and
  // the snapshot holds it too.
  if (doc.selectionMarked != 0) {
    if (const orvanta::WindowDc dc(doc.imageWindow); dc) {
      ApplyMapping(doc, dc.Get());
      ToggleFrame(doc, dc.Get());
      doc.selectionMarked = 0;
    }
  }
  return Outcome::Failed;
}
