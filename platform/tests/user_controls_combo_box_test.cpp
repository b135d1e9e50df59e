// The drop-down combo box's window also covers the place of its list; while
// the list is up (not dropped) that place belongs to the controls under it.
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

}  // namespace
