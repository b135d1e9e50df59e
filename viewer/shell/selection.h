// The mouse tools of the image window: the zoom rectangle and the selection
// for copying, both dragged as an inverting rubber band, and the copy of the
// selection (or the whole page) to the clipboard.
#pragma once

#include "viewer/decode/fax_document.h"
#include "viewer/outcome.h"

// Run for WM_LBUTTONDOWN and WM_RBUTTONDOWN with the pressed point in the
// image window's pixels. A press outside the shown page beeps.
void ZoomDrag(FaxDocument& doc, POINT point);
void SelectDrag(FaxDocument& doc, POINT point);

// The marked selection, or the whole page when none is marked, as a
// monochrome bitmap at full page resolution in which a clear bit is a pixel
// the window shows black. Drops the selection and removes its frame. 0 when
// the bitmap cannot be made.
HBITMAP MakeClipboardBitmap(FaxDocument& doc);

// Puts MakeClipboardBitmap's bitmap on the clipboard as CF_BITMAP. Failed
// with no page displayed or after a failure (which showed its message); a
// selection is dropped with its frame either way.
Outcome CopyToClipboard(FaxDocument& doc);

// Draws the marked selection's dotted frame once more on a context with the
// image window's mapping (inverting, so a second drawing removes it). Every
// paint that draws the page anew draws it, clipped to the painted area, so
// the frame is on the screen (and in the snapshot) exactly while the
// selection is marked. Nothing when no selection is marked.
void DrawSelectionFrame(const FaxDocument& doc, HDC dc);
