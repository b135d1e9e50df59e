// The library's dialog templates, in dialog units.
#include "library_resources.h"

#include "dialog_ids.h"

namespace teldir {
namespace {

constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDestinationCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kTimeField = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD kTimeArrows = SBS_VERT | WS_GROUP;

template <int N>
constexpr int CountOf(const DialogItem (&)[N]) {
  return N;
}

const DialogItem kMailerItems[] = {
    {-1, "STATIC", "Numbers :", SS_LEFT, 10, 16, 35, 10},
    {-1, "STATIC", "Names (optional) :", SS_LEFT, 9, 29, 60, 11},
    {IDC_NUMBERS, "COMBOBOX", "", kDestinationCombo, 72, 13, 108, 55},
    {IDC_NAMES, "COMBOBOX", "", kDestinationCombo, 72, 28, 108, 57},
    {IDC_SELECT_ALL, "BUTTON", "&Select All", kButton, 23, 71, 53, 10},
    {IDC_DESELECT_ALL, "BUTTON", "&Deselect All", kButton, 111, 71, 53, 10},
    {IDC_BOOK_LIST, "LISTBOX", "",
     LBS_NOTIFY | LBS_SORT | LBS_USETABSTOPS | LBS_EXTENDEDSEL | WS_BORDER | WS_VSCROLL |
         WS_TABSTOP,
     9, 83, 170, 56},
    {IDC_OPEN_BOOK, "BUTTON", "&Open Phone Book...", kButton, 9, 143, 80, 12},
    {IDC_EDIT_BOOK, "BUTTON", "&Edit Phone Book", kButton, 99, 143, 80, 12},
    {-1, "BUTTON", "Phone Book", BS_GROUPBOX, 4, 47, 179, 110},
    {IDC_BOOK_STATUS, "STATIC", "Your Telephone Book", SS_CENTER, 8, 59, 170, 8},
    {IDC_FAX_NOW, "BUTTON", "&Fax it Now", kDefaultButton, 6, 163, 53, 18},
    {IDC_FAX_AT_TIME, "BUTTON", "Fax at &Time...", kButton, 67, 163, 53, 18},
    {IDC_ABORT, "BUTTON", "&Abort", kButton, 128, 163, 53, 18},
    {-1, "BUTTON", "Destination List", BS_GROUPBOX, 3, 3, 180, 40},
};

const DialogItem kEditItems[] = {
    {IDC_BOOK_LIST, "LISTBOX", "",
     LBS_NOTIFY | LBS_SORT | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 5, 15, 171, 80},
    {-1, "STATIC", "Name :", SS_LEFT, 10, 118, 24, 8},
    {-1, "STATIC", "Number :", SS_LEFT, 9, 134, 31, 8},
    {IDC_ENTRY_NAME, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 42, 116, 130,
     12},
    {IDC_ENTRY_NUMBER, "EDIT", "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 42, 132, 130,
     12},
    // No default button: Enter acts on whatever has the focus.
    {IDC_ADD_ENTRY, "BUTTON", "&Add Entry", kButton, 10, 152, 50, 14},
    {IDC_MODIFY_ENTRY, "BUTTON", "&Modify Entry", kButton, 66, 152, 50, 14},
    {IDC_DELETE_ENTRY, "BUTTON", "&Delete Entry", kButton, 122, 152, 50, 14},
    {IDC_FINISHED_EDITING, "BUTTON", "&Finished Editing ", kButton, 56, 173, 77, 18},
    {-1, "BUTTON", "Edition Boxes", BS_GROUPBOX, 5, 101, 171, 69},
    {IDC_BOOK_STATUS, "STATIC", "Edit Your Telephone Book", SS_LEFT, 42, 4, 94, 8},
};

const DialogItem kTimeItems[] = {
    {-1, "STATIC", "Select the date && time to send the fax :", SS_LEFT, 6, 10, 133, 12},
    {-1, "STATIC", "DATE :", SS_LEFT, 7, 38, 23, 12},
    {-1, "STATIC", "TIME :", SS_LEFT, 7, 67, 22, 12},
    // Without auto-scroll a field takes only what it can show.
    {IDC_DAY, "EDIT", "", kTimeField, 42, 37, 14, 12},
    {IDC_MONTH, "EDIT", "", kTimeField, 69, 37, 14, 12},
    {IDC_YEAR, "EDIT", "", kTimeField, 96, 37, 22, 12},
    {IDC_HOUR, "EDIT", "", kTimeField, 43, 67, 14, 12},
    {IDC_MINUTE, "EDIT", "", kTimeField | ES_AUTOHSCROLL, 70, 67, 14, 12},
    {IDC_SEND_FAX, "BUTTON", "Send &Fax", kDefaultButton, 9, 91, 53, 19},
    {IDC_CANCEL_TIME, "BUTTON", "&Cancel", kButton, 78, 91, 53, 19},
    {IDC_DAY_ARROWS, "SCROLLBAR", "", kTimeArrows, 56, 37, 8, 12},
    {IDC_MONTH_ARROWS, "SCROLLBAR", "", kTimeArrows, 83, 37, 8, 12},
    {IDC_YEAR_ARROWS, "SCROLLBAR", "", kTimeArrows, 118, 37, 8, 12},
    {IDC_HOUR_ARROWS, "SCROLLBAR", "", kTimeArrows, 57, 67, 8, 12},
    {IDC_MINUTE_ARROWS, "SCROLLBAR", "", kTimeArrows, 84, 67, 8, 12},
    {-1, "STATIC", "day", SS_LEFT, 44, 26, 13, 11},
    {-1, "STATIC", "month", SS_LEFT, 69, 26, 21, 11},
    {-1, "STATIC", "year", SS_LEFT, 101, 26, 16, 11},
    {-1, "STATIC", "hour", SS_LEFT, 44, 56, 16, 11},
    {-1, "STATIC", "minute", SS_LEFT, 70, 56, 23, 11},
};

const DialogResource kDialogs[] = {
    {"PHONEMAILER", 0, kPopup | DS_SETFONT, 86, 10, 187, 184, "Zelta Telecom Fax Driver", nullptr,
     nullptr, 8, "System", kMailerItems, CountOf(kMailerItems)},
    {"PHONEEDIT", 0, kPopup, 99, 16, 182, 194, "Zelta Telecom Phone Book", nullptr, nullptr, 0,
     nullptr, kEditItems, CountOf(kEditItems)},
    {"DATETIME", 0, kPopup, 92, 16, 139, 117, "Zelta Telecom Fax Driver", nullptr, nullptr, 0,
     nullptr, kTimeItems, CountOf(kTimeItems)},
};

const ModuleResources kResources = [] {
  ModuleResources r;
  r.dialogs = kDialogs;
  r.dialogCount = static_cast<int>(sizeof kDialogs / sizeof kDialogs[0]);
  return r;
}();

}  // namespace

const ModuleResources& LibraryResources() { return kResources; }

}  // namespace teldir
