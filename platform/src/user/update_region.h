// What windows need painting.
#pragma once

#include "gdi/regions.h"
#include "user/window.h"

namespace orvanta::detail {

// A window with something to paint (parents before children, top windows
// first); `filter` limits to that window, `task` to the windows of that
// task and the desktop; 0 when none.
HWND NextWindowToPaint(HWND filter, HTASK task = 0);

// Adds a region (client coordinates) to a window's update region, and to
// its children's unless it clips them.
void InvalidateWindowRegion(HWND window, const Region& region, bool erase);
void ValidateWindowRegion(HWND window, const Region& region);

// Invalidates a screen area in every visible window below `skip` that shows
// there (used when a window moves or hides); `skip` and its descendants are
// left out.
void InvalidateScreenArea(const RECT& screenRect, HWND skip);

// Invalidates a whole window with its frame and descendants.
void InvalidateWholeWindow(HWND window);

// Restacks a window (puts it after `after` among its siblings) and
// invalidates only what the move uncovers of it and its descendants.
void RestackWindow(HWND window, HWND after);

// The device region (client coordinates) a window's client area shows on
// the screen: clipped by its ancestors, covered siblings and windows above,
// and its children with WS_CLIPCHILDREN.
// What of an area of the window (screen coordinates) its ancestors and
// the windows above it leave visible, in screen coordinates.
Region VisibleOnScreen(const Window& window, const RECT& areaOnScreen);
Region VisibleClientRegion(const Window& window);

}  // namespace orvanta::detail
