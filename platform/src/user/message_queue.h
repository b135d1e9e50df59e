// The session's one message queue: posted messages, input messages, the
// quit flag, and the WM_PAINT and WM_TIMER messages made when nothing else
// is waiting.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

// Queues an input message (stamped with the input clock and cursor
// position). Consecutive WM_MOUSEMOVE to one window are merged.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The time input messages are stamped with.
DWORD InputTime();

// Forgets every message of a window (it is destroyed) and its timers.
void ForgetWindowMessages(HWND window);

// Empties the queue, stops every timer and drops the descriptor watches.
void ResetQueue();

}  // namespace orvanta::detail
