// A menu opened by the user: the bar's selection and its open popup,
// followed with the mouse and the keyboard until an item is chosen or the
// menu is left.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

// Places on the menu bar besides its items (0, 1, ...): the system menu
// box, and none.
constexpr int kSystemMenuItem = -1;
constexpr int kNoBarItem = -2;

// Where the session starts: a bar item (or the system menu), whether its
// popup opens at once, and whether the mouse button is down.
struct MenuStart {
  int item = 0;
  bool open = false;
  bool mouse = false;
};

// Runs the menu of a top-level window; a chosen command is posted
// (WM_COMMAND, or WM_SYSCOMMAND for the system menu).
void TrackWindowMenu(HWND window, MenuStart start);

// The bar item whose access key is `key` (the system menu on a space), or
// kNoBarItem.
int BarItemForKey(HWND window, char key);

// For the Alt key alone: a press, any other key, a release.
void NoteSystemKey(HWND window, UINT message, WPARAM key);

}  // namespace orvanta::detail
