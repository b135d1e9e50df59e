// The viewer's record of the open fax file and its page on display.
#pragma once

#include <cstdint>

#include "win16/win16.h"

// FileKind codes.
constexpr int16_t kFileKindTiff = 2;
constexpr int16_t kFileKindRawFirst = 7;
constexpr int16_t kFileKindRawLast = 11;

// How the image window shows the page.
enum ViewMode : int16_t {
  OneBitPerPixel = 0,  // one page pixel per screen pixel
  ZoomView = 1,        // a dragged rectangle scaled to the window
  WholePage = 2,       // the whole page, never enlarged
  FitWidth = 3,        // the page width less the margins
};

// A page's bitmap information block: a BITMAPINFOHEADER and two colours.
constexpr DWORD kBitmapInfoBytes = 48;

// Stretch modes used as the enhancement.
constexpr int16_t kEnhanceKeepWhite = 1;  // BLACKONWHITE
constexpr int16_t kEnhanceKeepBlack = 2;  // WHITEONBLACK
constexpr int16_t kEnhanceNormal = 3;     // COLORONCOLOR

// Logical-to-device mapping of the image window for the view mode.
struct ViewMapping {
  int16_t mapMode = MM_TEXT;
  POINT windowExt = {0, 0};
  POINT viewportOrg = {0, 0};
  POINT viewportExt = {0, 0};
};

// The run lengths of every line of the page on display, one RunList after
// the other, in a growable movable global block.
struct RunStore {
  HGLOBAL block = 0;
  uint32_t entryCount = 0;  // 16-bit entries stored
  uint32_t capacity = 0;    // bytes
};

struct FaxDocument {
  // Load fields, in their order in the record.
  char filePath[256] = {};
  HBITMAP displayedBitmap = 0;
  HGLOBAL bitmapInfo = 0;  // 48-byte BITMAPINFO with two colours
  int16_t rotationState = 0;
  RunStore runStore;
  HBITMAP unrotatedBitmap = 0;
  HBITMAP rotatedViews[3] = {0, 0, 0};  // quarter, half, three-quarter turn
  int16_t fileKind = 0;
  int16_t pageCount = 0;
  int16_t currentPage = 0;
  int16_t photometric = 0;
  int16_t highResolution = 0;
  // View fields.
  HWND mainWindow = 0;
  HWND imageWindow = 0;
  RECT pageRect = {0, 0, 0, 0};  // (0, 0, width, height) of the displayed bitmap
  RECT viewRect = {0, 0, 0, 0};  // the part of the page shown; left/top = scroll position
  int16_t viewMode = FitWidth;
  int16_t previousViewMode = FitWidth;  // set by the button bar when it changes the mode
  ViewMapping mapping;
  int16_t inverted = 0;  // the user's Invert
  int16_t enhancement = kEnhanceNormal;
  int16_t leftMargin = 85;  // FitWidth margins in page pixels
  int16_t rightMargin = 85;
  // Selection and rubber band, in page coordinates.
  RECT selectionRect = {0, 0, 0, 0};
  int16_t selectionMarked = 0;
  POINT dragFixedCorner = {0, 0};
  POINT dragMovingCorner = {0, 0};
};

// The picture is shown with black and white exchanged when exactly one of
// the user's Invert and the page's photometric flag is set.
inline bool ShownInverted(const FaxDocument& document) {
  return (document.inverted != 0) != (document.photometric != 0);
}
