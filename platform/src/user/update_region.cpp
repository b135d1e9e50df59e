// Update regions: what each window has to paint, and what shows of it.
#include "user/update_region.h"

#include "user/icon_windows.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

RECT ClientBounds(const Window& window) {
  return RECT{0, 0, window.clientRect.right - window.clientRect.left,
              window.clientRect.bottom - window.clientRect.top};
}

// Adds to the window's own update region only; a window inside an icon
// has nothing to paint.
void InvalidateOwn(Window& window, const Region& region, bool erase) {
  if (HiddenInIcon(window)) return;
  const Region inside = Region::Combine(region, Region(ClientBounds(window)), RGN_AND);
  if (inside.Empty()) return;
  window.update = Region::Combine(window.update, inside, RGN_OR);
  window.erase = window.erase || erase;
}

Region ScreenToClientRegion(const Window& window, const RECT& screenRect) {
  const POINT origin = ClientOriginOnScreen(window);
  Region region(screenRect);
  region.Offset(-origin.x, -origin.y);
  return region;
}

}  // namespace

HWND NextWindowToPaint(HWND filter, HTASK task) {
  std::vector<HWND> order{DesktopWindow()};
  for (HWND top : TopLevelWindows()) {
    const std::vector<HWND> tree = WindowAndDescendants(top);
    order.insert(order.end(), tree.begin(), tree.end());
  }
  for (HWND handle : order) {
    if (filter != 0 && handle != filter) continue;
    const Window* window = FindWindowObject(handle);
    if (window == nullptr || (task != 0 && window->task != 0 && window->task != task)) continue;
    if (!window->update.Empty() && IsReallyVisible(*window) && !HiddenInIcon(*window))
      return handle;
  }
  return 0;
}

void InvalidateWindowRegion(HWND handle, const Region& region, bool erase) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsReallyVisible(*window)) return;
  InvalidateOwn(*window, region, erase);
  if ((window->style & WS_CLIPCHILDREN) != 0) return;
  for (HWND childHandle : std::vector<HWND>(window->children)) {
    const Window* child = FindWindowObject(childHandle);
    if (child == nullptr) continue;
    Region part = region;
    part.Offset(-child->clientRect.left, -child->clientRect.top);
    InvalidateWindowRegion(childHandle, part, erase);
  }
}

void ValidateWindowRegion(HWND handle, const Region& region) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  window->update = Region::Combine(window->update, region, RGN_DIFF);
  if (window->update.Empty()) window->erase = false;
}

void InvalidateScreenArea(const RECT& screenRect, HWND skip) {
  std::vector<HWND> order{DesktopWindow()};
  for (HWND top : TopLevelWindows()) {
    const std::vector<HWND> tree = WindowAndDescendants(top);
    order.insert(order.end(), tree.begin(), tree.end());
  }
  for (HWND handle : order) {
    if (skip != 0 && IsSelfOrDescendant(handle, skip)) continue;
    Window* window = FindWindowObject(handle);
    if (window == nullptr || !IsReallyVisible(*window)) continue;
    if (IsEmptyRect(Intersection(WindowRectOnScreen(*window), screenRect))) continue;
    window->ncPaint = true;
    InvalidateOwn(*window, ScreenToClientRegion(*window, screenRect), true);
  }
}

void InvalidateWholeWindow(HWND handle) {
  for (HWND each : WindowAndDescendants(handle)) {
    Window* window = FindWindowObject(each);
    if (window == nullptr || !IsReallyVisible(*window)) continue;
    window->ncPaint = true;
    InvalidateOwn(*window, Region(ClientBounds(*window)), true);
  }
}

void RestackWindow(HWND handle, HWND after) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  const std::vector<HWND> tree = WindowAndDescendants(handle);
  std::vector<Region> before;
  for (HWND each : tree) {
    const Window* w = FindWindowObject(each);
    before.push_back(w != nullptr ? VisibleClientRegion(*w) : Region());
  }
  const HWND parent = window->parent;
  UnlinkWindow(*window);
  LinkWindow(*window, parent, after == handle ? HWND_TOP : after);
  for (size_t i = 0; i < tree.size(); ++i) {
    Window* w = FindWindowObject(tree[i]);
    if (w == nullptr || !IsReallyVisible(*w)) continue;
    const Region exposed = Region::Combine(VisibleClientRegion(*w), before[i], RGN_DIFF);
    if (!exposed.Empty()) {
      w->ncPaint = true;
      InvalidateOwn(*w, exposed, true);
    }
  }
}

Region VisibleOnScreen(const Window& window, const RECT& areaOnScreen) {
  if (!IsReallyVisible(window) || HiddenInIcon(window)) return Region();
  Region visible(areaOnScreen);
  for (const Window* level = &window; level != nullptr && !IsDesktop(level->handle);
       level = FindWindowObject(level->parent)) {
    const Window* parent = FindWindowObject(level->parent);
    if (parent == nullptr) break;
    visible = Region::Combine(visible, Region(ClientRectOnScreen(*parent)), RGN_AND);
    if (!IsTopLevel(*level) && (level->style & WS_CLIPSIBLINGS) == 0) continue;
    // Siblings above this level cover it.
    for (HWND sibling : parent->children) {
      if (sibling == level->handle) break;
      const Window* other = FindWindowObject(sibling);
      if (other == nullptr || (other->style & WS_VISIBLE) == 0) continue;
      visible = Region::Combine(visible, Region(WindowRectOnScreen(*other)), RGN_DIFF);
    }
  }
  return visible;
}

Region VisibleClientRegion(const Window& window) {
  if (!IsReallyVisible(window)) return Region();
  Region visible = VisibleOnScreen(window, ClientRectOnScreen(window));
  if ((window.style & WS_CLIPCHILDREN) != 0 && !window.minimized) {
    for (HWND childHandle : window.children) {
      const Window* child = FindWindowObject(childHandle);
      if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
      visible = Region::Combine(visible, Region(WindowRectOnScreen(*child)), RGN_DIFF);
    }
  }
  const POINT origin = ClientOriginOnScreen(window);
  visible.Offset(-origin.x, -origin.y);
  return visible;
}

}  // namespace orvanta::detail
