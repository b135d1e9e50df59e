// Minimised windows as Windows 3.1 showed them: the class icon in a cell
// of the icon rows along the bottom of the parent, the title in a small box
// under it, the children not shown.
#pragma once

#include "gdi/regions.h"
#include "user/window.h"

namespace orvanta::detail {

// Where a window goes when it is minimised: the first cell of the icon
// rows that no other minimised window of its parent holds, spaced by the
// icon spacing from the bottom left corner of the parent's client area.
// The rectangle holds the icon's cell and the title's box beneath it.
RECT MinimizedRect(const Window& window);

// The same cell laid out again for the window's present title.
RECT RelaidMinimizedRect(const Window& window);

// The icon's cell in a minimised window's rectangle: its client area.
RECT IconCellOf(const RECT& windowRect);

// True for a window inside a minimised one, which shows nothing.
bool HiddenInIcon(const Window& window);

// The frame of a minimised window: the title's box (in the caption's
// colours when active, on the desktop's colour otherwise) on a DC of the
// whole window.
void PaintIconTitle(HDC dc, const Window& window, bool active);

// The client area of a minimised window: the desktop's colour
// (WM_ICONERASEBKGND) and the class icon, or the application icon for a
// class without one; only within `region`, in client coordinates.
void PaintIconCell(HWND handle, const Region& region);

}  // namespace orvanta::detail
