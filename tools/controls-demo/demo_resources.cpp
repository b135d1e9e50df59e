#include "demo_resources.h"

#include "demo_ids.h"

namespace controls_demo {
namespace {

const MenuItemTemplate kFileItems[] = {
    {"&Open dialog...\tCtrl+D", IDM_OPEN_DIALOG, 0, nullptr, 0},
    {"&Message box...", IDM_MESSAGE_BOX, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", IDM_EXIT, 0, nullptr, 0},
};
const MenuItemTemplate kHelpItems[] = {
    {"&About...", IDM_ABOUT, 0, nullptr, 0},
};
const MenuItemTemplate kBar[] = {
    {"&File", 0, MF_POPUP, kFileItems, 4},
    {"&Help", 0, MF_POPUP, kHelpItems, 1},
};
const MenuResource kMenus[] = {{"DEMOMENU", kBar, 2, 0}};

const AcceleratorEntry kKeys[] = {{FVIRTKEY | FCONTROL, 'D', IDM_OPEN_DIALOG}};
const AcceleratorResource kAccelerators[] = {{"DEMOKEYS", kKeys, 1, 0}};

constexpr DWORD kTab = WS_TABSTOP;
const DialogItem kItems[] = {
    {IDC_TITLE, "STATIC", "Every control of the layer", SS_CENTER, 8, 4, 244, 8},
    {IDC_NAME_LABEL, "STATIC", "&Name:", SS_LEFT, 8, 18, 28, 8},
    {IDC_NAME, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | kTab, 38, 16, 90, 12},
    {IDC_OPTIONS, "BUTTON", "Options", BS_GROUPBOX, 8, 32, 120, 60},
    {IDC_FINE, "BUTTON", "&Fine resolution", BS_AUTOCHECKBOX | kTab, 16, 44, 100, 10},
    {IDC_PORTRAIT, "BUTTON", "&Portrait", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 16, 56, 100, 10},
    {IDC_LANDSCAPE, "BUTTON", "&Landscape", BS_AUTORADIOBUTTON, 16, 66, 100, 10},
    {IDC_AUTOMATIC, "BUTTON", "&Automatic", BS_AUTORADIOBUTTON, 16, 76, 100, 10},
    {IDC_CITY, "LISTBOX", "",
     LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER | WS_GROUP | kTab, 136, 16,
     116, 40},
    {IDC_LEVEL, "SCROLLBAR", "", SBS_HORZ | kTab, 136, 60, 90, 10},
    {IDC_LEVEL_VALUE, "STATIC", "0", SS_RIGHT, 230, 61, 22, 8},
    // The drop-down list takes the rest of the column when open.
    {IDC_QUALITY, "COMBOBOX", "", CBS_DROPDOWN | kTab, 136, 76, 116, 62},
    {IDC_PICTURE, "BUTTON", "Picture", BS_OWNERDRAW | kTab, 8, 98, 40, 40},
    {IDC_ECHO_FRAME, "STATIC", "", SS_BLACKFRAME, 56, 98, 72, 40},
    {IDC_ECHO, "STATIC", "Nothing chosen yet.", SS_LEFT, 60, 102, 64, 32},
    {IDC_RULE, "STATIC", "", SS_BLACKRECT, 8, 144, 244, 1},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 90, 150, 50, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 146, 150, 50, 14},
    {IDC_RESET, "BUTTON", "&Reset", BS_PUSHBUTTON | kTab, 202, 150, 50, 14},
};
const DialogResource kDialogs[] = {{
    "ALLCONTROLS",
    0,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    40,
    30,
    260,
    170,
    "All Controls",
    nullptr,
    nullptr,
    8,
    "MS Sans Serif",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
}};

// A page leaving a fax machine.
const char* const kPictureRows[] = {
    "................", "...wwwwwwwwww...", "...wkkkkkkkkw...", "...wwwwwwwwww...",
    "...wkkkkkkw.w...", "...wwwwwwwwww...", "..gggggggggggg..", ".gGGGGGGGGGGGGg.",
    ".gGrGGGGGkkkkGg.", ".gGGGGGGGkkkkGg.", ".gGGGGGGGGGGGGg.", ".gkkkkkkkkkkkkg.",
    ".gGGGGGGGGGGGGg.", ".gggggggggggggg.", "................", "................",
};
const PixelLegend kPictureLegend[] = {
    {'.', 192, 192, 192}, {'w', 255, 255, 255}, {'k', 0, 0, 0},
    {'g', 128, 128, 128}, {'G', 160, 160, 160}, {'r', 255, 0, 0},
};
const BitmapResource kBitmaps[] = {
    {"PICTURE", 0, kPictureRows, 16, 16, kPictureLegend, 6, nullptr, 0}};

const ModuleResources kResources = [] {
  ModuleResources r;
  r.bitmaps = kBitmaps;
  r.bitmapCount = 1;
  r.dialogs = kDialogs;
  r.dialogCount = 1;
  r.menus = kMenus;
  r.menuCount = 1;
  r.accelerators = kAccelerators;
  r.acceleratorCount = 1;
  return r;
}();

}  // namespace

const ModuleResources& DemoResources() { return kResources; }

}  // namespace controls_demo
