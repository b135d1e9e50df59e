#include "commdlg/file_dialog_template.h"

#include "win16/commdlg.h"
#include "win16/win16.h"

namespace orvanta::detail::commdlg {
namespace {

constexpr DWORD kTab = WS_TABSTOP;
constexpr int kNoId = -1;

// Two columns of a label over a field over a list, the buttons on the
// right; the combo boxes sit at the bottom so their lists drop into free
// room.
const DialogItem kItems[] = {
    {stc3, "STATIC", "File &Name:", SS_LEFT, 6, 6, 76, 9},
    {edt1, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | kTab, 6, 16, 90, 12},
    {lst1, "LISTBOX", "",
     LBS_SORT | LBS_NOTIFY | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | kTab, 6, 32, 90, 68},
    {kNoId, "STATIC", "&Directories:", SS_LEFT, 110, 6, 92, 9},
    {stc1, "STATIC", "", SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9},
    {lst2, "LISTBOX", "", LBS_NOTIFY | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | kTab, 110, 32,
     92, 68},
    {stc2, "STATIC", "List Files of &Type:", SS_LEFT, 6, 104, 90, 9},
    {cmb1, "COMBOBOX", "", CBS_DROPDOWNLIST | kTab, 6, 114, 90, 36},
    {stc4, "STATIC", "Dri&ves:", SS_LEFT, 110, 104, 92, 9},
    {cmb2, "COMBOBOX", "", CBS_DROPDOWNLIST | kTab, 110, 114, 92, 68},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 208, 6, 50, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_GROUP | kTab, 208, 24, 50, 14},
    {pshHelp, "BUTTON", "&Help", BS_PUSHBUTTON | WS_GROUP | kTab, 208, 46, 50, 14},
    {chx1, "BUTTON", "&Read Only", BS_AUTOCHECKBOX | WS_GROUP | kTab, 208, 68, 50, 12},
};

const DialogResource kTemplate = {
    nullptr,
    0,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    36,
    24,
    264,
    134,
    "Open",
    nullptr,
    nullptr,
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
};

}  // namespace

const DialogResource& FileDialogTemplate() { return kTemplate; }

}  // namespace orvanta::detail::commdlg
