// Moving and sizing a window with the mouse: the loops a press on the
// caption or on a sizing border starts.
#pragma once

#include "win16/windowing.h"

namespace orvanta::detail {

// Follows the mouse with the capture from a left press at `screen` on
// part `hit` of the window (HTCAPTION moves it, HTLEFT .. HTBOTTOMRIGHT
// size it) until the button goes up, moving the window as the mouse moves.
void TrackMoveSize(HWND window, int hit, POINT screen);

}  // namespace orvanta::detail
