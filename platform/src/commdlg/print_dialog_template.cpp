#include "commdlg/print_dialog_template.h"

#include "win16/commdlg.h"
#include "win16/win16.h"

namespace orvanta::detail::commdlg {
namespace {

constexpr DWORD kTab = WS_TABSTOP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// The printer on top, orientation and paper below it, the buttons on the
// right.
const DialogItem kItems[] = {
    {grp1, "BUTTON", "Printer", BS_GROUPBOX, 6, 3, 200, 70},
    {rad3, "BUTTON", "&Default Printer", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 12, 14, 150, 10},
    {stc1, "STATIC", "", SS_LEFT | SS_NOPREFIX, 24, 25, 178, 9},
    {rad4, "BUTTON", "Specific &Printer:", BS_AUTORADIOBUTTON, 12, 38, 150, 10},
    {cmb1, "COMBOBOX", "", kList, 24, 51, 176, 80},
    {grp2, "BUTTON", "Orientation", BS_GROUPBOX, 6, 77, 70, 50},
    {rad1, "BUTTON", "Po&rtrait", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 14, 92, 56, 10},
    {rad2, "BUTTON", "&Landscape", BS_AUTORADIOBUTTON, 14, 108, 56, 10},
    {grp3, "BUTTON", "Paper", BS_GROUPBOX, 82, 77, 124, 50},
    {stc2, "STATIC", "Si&ze:", SS_LEFT, 88, 92, 28, 9},
    {cmb2, "COMBOBOX", "", kList, 118, 90, 84, 60},
    {stc3, "STATIC", "&Source:", SS_LEFT, 88, 108, 28, 9},
    {cmb3, "COMBOBOX", "", kList, 118, 106, 84, 40},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 212, 6, 50, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_GROUP | kTab, 212, 24, 50, 14},
    {psh1, "BUTTON", "&Options...", BS_PUSHBUTTON | WS_GROUP | kTab, 212, 46, 50, 14},
    {pshHelp, "BUTTON", "&Help", BS_PUSHBUTTON | WS_GROUP | kTab, 212, 64, 50, 14},
};

const DialogResource kTemplate = {
    nullptr,
    0,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    30,
    22,
    268,
    133,
    "Print Setup",
    nullptr,
    nullptr,
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
};

}  // namespace

const DialogResource& PrintSetupTemplate() { return kTemplate; }

}  // namespace orvanta::detail::commdlg
