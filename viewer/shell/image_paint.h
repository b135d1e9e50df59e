// Painting the image window: the view, the whole page, or the snapshot.
#pragma once

#include "viewer/decode/fax_document.h"
#include "viewer/shell/image_view.h"

// WM_PAINT of the document's image window.
void PaintImage(FaxDocument& doc, ImageWindowState& state, HWND window);
