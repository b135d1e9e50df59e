// Control ids of the library's three dialogs, fixed in their templates.
#pragma once

namespace teldir {

// Shared by PHONEMAILER and PHONEEDIT: both show the book in list 201 and
// its state in static 202.
constexpr int IDC_BOOK_LIST = 201;
constexpr int IDC_BOOK_STATUS = 202;

// PHONEMAILER.
constexpr int IDC_FAX_NOW = 1;  // IDOK
constexpr int IDC_ABORT = 2;    // IDCANCEL
constexpr int IDC_EDIT_BOOK = 203;
constexpr int IDC_FAX_AT_TIME = 301;
constexpr int IDC_OPEN_BOOK = 302;
constexpr int IDC_SELECT_ALL = 303;
constexpr int IDC_NUMBERS = 304;
constexpr int IDC_NAMES = 305;
constexpr int IDC_DESELECT_ALL = 306;

// PHONEEDIT.
constexpr int IDC_FINISHED_EDITING = 204;
constexpr int IDC_ENTRY_NAME = 205;
constexpr int IDC_ENTRY_NUMBER = 206;
constexpr int IDC_MODIFY_ENTRY = 207;
constexpr int IDC_ADD_ENTRY = 208;
constexpr int IDC_DELETE_ENTRY = 209;

// DATETIME: fields 210..214 and their arrows 215..219, in the order day,
// month, year, hour, minute.
constexpr int IDC_SEND_FAX = 1;  // IDOK
constexpr int IDC_CANCEL_TIME = 2;
constexpr int IDC_DAY = 210;
constexpr int IDC_MONTH = 211;
constexpr int IDC_YEAR = 212;
constexpr int IDC_HOUR = 213;
constexpr int IDC_MINUTE = 214;
constexpr int IDC_DAY_ARROWS = 215;
constexpr int IDC_MONTH_ARROWS = 216;
constexpr int IDC_YEAR_ARROWS = 217;
constexpr int IDC_HOUR_ARROWS = 218;
constexpr int IDC_MINUTE_ARROWS = 219;

}  // namespace teldir
