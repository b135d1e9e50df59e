// Input as a presenter or a test harness gives it: each call queues the
// messages Windows would, routed to the capture, the window under the
// cursor or the focus.
#pragma once

#include <functional>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta::input {

enum class Button { Left, Right, Middle };

ORVANTA_API void MouseMove(int x, int y);  // screen coordinates
ORVANTA_API void MouseButton(Button button, bool down);
// A key going down or up (a virtual key; VK_MENU down makes keys system keys).
ORVANTA_API void Key(int virtualKey, bool down);
// A character as typed (Windows-1252), posted as WM_CHAR to the focus.
ORVANTA_API void Char(BYTE character);
// Sets the clock input messages are stamped with (milliseconds; double
// clicks are judged on it). Without it the host clock is used.
ORVANTA_API void SetInputClock(std::function<DWORD()> clock);

}  // namespace orvanta::input
