// The non-client area: frame, caption, its boxes and the menu bar.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

// A DC on the whole window (origin at its top left), kept to what shows of
// it; `frameOnly` leaves the client area out. Given back with ReleaseDC.
HDC NewNonClientDC(HWND window, bool frameOnly);

// Draws the frame, caption and menu bar; `active` picks the caption colours.
void PaintNonClient(HWND window, bool active);

}  // namespace orvanta::detail
