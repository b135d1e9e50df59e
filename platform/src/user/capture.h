// Mouse capture, the cursor position and the keyboard state.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

POINT CursorPosition();
void SetCursorPosition(POINT point);  // kept inside the cursor clip
// The keys as they are now (what input has set) ...
bool IsKeyDown(int virtualKey);
bool IsKeyToggled(int virtualKey);
void SetKeyDown(int virtualKey, bool down);
// ... and as they were when the input message last taken from the queue
// happened (GetKeyState, TranslateMessage).
bool WasKeyDown(int virtualKey);
bool WasKeyToggled(int virtualKey);
void TakeKeyStateOf(const MSG& inputMessage);

// The window is going: a capture inside it is released.
void ReleaseCaptureOf(HWND window);
void ResetInputState();

}  // namespace orvanta::detail
