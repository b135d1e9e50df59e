// Golden pictures of the controls as they draw on the desktop. After a
// deliberate change to their look, run once with
// ORVANTA_REGENERATE_GOLDEN=1, look at the pictures in tests/golden/ and
// commit them.
#include <string>

#include "golden_picture.h"
#include "user_controls_support.h"

namespace {

class ControlsGoldenTest : public controls_test::ControlTest {
 protected:
  void ExpectMatchesGolden(HWND window, const std::string& name) {
    golden_picture::ExpectBitmapMatches(golden_picture::ClientBitmap(window), name);
  }
};

TEST_F(ControlsGoldenTest, ButtonsEditsAndLists) {
  SetWindowPos(parent_, 0, 0, 0, 260, 160, SWP_NOZORDER | SWP_NOACTIVATE);
  Make("BUTTON", "OK", BS_DEFPUSHBUTTON, 1, 8, 8, 64, 24);
  Make("BUTTON", "Cancel", BS_PUSHBUTTON, 2, 8, 38, 64, 24);
  const HWND check = Make("BUTTON", "Check", BS_AUTOCHECKBOX, 3, 84, 8, 80, 20);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  const HWND radio = Make("BUTTON", "Radio", BS_RADIOBUTTON, 4, 84, 30, 80, 20);
  SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
  Make("BUTTON", "Group", BS_GROUPBOX, 5, 170, 4, 80, 50);
  Make("STATIC", "Name:", SS_LEFT, 6, 8, 72, 50, 16);
  const HWND edit = Make("EDIT", "fax.tif", WS_BORDER | ES_AUTOHSCROLL, 7, 60, 70, 100, 22);
  SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 3)));
  const HWND list = Make("LISTBOX", "", WS_BORDER | LBS_USETABSTOPS, 8, 8, 98, 150, 50);
  for (const char* s : {"one\t1", "two\t2", "three\t3"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessage(list, LB_SETCURSEL, 1, 0);
  const HWND bar = Make("SCROLLBAR", "", SBS_VERT, 9, 170, 60, 17, 90);
  SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
  SetScrollPos(bar, SB_CTL, 3, FALSE);
  UpdateWindow(parent_);
  Drain();
  ExpectMatchesGolden(parent_, "controls_dialog");
}

}  // namespace
