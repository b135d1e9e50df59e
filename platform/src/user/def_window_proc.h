// Pieces of the default window procedure other parts use.
#pragma once

#include "user/window.h"

namespace orvanta::detail {

// The client rectangle of a window rectangle for the window's styles:
// frame, caption, menu bar and scroll bars taken off.
RECT DefaultClientRect(const Window& window, const RECT& windowRect);

// What part of a window a screen point is on (HTCLIENT, HTCAPTION ...).
LRESULT DefaultHitTest(const Window& window, POINT screen);

}  // namespace orvanta::detail
