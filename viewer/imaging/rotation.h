// Rotated views of the page on display: the unrotated page bitmap stays as
// loaded, and up to two turned copies are kept beside it.
#pragma once

#include "viewer/decode/fax_document.h"
#include "viewer/outcome.h"

// Rotation states of the document.
constexpr int16_t kRotationNone = 0;
constexpr int16_t kRotationQuarter = 1;       // 90 degrees clockwise
constexpr int16_t kRotationHalf = 2;          // 180 degrees
constexpr int16_t kRotationThreeQuarter = 3;  // 270 degrees clockwise

// Indices of the views in FaxDocument::rotatedViews.
constexpr int kQuarterView = 0;
constexpr int kHalfView = 1;
constexpr int kThreeQuarterView = 2;

// Makes the displayed page bitmap the one of the document's rotation state,
// building that view when it does not exist. Failed after a failure (which
// showed its message, owned by `owner`); the display is then unchanged.
Outcome SelectRotatedView(HWND owner);

// Each builds its view into its field of the document.
Outcome BuildHalfTurn(HWND owner);
Outcome BuildQuarterTurn(HWND owner);
Outcome BuildThreeQuarterTurn(HWND owner);

// Writes the rows of `source` into `destination` bottom to top, each turned
// end to end, so pixel (x, y) goes to (W - 1 - x, H - 1 - y). Both bitmaps
// are W x H as `sourceInfo` describes.
Outcome MirrorRows(HWND owner, HBITMAP source, const BITMAPINFO* sourceInfo, HBITMAP destination,
                   const BITMAPINFO* destinationInfo);
