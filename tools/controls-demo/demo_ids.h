// Command and control ids of the controls demo.
#pragma once

namespace controls_demo {

// Menu commands.
constexpr int IDM_OPEN_DIALOG = 100;
constexpr int IDM_MESSAGE_BOX = 101;
constexpr int IDM_EXIT = 102;
constexpr int IDM_ABOUT = 110;

// Controls of the "ALLCONTROLS" dialog (IDOK and IDCANCEL are its OK and
// Cancel buttons).
constexpr int IDC_TITLE = 100;
constexpr int IDC_NAME_LABEL = 101;
constexpr int IDC_NAME = 102;
constexpr int IDC_OPTIONS = 103;
constexpr int IDC_FINE = 104;
constexpr int IDC_PORTRAIT = 105;
constexpr int IDC_LANDSCAPE = 106;
constexpr int IDC_AUTOMATIC = 107;
constexpr int IDC_CITY = 108;
constexpr int IDC_QUALITY = 109;
constexpr int IDC_LEVEL = 110;
constexpr int IDC_LEVEL_VALUE = 111;
constexpr int IDC_PICTURE = 112;
constexpr int IDC_ECHO_FRAME = 113;
constexpr int IDC_ECHO = 114;
constexpr int IDC_RULE = 115;
constexpr int IDC_RESET = 116;

// The dialog hands its values to its owner with this message (lParam: a
// DialogValues pointer) just before it ends with IDOK.
constexpr unsigned WM_DEMO_VALUES = 0x0400 + 1;

}  // namespace controls_demo
