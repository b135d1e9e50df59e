// The clipboard: opening, ownership and the handles it owns.
#include <cstring>

#include "window_test_support.h"

using namespace window_test;

namespace {

class UserClipboard : public WindowTest {};

HGLOBAL TextBlock(const char* text) {
  const HGLOBAL block = GlobalAlloc(0x0002 /* GMEM_MOVEABLE */, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(GlobalLock(block)), text);
  GlobalUnlock(block);
  return block;
}

TEST_F(UserClipboard, OwnerIsToldWhenAnotherEmptiesIt) {
  const HWND viewer = Popup(0, 0, 10, 10);
  const HWND other = Popup(0, 0, 10, 10);
  ASSERT_TRUE(OpenClipboard(viewer));
  EXPECT_FALSE(OpenClipboard(other));  // open already
  EXPECT_EQ(GetOpenClipboardWindow(), viewer);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), viewer);
  SetClipboardData(CF_TEXT, TextBlock("page 1"));
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());  // not open

  Log().clear();
  ASSERT_TRUE(OpenClipboard(other));
  EXPECT_TRUE(EmptyClipboard());
  const auto told = Filtered({WM_DESTROYCLIPBOARD});
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, viewer);
  EXPECT_EQ(GetClipboardOwner(), other);
  CloseClipboard();
  DestroyWindow(other);
  EXPECT_EQ(GetClipboardOwner(), 0);
}

TEST_F(UserClipboard, TakesOwnershipOfTextAndBitmaps) {
  const HWND w = Popup(0, 0, 10, 10);
  int changes = 0;
  orvanta::testing::SetClipboardChangeHook([&] { ++changes; });
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  const int objects = orvanta::testing::LiveGdiObjects();
  ASSERT_TRUE(OpenClipboard(w));
  EmptyClipboard();
  const HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
  EXPECT_NE(SetClipboardData(CF_TEXT, TextBlock("old")), 0);
  EXPECT_NE(SetClipboardData(CF_TEXT, TextBlock("fax")), 0);  // replaces and frees the old one
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks + 1);
  CloseClipboard();
  EXPECT_EQ(changes, 1);

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // not open
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(EnumClipboardFormats(0), CF_BITMAP);
  EXPECT_EQ(EnumClipboardFormats(CF_BITMAP), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0);
  const HGLOBAL text = GetClipboardData(CF_TEXT);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "fax");
  GlobalUnlock(text);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  orvanta::testing::SetClipboardChangeHook(nullptr);
}

}  // namespace
