// Display contexts of windows.
#pragma once

#include "gdi/regions.h"
#include "win16/user.h"

namespace orvanta::detail {

// A DC on a window's client area: origin at the client's top left, drawing
// kept to what shows of it (and to `limit`, client coordinates, when
// given). 0 for an invalid window. Given back with ReleaseDC.
HDC NewWindowDC(HWND window, const Region* limit);

// A display DC of the window, as GetDC hands one out: its surface starts at
// `origin` (screen coordinates) and drawing is kept to `visible`. 0 when no
// DC can be had. Given back with ReleaseDC.
HDC NewDisplayDC(HWND window, POINT origin, Region visible);

}  // namespace orvanta::detail
