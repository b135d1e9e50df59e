// Geometry of the image window: the view rectangle, the mapping from page
// pixels to window pixels, the scroll bars and scrolling.
#include "viewer/shell/image_view.h"

#include <algorithm>
#include <cstdlib>

#include "orvanta/scoped.h"
#include "viewer/shell/main_window.h"
#include "viewer/viewer_state.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The FitWidth span of the page; the whole width when the margins leave
// nothing of it.
void FitWidthSpan(const FaxDocument& doc, int pageWidth, int& left, int& right) {
  left = doc.leftMargin;
  right = pageWidth - doc.rightMargin;
  if (right - left < 1) {
    left = 0;
    right = pageWidth;
  }
}

// A scroll bar with nothing to scroll: its range and its thumb at 0.
void ClearBar(HWND window, int bar) {
  SetScrollRange(window, bar, 0, 0, TRUE);
  SetScrollPos(window, bar, 0, TRUE);
}

// Keeps the span [low, high) of `length` pixels inside [0, extent): moved
// back from beyond the end, then from before the start. Whether it moved.
bool ClampSpan(int& low, int& high, int extent, int length) {
  bool moved = false;
  if (high > extent) {
    high = extent;
    low = extent - length;
    moved = true;
  }
  if (low < 0) {
    low = 0;
    high = length;
    moved = true;
  }
  return moved;
}

}  // namespace

bool HasClientArea(const FaxDocument& doc) {
  const HWND window = doc.imageWindow;
  RECT client{};
  GetClientRect(window, &client);
  // A minimised main window leaves its children an icon's worth of pixels
  // at most, which is no view either.
  const HWND frame = GetParent(window);
  return Width(client) > 0 && Height(client) > 0 && !(frame != 0 && IsIconic(frame));
}

void RectToDevice(HDC dc, RECT& rect) {
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  LPtoDP(dc, corners, 2);
  rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void RectToLogical(HDC dc, RECT& rect) {
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  DPtoLP(dc, corners, 2);
  rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void PageToWindow(const FaxDocument& doc, POINT* points, int count) {
  const orvanta::WindowDc dc(doc.imageWindow);
  if (!dc) return;
  ApplyMapping(doc, dc.Get());
  LPtoDP(dc.Get(), points, count);
}

void WindowToPage(const FaxDocument& doc, POINT* points, int count) {
  const orvanta::WindowDc dc(doc.imageWindow);
  if (!dc) return;
  ApplyMapping(doc, dc.Get());
  DPtoLP(dc.Get(), points, count);
}

RECT ClientInPageUnits(const FaxDocument& doc) {
  RECT client;
  GetClientRect(doc.imageWindow, &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  WindowToPage(doc, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool ReadPageRect(FaxDocument& doc) {
  BITMAP bm{};
  if (doc.displayedBitmap == 0 || GetObject(doc.displayedBitmap, sizeof bm, &bm) == 0) return false;
  doc.pageRect = RECT{0, 0, bm.bmWidth, bm.bmHeight};
  return true;
}

void RecomputeView(FaxDocument& doc) {
  ImageWindowState& state = g_ViewerState.imageWindow;
  // The snapshot shows the view from before: not even the window restored
  // from its icon may use it.
  state.snapshotUsable = false;
  state.restoredFromIcon = false;
  state.viewDeferred = false;
  if (ReadPageRect(doc)) {
    RECT client;
    GetClientRect(doc.imageWindow, &client);
    const int cx = Width(client);
    const int cy = Height(client);
    const int w = doc.pageRect.right;
    const int h = doc.pageRect.bottom;
    // Without a client area (minimised) the previous view is kept until
    // the window has one again.
    state.viewDeferred = !HasClientArea(doc);
    if (!state.viewDeferred) {
      if (doc.viewMode == FitWidth) {
        int left = 0, right = 0;
        FitWidthSpan(doc, w, left, right);
        const int bottom = static_cast<int>(static_cast<double>(cy) * (right - left) / cx);
        doc.viewRect = RECT{left, 0, right, std::min(h, bottom)};
      } else {
        doc.viewRect = RECT{0, 0, std::min(w, cx), std::min(h, cy)};
      }
    }
  }
  UpdateTitle();
  ComputeMapping(doc);
  InvalidateRect(doc.imageWindow, nullptr, TRUE);
  UpdateWindow(doc.imageWindow);
}

void ComputeMapping(FaxDocument& doc) {
  ViewMapping& m = doc.mapping;
  RECT client;
  GetClientRect(doc.imageWindow, &client);
  const int cx = Width(client);
  const int cy = Height(client);
  if (HasClientArea(doc)) {
    m.viewportOrg = POINT{0, 0};
    switch (doc.viewMode) {
      case OneBitPerPixel:
        m.mapMode = MM_TEXT;
        m.windowExt = POINT{cx, cy};
        m.viewportExt = POINT{cx, cy};
        break;
      case WholePage: {
        m.mapMode = MM_ISOTROPIC;
        const int wx = std::max(1, doc.pageRect.right);
        const int wy = std::max(1, doc.pageRect.bottom);
        m.windowExt = POINT{wx, wy};
        if (wx <= cx && wy <= cy) {
          // A page smaller than the window is not enlarged: it stands 1:1
          // in the middle, inside its whole frame, and is made smaller
          // only as far as the frame needs.
          const double frame = 2.0 * kPageFrameMargin;
          const double scale = std::min({1.0, cx / (wx + frame), cy / (wy + frame)});
          const int sx = std::max(1, static_cast<int>(wx * scale));
          const int sy = std::max(1, static_cast<int>(wy * scale));
          m.viewportExt = POINT{sx, sy};
          m.viewportOrg = POINT{(cx - sx) / 2, (cy - sy) / 2};
          break;
        }
        const int vx = std::min(cx, wx);
        const int vy = std::min(cy, wy);
        if (static_cast<double>(vy) / vx < static_cast<double>(wy) / wx)
          m.viewportOrg.x = static_cast<int>(cx / 2 - wx * (static_cast<double>(vy) / wy) / 2);
        else
          m.viewportOrg.y = static_cast<int>(cy / 2 - wy * (static_cast<double>(vx) / wx) / 2);
        // A border of about 20 pixels around the page.
        m.viewportExt = POINT{std::max(1, vx - 40), std::max(1, vy - 40)};
        m.viewportOrg.x += 20;
        m.viewportOrg.y += 20;
        break;
      }
      default:  // ZoomView, FitWidth
        m.mapMode = MM_ISOTROPIC;
        m.windowExt = POINT{std::max(1, Width(doc.viewRect)), std::max(1, Height(doc.viewRect))};
        m.viewportExt = POINT{cx, cy};
        break;
    }
  }
  UpdateScrollBars(doc);
}

void ApplyMapping(const FaxDocument& doc, HDC dc) {
  const ViewMapping& m = doc.mapping;
  SetMapMode(dc, m.mapMode);
  SetWindowExt(dc, m.windowExt.x, m.windowExt.y);
  if (doc.viewMode == WholePage)
    SetWindowOrg(dc, 0, 0);
  else
    SetWindowOrg(dc, doc.viewRect.left, doc.viewRect.top);
  SetViewportOrg(dc, m.viewportOrg.x, m.viewportOrg.y);
  SetViewportExt(dc, m.viewportExt.x, m.viewportExt.y);
  SetStretchBltMode(dc, doc.enhancement);
}

void UpdateScrollBars(FaxDocument& doc) {
  const HWND window = doc.imageWindow;
  if (!ReadPageRect(doc) || doc.viewMode == WholePage) {
    ClearBar(window, SB_VERT);
    ClearBar(window, SB_HORZ);
    return;
  }
  const RECT client = ClientInPageUnits(doc);
  const int cw = std::abs(Width(client));
  const int ch = std::abs(Height(client));
  const int w = doc.pageRect.right;
  const int h = doc.pageRect.bottom;
  const RECT& v = doc.viewRect;
  // Showing the vertical bar may resize the window, whose resize then sets
  // both bars itself; the thumb is placed by the view as it then stands.
  const unsigned resizes = g_ViewerState.imageWindow.resizeCount;
  if (h < ch) {
    ClearBar(window, SB_VERT);
  } else {
    SetScrollRange(window, SB_VERT, 0, h - Height(v), TRUE);
    SetScrollPos(window, SB_VERT, v.top, TRUE);
  }
  if (g_ViewerState.imageWindow.resizeCount != resizes) return;
  if (w < cw) {
    ClearBar(window, SB_HORZ);
  } else {
    SetScrollRange(window, SB_HORZ, 0, w - Width(v), TRUE);
    SetScrollPos(window, SB_HORZ, v.left, TRUE);
  }
}

bool ClampViewRect(FaxDocument& doc) {
  RECT& v = doc.viewRect;
  const int w = doc.pageRect.right;
  const int h = doc.pageRect.bottom;
  const int vw = std::min(Width(v), w);
  const int vh = std::min(Height(v), h);
  bool changed = false;
  if (doc.viewMode == FitWidth) {
    int left = 0, right = 0;
    FitWidthSpan(doc, w, left, right);
    if (v.right != right) {
      v.left = left;
      v.right = right;
      changed = true;
    }
  } else {
    changed = ClampSpan(v.left, v.right, w, vw);
  }
  // Not short-circuited: both axes are kept inside the page.
  changed = ClampSpan(v.top, v.bottom, h, vh) || changed;
  return changed;
}

bool ScrollViewBy(FaxDocument& doc, int dx, int dy) {
  RECT& v = doc.viewRect;
  const int w = doc.pageRect.right;
  const int h = doc.pageRect.bottom;
  if (dx == 0 && dy == 0) return false;
  if (v.right + dx > w || v.left + dx < 0) dx = dx > 0 ? w - v.right : -v.left;
  if (v.bottom + dy > h || v.top + dy < 0) dy = dy > 0 ? h - v.bottom : -v.top;

  const HWND window = doc.imageWindow;
  POINT moved{v.left + dx, v.top + dy};
  PageToWindow(doc, &moved, 1);
  const int ex = moved.x;
  const int ey = moved.y;
  ScrollWindow(window, -ex, -ey, nullptr, nullptr);

  // The uncovered strip, and 10 pixels of the seam beside it.
  RECT client;
  GetClientRect(window, &client);
  if (ex > 0) {
    RECT strip{client.right - ex - 10, client.top, client.right, client.bottom};
    InvalidateRect(window, &strip, FALSE);
  } else if (ex < 0) {
    RECT strip{client.left, client.top, -ex + 10, client.bottom};
    InvalidateRect(window, &strip, FALSE);
  }
  if (ey > 0) {
    RECT strip{client.left, client.bottom - ey - 10, client.right, client.bottom};
    InvalidateRect(window, &strip, FALSE);
  } else if (ey < 0) {
    RECT strip{client.left, client.top, client.right, -ey + 10};
    InvalidateRect(window, &strip, FALSE);
  }

  OffsetRect(&v, dx, dy);
  SetScrollPos(window, SB_VERT, v.top, TRUE);
  SetScrollPos(window, SB_HORZ, v.left, TRUE);
  return true;
}
