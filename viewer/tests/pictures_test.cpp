// Every picture of the viewer can be had from its resources at its size:
// a row of the wrong length or a colour missing from a legend would leave
// a button, the margins picture, a cursor or the icon blank.
#include "viewer/resources/pictures.h"

#include <gtest/gtest.h>

#include "viewer/viewer_messages.h"
#include "win16/win16.h"

namespace {

TEST(ViewerPicturesTest, EveryPictureLoadsAtItsSize) {
  const HINSTANCE instance = RegisterViewerModule();
  const ViewerPictures& pictures = GetViewerPictures();
  // Sixteen buttons, up and down, Invert also latched; the margins picture.
  ASSERT_EQ(pictures.bitmapCount, 2 * 16 + 1 + 1);
  for (int i = 0; i < pictures.bitmapCount; ++i) {
    const WORD id = pictures.bitmaps[i].id;
    SCOPED_TRACE(id);
    const HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(id));
    ASSERT_NE(bitmap, 0);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    const bool margins = id == IDB_MARGINS;
    EXPECT_EQ(info.bmWidth, margins ? 45 : kButtonPictureWidth);
    EXPECT_EQ(info.bmHeight, margins ? 60 : kButtonPictureHeight);
    EXPECT_GT(info.bmBitsPixel, 1) << "a 16-colour picture";
    DeleteObject(bitmap);
  }
  EXPECT_NE(LoadCursor(instance, "ZOOM"), 0);
  EXPECT_NE(LoadCursor(instance, "Select"), 0);
  EXPECT_NE(LoadIcon(instance, "ZELTA"), 0);
}

}  // namespace
