// The viewer's pictures: the button bar's bitmaps, the margins picture of
// the configuration dialog, the icon ZELTA and the cursors ZOOM and SELECT.
#pragma once

#include "win16/resources.h"

// Bitmaps of the button bar, 26 x 24 pixels. "Up" is the button not
// pressed, "Down" pressed (or latched).
constexpr WORD IDB_OPEN_UP = 102;
constexpr WORD IDB_OPEN_DOWN = 104;
constexpr WORD IDB_SAVE_UP = 105;
constexpr WORD IDB_SAVE_DOWN = 106;
constexpr WORD IDB_PRINT_DOWN = 107;
constexpr WORD IDB_PRINT_UP = 108;
constexpr WORD IDB_FIT_WIDTH_UP = 109;
constexpr WORD IDB_FIT_WIDTH_DOWN = 110;
constexpr WORD IDB_WHOLE_PAGE_UP = 111;
constexpr WORD IDB_WHOLE_PAGE_DOWN = 112;
constexpr WORD IDB_ZOOM_UP = 113;
constexpr WORD IDB_ZOOM_DOWN = 114;
constexpr WORD IDB_INVERT_LATCHED = 115;  // stays down while the page is inverted
constexpr WORD IDB_INVERT_DOWN = 116;
constexpr WORD IDB_INVERT_UP = 138;
constexpr WORD IDB_ROTATE_0_UP = 117;
constexpr WORD IDB_ROTATE_90_UP = 118;
constexpr WORD IDB_ROTATE_180_UP = 119;
constexpr WORD IDB_ROTATE_270_UP = 120;
constexpr WORD IDB_ROTATE_0_DOWN = 126;
constexpr WORD IDB_ROTATE_90_DOWN = 127;
constexpr WORD IDB_ROTATE_180_DOWN = 128;
constexpr WORD IDB_ROTATE_270_DOWN = 129;
constexpr WORD IDB_PREVIOUS_PAGE_UP = 121;
constexpr WORD IDB_NEXT_PAGE_UP = 122;
constexpr WORD IDB_GOTO_PAGE_UP = 123;
constexpr WORD IDB_LAST_PAGE_UP = 124;
constexpr WORD IDB_FIRST_PAGE_UP = 125;
constexpr WORD IDB_PREVIOUS_PAGE_DOWN = 130;
constexpr WORD IDB_NEXT_PAGE_DOWN = 131;
constexpr WORD IDB_GOTO_PAGE_DOWN = 132;
constexpr WORD IDB_LAST_PAGE_DOWN = 133;
constexpr WORD IDB_FIRST_PAGE_DOWN = 134;

constexpr int kButtonPictureWidth = 26;
constexpr int kButtonPictureHeight = 24;

// The margins picture of the configuration dialog, 45 x 60 pixels.
constexpr WORD IDB_MARGINS = 9102;

// The bar's pictures as bitmap resources.
struct BitmapList {
  const BitmapResource* bitmaps;
  int count;
};
BitmapList ButtonPictures();

// Every bitmap, cursor and icon of the viewer, for its module resources.
struct ViewerPictures {
  const BitmapResource* bitmaps;
  int bitmapCount;
  const CursorResource* cursors;
  int cursorCount;
  const IconResource* icons;
  int iconCount;
};
const ViewerPictures& GetViewerPictures();
