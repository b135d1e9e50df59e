// Scroll bar and resize handling of the image window.
#pragma once

#include "viewer/decode/fax_document.h"
#include "viewer/shell/image_view.h"

// WM_HSCROLL (vertical false) or WM_VSCROLL: moves the view by the code's step.
void ScrollImage(FaxDocument& doc, ImageWindowState& state, bool vertical, UINT code,
                 int thumbPosition);
// WM_SIZE: keeps the scale (or refits the width) for the new client size.
void ResizeImage(FaxDocument& doc, ImageWindowState& state);
