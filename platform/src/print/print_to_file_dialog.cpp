#include "print/print_to_file_dialog.h"

#include <iterator>
#include <map>

#include "kernel/paths.h"
#include "user/dialog_states.h"
#include "win16/commdlg.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

const DialogItem kItems[] = {
    {-1, "STATIC", "&Output File Name:", SS_LEFT, 6, 8, 120, 9},
    {edt1, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP, 6, 19,
     128, 12},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 142, 6, 40, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 142, 24, 40, 14},
};

const DialogResource kTemplate = {
    nullptr,
    0,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    40,
    40,
    188,
    44,
    "Print To File",
    nullptr,
    nullptr,
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
};

// The name typed into each open dialog (one at a time in practice).
DialogStates<std::string>& OpenDialogs() {
  static DialogStates<std::string> dialogs;
  return dialogs;
}

BOOL CALLBACK PrintToFileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OpenDialogs().Start(dialog, lParam);
    SendDlgItemMessage(dialog, edt1, EM_LIMITTEXT, static_cast<WPARAM>(kMaxDosPath), 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (wParam == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  if (wParam != IDOK) return FALSE;
  char text[kMaxDosPath + 1] = "";
  GetDlgItemText(dialog, edt1, text, sizeof text);
  std::string name = text;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (name.empty() || !ParseDosPath(name.c_str())) {
    MessageBeep(0);
    SetFocus(GetDlgItem(dialog, edt1));
    return TRUE;
  }
  if (std::string* typed = OpenDialogs().Of(dialog)) *typed = name;
  EndDialog(dialog, IDOK);
  return TRUE;
}

}  // namespace

std::optional<std::string> AskPrintToFileName() {
  std::string name;
  const int result = DialogBoxIndirectParam(0, &kTemplate, GetActiveWindow(), PrintToFileProc,
                                            reinterpret_cast<LPARAM>(&name));
  OpenDialogs().End(&name);
  if (result != IDOK || name.empty()) return std::nullopt;
  return name;
}

}  // namespace orvanta::detail
