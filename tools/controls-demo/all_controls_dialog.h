// The "ALLCONTROLS" dialog: every standard control, echoing what the user
// does, and handing its values to its owner on OK.
#pragma once
#include <string>

#include "win16/win16.h"

namespace controls_demo {

struct DialogValues {
  std::string name;
  std::string city;     // the list item's text before its tab
  std::string quality;  // the combo box's text
  bool fine = false;
  std::string orientation;
  int level = 0;
};

BOOL CALLBACK AllControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace controls_demo
