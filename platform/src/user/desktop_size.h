// The size of the screen, which a presenter's resized window changes.
#pragma once

namespace orvanta::detail {

// Whether a desktop may have this size: 640 x 480 up to 8192 x 8192.
bool IsDesktopSize(int width, int height);

// What GetSystemMetrics gives for the screen.
void SetScreenSize(int width, int height);

// Gives the desktop a new size: its pixels, the metrics, the desktop
// window, and every maximised window with it; everything is repainted.
// False (nothing changed) when the size is out of range or the pixels
// cannot be had.
bool ResizeDesktop(int width, int height);

}  // namespace orvanta::detail
