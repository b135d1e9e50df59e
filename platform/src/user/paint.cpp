// BeginPaint, EndPaint, InvalidateRect and the rest of painting's plumbing.
#include "user/paint.h"

#include <utility>

#include "gdi/dc.h"
#include "orvanta/scoped.h"
#include "user/icon_windows.h"
#include "user/send_message.h"
#include "user/update_region.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

RECT ClientBounds(const Window& window) {
  return RECT{0, 0, window.clientRect.right - window.clientRect.left,
              window.clientRect.bottom - window.clientRect.top};
}

// Sends WM_ERASEBKGND with a DC clipped to the update region; true when the
// window erased.
bool EraseBackground(HWND handle, const Region& region) {
  const WindowDc dc = WindowDc::Adopt(handle, NewWindowDC(handle, &region));
  if (!dc) return false;
  return SendToWindow(handle, WM_ERASEBKGND, dc.Get(), 0) != 0;
}

}  // namespace

HDC NewDisplayDC(HWND handle, POINT origin, Region visible) {
  const HDC dcHandle = NewDC(DeviceKind::Display);
  DeviceContext* dc = FindDC(dcHandle);
  if (dc == nullptr) return 0;
  dc->window = handle;
  dc->fromGetDC = true;
  dc->surfaceOrigin = origin;
  dc->systemClip = std::move(visible);
  return dcHandle;
}

HDC NewWindowDC(HWND handle, const Region* limit) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  Region visible = VisibleClientRegion(*window);
  if (limit != nullptr) visible = Region::Combine(visible, *limit, RGN_AND);
  return NewDisplayDC(handle, ClientOriginOnScreen(*window), std::move(visible));
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

void InvalidateRect(HWND handle, const RECT FAR* rect, BOOL erase) {
  if (handle == 0) {
    // The whole screen: every window.
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    InvalidateScreenArea(screen, 0);
    return;
  }
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  const Region region(rect != nullptr ? Normalized(*rect) : ClientBounds(*window));
  InvalidateWindowRegion(handle, region, erase != FALSE);
}

void InvalidateRgn(HWND handle, HRGN region, BOOL erase) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  if (region == 0) {
    InvalidateRect(handle, nullptr, erase);
    return;
  }
  if (const RegionObject* object = FindRegion(region)) {
    InvalidateWindowRegion(handle, object->region, erase != FALSE);
  }
}

void ValidateRect(HWND handle, const RECT FAR* rect) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  ValidateWindowRegion(handle, Region(rect != nullptr ? Normalized(*rect) : ClientBounds(*window)));
}

void ValidateRgn(HWND handle, HRGN region) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  if (region == 0) {
    ValidateRect(handle, nullptr);
    return;
  }
  if (const RegionObject* object = FindRegion(region)) ValidateWindowRegion(handle, object->region);
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  const bool any = !window->update.Empty();
  if (rect != nullptr) *rect = window->update.Box();
  if (any && erase && window->erase) {
    const Region region = window->update;
    if (EraseBackground(handle, region)) {
      if ((window = FindWindowObject(handle)) != nullptr) window->erase = false;
    }
  }
  return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL erase) {
  const Window* window = FindWindowObject(handle);
  RegionObject* object = FindRegion(region);
  if (window == nullptr || object == nullptr) return ERROR;
  object->region = window->update;
  GetUpdateRect(handle, nullptr, erase);
  return object->region.Complexity();
}

void UpdateWindow(HWND handle) {
  for (HWND each : WindowAndDescendants(handle)) {
    const Window* window = FindWindowObject(each);
    if (window != nullptr && !window->update.Empty() && IsReallyVisible(*window)) {
      SendToWindow(each, WM_PAINT, 0, 0);
    }
  }
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || paint == nullptr) return 0;
  // The frame is drawn first when it needs it.
  if (window->ncPaint) {
    window->ncPaint = false;
    SendToWindow(handle, WM_NCPAINT, 1, 0);
    window = FindWindowObject(handle);
    if (window == nullptr) return 0;
  }
  const Region region = window->update;
  const bool erase = window->erase;
  window->update = Region();
  window->erase = false;
  window->ncPaint = false;
  if (window->minimized) {
    // The icon is drawn instead of what the program paints, which goes
    // nowhere.
    PaintIconCell(handle, region);
    *paint = PAINTSTRUCT{};
    const Region nothing;
    paint->hdc = NewWindowDC(handle, &nothing);
    return paint->hdc;
  }
  // The background is erased first; fErase tells the window it was not.
  const bool erased = erase && EraseBackground(handle, region);
  *paint = PAINTSTRUCT{};
  paint->hdc = NewWindowDC(handle, &region);
  paint->fErase = erase && !erased ? TRUE : FALSE;
  paint->rcPaint = region.Box();
  return paint->hdc;
}

void EndPaint(HWND handle, const PAINTSTRUCT FAR* paint) {
  if (paint != nullptr && paint->hdc != 0) ReleaseDC(handle, paint->hdc);
}

// Moves the pixels of the client area (or of `scroll`) by (dx, dy) within
// `clip`, and invalidates what they uncover and what could not be moved
// because it did not show. Without a scroll rectangle the children move too.
void ScrollWindow(HWND handle, int dx, int dy, const RECT FAR* scroll, const RECT FAR* clip) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || (dx == 0 && dy == 0)) return;
  const RECT client = ClientBounds(*window);
  RECT area = scroll != nullptr ? Intersection(Normalized(*scroll), client) : client;
  if (clip != nullptr) area = Intersection(area, Normalized(*clip));
  if (IsEmptyRect(area)) return;

  const Region visible = VisibleClientRegion(*window);
  // Pixels that show both before and after the move are copied.
  Region source = Region::Combine(Region(area), visible, RGN_AND);
  Region moved = source;
  moved.Offset(dx, dy);
  moved = Region::Combine(moved, Region(area), RGN_AND);
  moved = Region::Combine(moved, visible, RGN_AND);

  if (!moved.Empty()) {
    const auto windowDc = orvanta::WindowDc::Adopt(handle, NewWindowDC(handle, &moved));
    const HDC dc = windowDc.Get();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const orvanta::OwnedDc memory(CreateCompatibleDC(dc));
    const orvanta::GdiObject<HBITMAP> copy(CreateCompatibleBitmap(dc, width, height));
    if (memory && copy) {
      const orvanta::SelectedObject selected(memory.Get(), copy.Get());
      BitBlt(memory.Get(), 0, 0, width, height, dc, area.left, area.top, SRCCOPY);
      BitBlt(dc, area.left + dx, area.top + dy, width, height, memory.Get(), 0, 0, SRCCOPY);
    } else {
      moved = Region();  // could not move: everything is repainted
    }
  }

  // The update region moves with the pixels.
  if ((window = FindWindowObject(handle)) == nullptr) return;
  Region inArea = Region::Combine(window->update, Region(area), RGN_AND);
  Region outside = Region::Combine(window->update, Region(area), RGN_DIFF);
  inArea.Offset(dx, dy);
  inArea = Region::Combine(inArea, Region(area), RGN_AND);
  window->update = Region::Combine(outside, inArea, RGN_OR);

  // Everything in the area that did not receive moved pixels is repainted.
  const Region uncovered = Region::Combine(Region(area), moved, RGN_DIFF);
  InvalidateWindowRegion(handle, uncovered, true);

  if (scroll == nullptr) {
    for (HWND child : std::vector<HWND>(window->children)) {
      const Window* c = FindWindowObject(child);
      if (c == nullptr) continue;
      SetWindowPos(child, 0, c->windowRect.left + dx, c->windowRect.top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      // Their pixels were not moved with the parent's: they repaint.
      InvalidateWholeWindow(child);
    }
  }
}
