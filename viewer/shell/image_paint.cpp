// The three ways the image window paints: the view of the page, the whole
// page in a frame, or a copy of the screen snapshot (inverted in place after
// Invert), so that scaling the page is done as seldom as possible.
#include "viewer/shell/image_paint.h"

#include <algorithm>
#include <cstdlib>

#include "orvanta/scoped.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/selection.h"

namespace {

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Fills a rectangle with the light-grey brush in the DC's current units.
void FillGrey(HDC dc, const RECT& r) {
  const orvanta::GdiObject<HBRUSH> brush(CreateSolidBrush(kLightGrey));
  const orvanta::SelectedObject selected(dc, brush.Get());
  PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
}

void WhiteTopLine(HDC dc, int right) {
  const orvanta::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, kWhite));
  const orvanta::SelectedObject selected(dc, pen.Get());
  MoveTo(dc, 0, 0);
  LineTo(dc, right, 0);
}

void PaintEmpty(HDC dc, const RECT& p) {
  FillGrey(dc, RECT{p.left, p.top, p.right + 1, p.bottom + 1});
  WhiteTopLine(dc, p.right);
}

// A set bit of the page is shown black unless the picture is shown inverted.
void SetPageColours(const FaxDocument& doc, HDC dc) {
  const bool inverted = ShownInverted(doc);
  SetTextColor(dc, inverted ? kBlack : kWhite);
  SetBkColor(dc, inverted ? kWhite : kBlack);
}

// Copies page rectangle r (page coordinates) to the same logical place.
void BlitPage(const FaxDocument& doc, HDC dc, const RECT& r) {
  const orvanta::OwnedDc memory(CreateCompatibleDC(dc));
  if (!memory) return;
  const orvanta::SelectedObject page(memory.Get(), doc.displayedBitmap);
  SetPageColours(doc, dc);
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.Get(), r.left, r.top,
         SRCCOPY);
}

// Copies the snapshot's top-left `width` x `height` pixels to the DC.
void BlitSnapshot(const ImageWindowState& state, HDC dc, int width, int height) {
  const orvanta::OwnedDc memory(CreateCompatibleDC(dc));
  if (!memory) return;
  const orvanta::SelectedObject snapshot(memory.Get(), state.snapshot);
  BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

// The view rectangle in window pixels, corners ordered.
RECT ViewInWindowPixels(const FaxDocument& doc, HDC mappedDC) {
  RECT v = doc.viewRect;
  RectToDevice(mappedDC, v);
  if (v.left > v.right) std::swap(v.left, v.right);
  if (v.top > v.bottom) std::swap(v.top, v.bottom);
  return v;
}

void PaintView(FaxDocument& doc, ImageWindowState& state, HWND window) {
  const orvanta::PaintDc paint(window);
  const HDC dc = paint.Get();
  RECT p = paint.Info().rcPaint;
  if (ReadPageRect(doc)) {
    ApplyMapping(doc, dc);
    const RECT v = ViewInWindowPixels(doc, dc);
    RECT i;
    const bool overlap = IntersectRect(&i, &v, &p) != FALSE;
    state.lastPaintCoveredView = std::abs((v.right - v.left) - (p.right - p.left)) < 10 &&
                                 std::abs((v.bottom - v.top) - (p.bottom - p.top)) < 10;
    if (overlap) {
      RectToLogical(dc, i);
      // No gap is left by rounding.
      if (i.right < doc.pageRect.right) ++i.right;
      if (i.bottom < doc.pageRect.bottom) ++i.bottom;
      BlitPage(doc, dc, i);
      // The page drawn anew has lost the frame of a marked selection there.
      DrawSelectionFrame(doc, dc);
      ExcludeClipRect(dc, i.left, i.top, i.right, i.bottom);
    }
    RectToLogical(dc, p);
    FillGrey(dc, RECT{p.left, p.top, p.right + 1, p.bottom + 1});
  } else {
    PaintEmpty(dc, p);
  }
}

// A frame around the page, lit from the top left, in page units.
void DrawPageFrame(HDC dc, int w, int h) {
  const int d = kPageFrameMargin;
  const orvanta::GdiObject<HPEN> white(CreatePen(PS_SOLID, 0, kWhite));
  const orvanta::SelectedObject pen(dc, GetStockObject(BLACK_PEN));
  const orvanta::SelectedObject brush(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, -d, -d, w + d, h + d);
  // In place of the black pen: `pen` selects back the one before both.
  SelectObject(dc, white.Get());
  MoveTo(dc, -d, -d);
  LineTo(dc, w + d, -d);
  MoveTo(dc, -d, -d);
  LineTo(dc, -d, h + d);
}

void PaintWholePage(FaxDocument& doc, ImageWindowState& state, HWND window) {
  const orvanta::PaintDc paint(window);
  const HDC dc = paint.Get();
  PaintEmpty(dc, paint.Info().rcPaint);
  if (ReadPageRect(doc)) {
    const int w = doc.pageRect.right;
    const int h = doc.pageRect.bottom;
    ApplyMapping(doc, dc);
    DrawPageFrame(dc, w, h);
    BlitPage(doc, dc, RECT{0, 0, w, h});
    DrawSelectionFrame(doc, dc);
    state.lastPaintCoveredView = true;
  }
}

// Inverts the page's pixels on the screen in place, not the grey around it.
void InvertShownPage(const FaxDocument& doc, HDC dc, const RECT& painted) {
  RECT page;
  ApplyMapping(doc, dc);
  if (doc.viewMode == WholePage) {
    // The page's box as the mapping drew it: extents truncated by hand
    // can miss its last column or row.
    page = doc.pageRect;
    RectToDevice(dc, page);
  } else {
    page = ViewInWindowPixels(doc, dc);
  }
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  RECT r = page;
  const RECT paintedArea{0, 0, painted.right, painted.bottom};
  if (doc.viewMode != WholePage) IntersectRect(&r, &page, &paintedArea);
  PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
}

void PaintFromSnapshot(FaxDocument& doc, ImageWindowState& state, HWND window) {
  bool inverted = false;
  {
    const orvanta::PaintDc paint(window);
    const HDC dc = paint.Get();
    const RECT p = paint.Info().rcPaint;
    if (!ReadPageRect(doc)) {
      PaintEmpty(dc, p);
    } else if (state.invertPending) {
      InvertShownPage(doc, dc, p);
      inverted = true;
    } else {
      SetMapMode(dc, MM_TEXT);
      BlitSnapshot(state, dc, p.right, p.bottom);
    }
  }
  state.restoredFromIcon = false;
  if (inverted) {
    // The screen holds the colours now shown.
    state.invertPending = false;
    TakeSnapshot(state, doc.imageWindow);
  }
}

// Whether another window lies over part of the client area: a copy of the
// screen there would hold that window's pixels, not the picture.
bool ClientObscured(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  ClientToScreen(window, &corners[0]);
  ClientToScreen(window, &corners[1]);
  const RECT onScreen{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  for (HWND level = window; level != 0;) {
    for (HWND above = GetWindow(level, GW_HWNDPREV); above != 0;
         above = GetWindow(above, GW_HWNDPREV)) {
      if (!IsWindowVisible(above)) continue;
      RECT r;
      RECT overlap;
      GetWindowRect(above, &r);
      if (IntersectRect(&overlap, &r, &onScreen)) return true;
    }
    level = (GetWindowLong(level, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(level) : 0;
  }
  return false;
}

}  // namespace

void PaintImage(FaxDocument& doc, ImageWindowState& state, HWND window) {
  if ((state.snapshotUsable || state.restoredFromIcon) && state.snapshot != 0) {
    PaintFromSnapshot(doc, state, window);
  } else {
    // The page drawn anew already shows the current colours.
    state.invertPending = false;
    state.lastPaintCoveredView = false;
    if (doc.viewMode == WholePage)
      PaintWholePage(doc, state, window);
    else
      PaintView(doc, state, window);
    // Taken after every page paint, partial ones too, so that a later copy
    // never shows the picture from before a scroll.
    if (ReadPageRect(doc)) TakeSnapshot(state, doc.imageWindow);
  }
  state.snapshotUsable = true;
}

void TakeSnapshot(ImageWindowState& state, HWND window) {
  DeleteSnapshot(state);
  RECT client;
  GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // Without a true copy there is none: the next paint draws anew.
  if (ClientObscured(window)) return;
  const orvanta::WindowDc dc(window);
  if (!dc) return;
  state.snapshot = CreateCompatibleBitmap(dc.Get(), client.right, client.bottom);
  const orvanta::OwnedDc memory(state.snapshot != 0 ? CreateCompatibleDC(dc.Get()) : HDC(0));
  if (!memory) return;
  const orvanta::SelectedObject snapshot(memory.Get(), state.snapshot);
  BitBlt(memory.Get(), 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
}

void DeleteSnapshot(ImageWindowState& state) {
  if (state.snapshot != 0) DeleteObject(state.snapshot);
  state.snapshot = 0;
}
