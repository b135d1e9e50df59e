// A window's menu bar: where its items sit and how they look.
#pragma once

#include <vector>

#include "win16/user.h"

namespace orvanta::detail {

// The bar's rectangle and each top item's cell, window coordinates; empty
// when the window shows no bar.
RECT MenuBarRect(HWND window);
std::vector<RECT> MenuBarItemRects(HWND window);

// The top item under a screen point, -1 when none.
int MenuBarItemAt(HWND window, POINT screen);

// Draws the bar on a DC whose origin is the window's top left; the item at
// `highlighted` (-1: none) shows selected.
void PaintMenuBar(HWND window, HDC windowDC, int highlighted);

}  // namespace orvanta::detail
