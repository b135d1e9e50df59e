// Scroll bars: the two a window may have in its non-client area and the
// "SCROLLBAR" control. The non-client painting and mouse code call in here.
#pragma once

#include "win16/controls.h"
#include "win16/user.h"

namespace orvanta::detail {

struct ScrollBarInfo {
  int min = 0;
  int max = 100;
  int pos = 0;
  UINT disabledArrows = ESB_ENABLE_BOTH;
};

// The state of SB_HORZ/SB_VERT of any window or SB_CTL of a control, made
// with the defaults on first use (0..100 for a window's bar, empty for a
// control).
ScrollBarInfo& ScrollBarOf(HWND window, int bar);
void ForgetScrollBars(HWND window);

// A window's bar (SB_HORZ/SB_VERT) that stays shown, greyed and without a
// thumb while its range is empty (LBS_DISABLENOSCROLL), where SetScrollRange
// would hide it.
void SetScrollRangeKeptShown(HWND window, int bar, int minPos, int maxPos);

// A window's bar in window coordinates (the origin at the window's top
// left corner); empty when the window does not show it.
RECT WindowScrollBarRect(HWND window, int bar);

// Paints the window's visible bars on a DC of the whole window (GetWindowDC).
void PaintWindowScrollBars(HWND window, HDC windowDc);

void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollBarInfo& info);

// The part of a bar `point` hits (all in the same coordinates): SB_LINEUP,
// SB_PAGEUP, SB_THUMBTRACK for the thumb, SB_PAGEDOWN, SB_LINEDOWN; -1 off it.
int ScrollBarHitTest(const RECT& rect, bool vertical, const ScrollBarInfo& info, POINT point);

// A left press at `screen` on a bar (SB_HORZ/SB_VERT from HTHSCROLL/HTVSCROLL
// of WM_NCLBUTTONDOWN, or SB_CTL): sends WM_HSCROLL/WM_VSCROLL and follows
// the mouse with the capture until the button goes up.
void TrackScrollBar(HWND window, int bar, POINT screen);

}  // namespace orvanta::detail
