// The focus and the active window.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

// Makes a top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE and,
// when the session's windows gain or lose activation, WM_ACTIVATEAPP).
void ActivateWindow(HWND window, WPARAM how);

// A window is going (destroyed, hidden, disabled): the focus and the
// activation inside it move to a window that stays.
void MoveFocusAndActivationAway(HWND window);

// A window was minimised: the focus leaves it, and so does the activation
// when another window can take it; else the icon stays the active window.
void MoveActivationFromIcon(HWND window);

void ResetFocus();

}  // namespace orvanta::detail
