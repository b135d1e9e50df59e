// List and combo boxes that keep whole rows: the height a program gave the
// box, and the box making itself shorter so that its rows fit.
#pragma once

#include "user/controls/control_state.h"
#include "win16/user.h"

namespace orvanta::detail {

struct IntegralHeight {
  int askedHeight = -1;  // the window height it was last given
  int seenHeight = -1;   // its height at the last WM_SIZE
  bool fitting = false;  // the box is shrinking itself

  // For WM_SIZE: whether the box was given a new height. Its own fitting
  // and a frame change (a scroll bar shown or hidden) keep the height it
  // was given.
  bool TakeSize(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const int height = outer.bottom - outer.top;
    const bool asked = !fitting && height != seenHeight;
    seenHeight = height;
    if (asked) askedHeight = height;
    return asked;
  }
};

// Gives the box the fitted height (State holds an IntegralHeight `rows`).
// False when the parent destroyed the box while it was being sized.
template <class State>
bool SetFittedHeight(HWND window, int height, ControlStates<State>& states) {
  RECT outer{};
  GetWindowRect(window, &outer);
  if (height == outer.bottom - outer.top) return true;
  states.Find(window)->rows.fitting = true;
  SetWindowPos(window, 0, 0, 0, outer.right - outer.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  State* still = states.Find(window);
  if (still == nullptr) return false;
  still->rows.fitting = false;
  return true;
}

}  // namespace orvanta::detail
