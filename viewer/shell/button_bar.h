// The button bar: a container window (class TOOLBAR_ZT) holding a child
// dialog of sixteen owner-drawn picture buttons that post menu commands to
// the main window. The main window keeps the bar in step with the document
// through three notices.
#pragma once

#include "win16/win16.h"

// The bar's dialog template.
constexpr WORD IDD_BUTTON_BAR = 101;

// Notices the main window sends to the bar's dialog as WM_COMMAND (wParam
// the notice, the value in the low word of lParam).
constexpr WORD BAR_NOTICE_VIEW_MODE = 9001;  // ViewMode 0 to 3
constexpr WORD BAR_NOTICE_ROTATION = 9002;   // rotation state 0 to 3
constexpr WORD BAR_NOTICE_INVERTED = 9003;   // inverted flag 0 or 1

// Button ids of the bar.
constexpr int IDB_BAR_OPEN = 1000;
constexpr int IDB_BAR_PRINT = 1001;
constexpr int IDB_BAR_WHOLE_PAGE = 1002;
constexpr int IDB_BAR_FIT_WIDTH = 1003;
constexpr int IDB_BAR_FIRST_PAGE = 1004;
constexpr int IDB_BAR_LAST_PAGE = 1005;
constexpr int IDB_BAR_PREVIOUS_PAGE = 1006;
constexpr int IDB_BAR_NEXT_PAGE = 1007;
constexpr int IDB_BAR_SAVE_AS = 1008;
constexpr int IDB_BAR_ZOOM = 1009;
constexpr int IDB_BAR_INVERT = 1010;
constexpr int IDB_BAR_ROTATE_0 = 1011;
constexpr int IDB_BAR_ROTATE_180 = 1012;
constexpr int IDB_BAR_ROTATE_90 = 1013;
constexpr int IDB_BAR_ROTATE_270 = 1014;
constexpr int IDB_BAR_GOTO_PAGE = 1015;

// The bar's state, one per program.
struct ButtonBarState {
  HWND window = 0;              // the container, a child of the main window
  FARPROC procedure = nullptr;  // the dialog procedure's instance, made with the container
  HWND dialog = 0;              // the child dialog, while it exists
  int latchedViewButton = IDB_BAR_FIT_WIDTH;
  int latchedRotationButton = IDB_BAR_ROTATE_0;
  bool invertButtonDown = false;
  HPEN highlightPen = 0;  // the white line along the top edge
};

// Container window procedure of class TOOLBAR_ZT.
LRESULT CALLBACK TOOLBARWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Procedure of the bar's dialog (template 101).
BOOL CALLBACK TOOLBARDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Sends a notice to the bar's dialog; does nothing while there is no bar.
void SendBarNotice(WORD notice, WORD value);
