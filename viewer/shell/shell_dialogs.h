// The go-to-page, configuration and about dialogs of the main window.
#pragma once

#include "win16/win16.h"

// GOTOPAGE: lParam points to an int16_t page number, the current page on
// entry and the chosen page after OK. Ends with 1 (OK) or 0 (Cancel).
BOOL CALLBACK GOTOPAGEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog 9101: the FitWidth margins, stored in ZELTA_VW.INI. Ends with 1 when
// new margins were stored, 0 for Cancel.
BOOL CALLBACK CONFIGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// ABOUTBOX: product, free memory and free disk space. Ends with 1.
BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Gives a dialog's field the focus with its text selected, for the user to
// type it again.
inline void SelectField(HWND dialog, int id) {
  SetFocus(GetDlgItem(dialog, id));
  SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELONG(0, 10));
}

// The margins settings: tenths of a centimetre, 0 to 99, default 10.
constexpr char kSettingsFile[] = "ZELTA_VW.INI";
constexpr char kSettingsSection[] = "Configuration";
constexpr char kLeftMarginKey[] = "LeftMargin";
constexpr char kRightMarginKey[] = "RightMargin";
constexpr int kDefaultMarginTenths = 10;
// A setting in tenths of a centimetre as page pixels (times 8.5, truncated).
int16_t MarginPixels(UINT tenths);
