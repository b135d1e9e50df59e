// The drop-down combo box's window is its field while its list is up (not
// dropped): the place of the list belongs to the controls under it.
#include "user_controls_support.h"

namespace {

using controls_test::ControlTest;

class ComboBoxPlaceTest : public ControlTest {};

TEST_F(ComboBoxPlaceTest, PlaceOfTheClosedListLetsClicksThrough) {
  // A dialog template's combo box is as tall as its field and its list.
  const HWND combo =
      Make("COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 100, 10, 10, 150, 120);
  const HWND button = Make("BUTTON", "Below", BS_PUSHBUTTON, 101, 20, 60, 80, 20);
  // The scroll bar style is the list's: the box itself has no bar.
  EXPECT_EQ(GetWindowLong(combo, GWL_STYLE) & WS_VSCROLL, 0);

  Click(parent_, 40, 70);
  bool clicked = false;
  for (const auto& n : Commands()) clicked = clicked || (n.id == 101 && n.code == BN_CLICKED);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(GetFocus(), button);

  Click(parent_, 20, 15);  // the field itself
  EXPECT_TRUE(IsChild(combo, GetFocus()));
}

TEST_F(ComboBoxPlaceTest, RefillingAClosedBoxLeavesTheControlsUnderItsListAlone) {
  const HWND combo = Make("COMBOBOX", "", CBS_DROPDOWN | WS_VSCROLL, 100, 10, 10, 150, 120);
  const HWND button = Make("BUTTON", "", BS_PUSHBUTTON, 101, 20, 60, 80, 20);
  UpdateWindow(parent_);
  Drain();
  POINT inside{40, 70};
  ClientToScreen(parent_, &inside);
  const auto pixel = [&] {
    const HDC screen = GetDC(0);
    const COLORREF c = GetPixel(screen, inside.x, inside.y);
    ReleaseDC(0, screen);
    return c;
  };
  ASSERT_EQ(pixel(), GetSysColor(COLOR_BTNFACE));
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Jones"));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  UpdateWindow(parent_);
  Drain();
  EXPECT_EQ(pixel(), GetSysColor(COLOR_BTNFACE));

  // Down, the list covers them; up again, they show once more.
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  UpdateWindow(parent_);
  Drain();
  EXPECT_NE(pixel(), GetSysColor(COLOR_BTNFACE));
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  UpdateWindow(parent_);
  Drain();
  EXPECT_EQ(pixel(), GetSysColor(COLOR_BTNFACE));
  EXPECT_TRUE(IsWindow(button));
}

}  // namespace
