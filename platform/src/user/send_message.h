// Calling window procedures: the object of a window stays while any call
// on it runs, so a window destroyed inside its own handler is released
// only when the handler returns.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

// Calls `proc` (DefWindowProc when null) for the window.
LRESULT CallProcOfWindow(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// SendMessage to one window (no broadcast); 0 for a window that is gone.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace orvanta::detail
