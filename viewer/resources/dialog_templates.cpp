// Dialog templates of the viewer. Each window's templates are listed in
// kDialogs below; their controls live beside them here.
#include "viewer/resources/dialog_templates.h"

#include "viewer/formats/ask_dims_dialog.h"
#include "viewer/print/print_dialogs.h"
#include "viewer/shell/button_bar.h"

namespace {

constexpr DWORD kModal = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kTab = WS_TABSTOP;

template <size_t N>
constexpr int Count(const DialogItem (&)[N]) {
  return static_cast<int>(N);
}

const DialogItem kGotoPageItems[] = {
    {-1, "STATIC", "Enter page number to view :", SS_LEFT, 6, 6, 133, 8},
    {IDC_GOTO_PAGE_NUMBER, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | kTab, 6, 17, 40, 12},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 20, 34, 45, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 80, 34, 45, 14},
};

// The margins picture is drawn by the dialog at (150, 100) pixels; the
// controls keep clear of it.
const DialogItem kConfigurationItems[] = {
    {-1, "STATIC", "Margin sizes for Fit Width display mode :", SS_LEFT, 8, 8, 160, 8},
    {-1, "STATIC", "Left Margin :", SS_LEFT, 16, 28, 50, 8},
    {IDC_LEFT_MARGIN, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_GROUP | kTab, 70, 26,
     26, 12},
    {-1, "STATIC", "cm", SS_LEFT, 100, 28, 12, 8},
    {-1, "STATIC", "Right Margin :", SS_LEFT, 16, 48, 50, 8},
    {IDC_RIGHT_MARGIN, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | kTab, 70, 46, 26, 12},
    {-1, "STATIC", "cm", SS_LEFT, 100, 48, 12, 8},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 150, 24, 45, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 150, 44, 45, 14},
};

const DialogItem kAboutItems[] = {
    {-1, "STATIC", "ZELTA", SS_ICON, 8, 8, 18, 12},
    {-1, "STATIC", "Zelta Fax Viewer", SS_LEFT, 32, 6, 90, 8},
    {IDC_ABOUT_VERSION, "STATIC", "ZELTA View Version 3.1", SS_LEFT, 32, 16, 90, 8},
    {-1, "STATIC", "Orvanta, 1993", SS_LEFT, 32, 26, 90, 8},
    {IDC_ABOUT_RULE, "STATIC", "", SS_BLACKRECT, 6, 42, 113, 1},
    {IDC_ABOUT_MEMORY_LABEL, "STATIC", "Conventional Memory:", SS_LEFT, 6, 50, 80, 8},
    {IDC_ABOUT_MEMORY, "STATIC", "", SS_RIGHT, 84, 50, 36, 8},
    {IDC_ABOUT_DISK_LABEL, "STATIC", "Free Disk Space:", SS_LEFT, 6, 62, 80, 8},
    {IDC_ABOUT_DISK, "STATIC", "", SS_RIGHT, 84, 62, 36, 8},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 42, 82, 40, 14},
};

// The button bar: sixteen owner-drawn picture buttons, 16 by 15 units each.
constexpr DialogItem BarItem(int id, const char* text, int x) {
  return {id, "BUTTON", text, BS_OWNERDRAW, x, 1, 16, 15};
}
const DialogItem kButtonBarItems[] = {
    BarItem(IDB_BAR_OPEN, "Op", 2),
    BarItem(IDB_BAR_SAVE_AS, "Sv", 18),
    BarItem(IDB_BAR_PRINT, "Pr", 43),
    BarItem(IDB_BAR_FIT_WIDTH, "W", 71),
    BarItem(IDB_BAR_WHOLE_PAGE, "Fit", 87),
    BarItem(IDB_BAR_ZOOM, "Z", 103),
    BarItem(IDB_BAR_INVERT, "Inv", 129),
    BarItem(IDB_BAR_ROTATE_0, "0\xB0", 156),
    BarItem(IDB_BAR_ROTATE_90, "+90", 172),
    BarItem(IDB_BAR_ROTATE_180, "180", 188),
    BarItem(IDB_BAR_ROTATE_270, "-90", 204),
    BarItem(IDB_BAR_FIRST_PAGE, "1st", 234),
    BarItem(IDB_BAR_PREVIOUS_PAGE, "<<", 250),
    BarItem(IDB_BAR_GOTO_PAGE, "pg", 266),
    BarItem(IDB_BAR_NEXT_PAGE, ">>", 282),
    BarItem(IDB_BAR_LAST_PAGE, "Lst", 298),
};

// The image dimensions of a raw T.4 file. The radio and check buttons are
// not automatic: the dialog procedure sets their marks.
constexpr DWORD kDimsEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | kTab;
const DialogItem kAskDimsItems[] = {
    {IDC_DIMS_WIDTH_LABEL, "STATIC", "Width", SS_LEFT, 3, 11, 19, 10},
    {IDC_DIMS_WIDTH, "EDIT", "", kDimsEdit, 26, 10, 31, 12},
    {IDC_DIMS_HEIGHT_LABEL, "STATIC", "Height", SS_LEFT, 3, 33, 22, 10},
    {IDC_DIMS_HEIGHT, "EDIT", "", kDimsEdit, 26, 32, 31, 12},
    {-1, "STATIC", "Offset", SS_LEFT, 3, 52, 19, 8},
    {IDC_DIMS_OFFSET, "EDIT", "", kDimsEdit, 26, 52, 31, 12},
    {IDC_DIMS_PRESETS, "BUTTON", "Predefined widths", BS_GROUPBOX, 60, 5, 70, 60},
    {IDC_DIMS_1728, "BUTTON", "1728 PELs", BS_RADIOBUTTON | kTab, 70, 20, 55, 10},
    {IDC_DIMS_2048, "BUTTON", "2048 PELs", BS_RADIOBUTTON | kTab, 70, 35, 55, 10},
    {IDC_DIMS_2560, "BUTTON", "2560 PELs", BS_RADIOBUTTON | kTab, 70, 50, 55, 10},
    {IDC_DIMS_REVERSE_BIT, "BUTTON", "Reverse Bit", BS_CHECKBOX | kTab, 12, 72, 53, 12},
    {IDC_DIMS_REVERSE_BYTE, "BUTTON", "Reverse Byte", BS_CHECKBOX | kTab, 76, 72, 53, 12},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | kTab, 11, 91, 55, 15},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 75, 91, 55, 15},
};

// The print dialog: which pages, and how they fit the paper.
const DialogItem kPrintItems[] = {
    {IDC_PRINT_ALL, "BUTTON", "All", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 11, 9, 20, 10},
    {IDC_PRINT_CURRENT, "BUTTON", "Current Page", BS_AUTORADIOBUTTON, 11, 24, 54, 10},
    {IDC_PRINT_PAGES, "BUTTON", "Pages", BS_AUTORADIOBUTTON, 11, 39, 32, 10},
    {IDC_PRINT_FIRST, "EDIT", "", ES_LEFT | WS_BORDER | WS_DISABLED | WS_GROUP | kTab, 46, 38, 19,
     12},
    {-1, "STATIC", "To", SS_LEFT, 69, 40, 10, 8},
    {IDC_PRINT_LAST, "EDIT", "", ES_LEFT | WS_BORDER | WS_DISABLED | kTab, 84, 38, 19, 12},
    {-1, "BUTTON", "", BS_GROUPBOX, 26, 57, 116, 46},
    {IDC_PRINT_QUICK, "BUTTON", "Quick Print", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 31, 64, 49,
     10},
    {IDC_PRINT_PRESERVE, "BUTTON", "Enlarge && preserve scale", BS_AUTORADIOBUTTON, 31, 76, 94, 10},
    {IDC_PRINT_STRETCH, "BUTTON", "Enlarge && stretch to fit page", BS_AUTORADIOBUTTON, 31, 88, 104,
     10},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | kTab, 114, 5, 50, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 114, 22, 50, 14},
};

// The progress of a print job, with its Cancel.
const DialogItem kAbortPrintItems[] = {
    {IDC_PRINT_PROGRESS, "STATIC", "", SS_CENTER, 10, 15, 136, 8},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_GROUP | kTab, 61, 38, 40, 14},
};

const DialogResource kDialogs[] = {
    {"GOTOPAGE", 0, kModal, 40, 40, 145, 53, "Goto Page", nullptr, nullptr, 8, "MS Sans Serif",
     kGotoPageItems, Count(kGotoPageItems)},
    {nullptr, IDD_CONFIGURATION, kModal, 30, 30, 209, 109, "Zelta View Configuration", nullptr,
     nullptr, 8, "MS Sans Serif", kConfigurationItems, Count(kConfigurationItems)},
    // No caption: the dialog frame that DS_MODALFRAME stands for is asked
    // for in so many words.
    {"ABOUTBOX", 0, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_DLGFRAME, 40, 30, 125, 104, nullptr,
     nullptr, nullptr, 8, "System", kAboutItems, Count(kAboutItems)},
    {nullptr, IDD_BUTTON_BAR, WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 358, 18, nullptr, nullptr,
     nullptr, 8, "MS Sans Serif", kButtonBarItems, Count(kButtonBarItems)},
    {"ASKDIMSDLG", 0, DS_MODALFRAME | WS_POPUP | WS_CAPTION, 4, 17, 139, 112, "Image dimensions",
     nullptr, nullptr, 0, nullptr, kAskDimsItems, Count(kAskDimsItems)},
    {"PRINT", 0, kModal, 93, 63, 170, 107, "Print Fax", nullptr, nullptr, 8, "MS Sans Serif",
     kPrintItems, Count(kPrintItems)},
    // Shown as it is made: the job creates it modeless.
    {"ABORTPRINT", 0, kModal | WS_VISIBLE, 74, 65, 160, 57, "Printing...", nullptr, nullptr, 8,
     "MS Sans Serif", kAbortPrintItems, Count(kAbortPrintItems)},
};

}  // namespace

DialogList ViewerDialogs() {
  return DialogList{kDialogs, static_cast<int>(sizeof kDialogs / sizeof kDialogs[0])};
}
