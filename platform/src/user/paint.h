// Display contexts of windows.
#pragma once

#include "gdi/regions.h"
#include "win16/user.h"

namespace orvanta::detail {

// A DC on a window's client area: origin at the client's top left, drawing
// kept to what shows of it (and to `limit`, client coordinates, when
// given). 0 for an invalid window. Given back with ReleaseDC.
HDC NewWindowDC(HWND window, const Region* limit);

}  // namespace orvanta::detail
