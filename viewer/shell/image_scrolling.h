// Scroll bar and resize handling of the image window.
#pragma once

#include "win16/win16.h"

// WM_HSCROLL (vertical false) or WM_VSCROLL: moves the view by the code's step.
void ScrollImage(bool vertical, UINT code, int thumbPosition);
// WM_SIZE: keeps the scale (or refits the width) for the new client size.
void ResizeImage();
