// The message queue of each task: posted messages, input messages, the
// quit flag, and the WM_PAINT and WM_TIMER messages made when nothing else
// is waiting.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

// Queues an input message (stamped with the input clock and cursor
// position) for the task of its window. Consecutive WM_MOUSEMOVE to one
// window are merged.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The time input messages are stamped with.
DWORD InputTime();

// Forgets every message of a window (it is destroyed) and its timers.
void ForgetWindowMessages(HWND window);

// Empties the running task's queue, stops its timers and drops the
// descriptor watches.
void ResetQueue();

// The task whose queue gets a window's messages (the running one for 0 or
// the desktop).
HTASK TaskOfWindow(HWND window);

// What the host does when every task of the session waits: it hears other
// processes and the display, runs the script and waits for the next timer.
// False when nothing can ever come (the no-input handler has run).
bool RunSessionIdleWork();

// A task has ended: its queue and timers go.
void ForgetTaskQueue(HTASK task);

// WM_QUIT for one task, or for every task: the session ends.
void QuitTask(HTASK task);
void QuitEveryTask();

}  // namespace orvanta::detail
