// The DATETIME dialog: the date and time at which the fax is to be sent,
// five fields with arrows, checked on Send Fax and written as
// YY-MM-DD-HH:MM into the caller's buffer.
#include <cstdint>
#include <cstring>

#include "dialog_ids.h"
#include "dialogs.h"
#include "library_state.h"
#include "system_clock.h"
#include "teldir/teldir.h"

namespace teldir {
namespace {

constexpr char kUrgent[] = "URGENT";

// SendTimeFields, in the order of fields 210..214 and arrows 215..219.
enum Field { kDay = 0, kMonth, kYear, kHour, kMinute, kFieldCount };

struct FieldRule {
  int field;    // edit id
  int arrows;   // scroll bar id
  int16_t low;  // the year's low bound is MinimumYear
  int16_t high;
  const char* invalid;  // Send Fax's message when the value is out of range
};

const FieldRule kRules[kFieldCount] = {
    {IDC_DAY, IDC_DAY_ARROWS, 1, 31, "The day is invalid.\nPlease enter or select another day."},
    {IDC_MONTH, IDC_MONTH_ARROWS, 1, 12,
     "The month is invalid.\nPlease enter or select another month."},
    {IDC_YEAR, IDC_YEAR_ARROWS, 0, INT16_MAX,
     "The year is invalid.\nPlease enter or select another year."},
    {IDC_HOUR, IDC_HOUR_ARROWS, 0, 23,
     "The hour is invalid.\nPlease enter or select another hour."},
    {IDC_MINUTE, IDC_MINUTE_ARROWS, 0, 59,
     "The minute is invalid.\nPlease enter or select another minute."},
};

int16_t LowOf(int field) { return field == kYear ? State().minimumYear : kRules[field].low; }

void ShowValue(HWND dialog, int field) {
  const int16_t value = State().sendTimeFields[field];
  if (value < 10) {
    const char text[3] = {'0', static_cast<char>('0' + value), '\0'};
    SetDlgItemText(dialog, kRules[field].field, text);
  } else {
    SetDlgItemInt(dialog, kRules[field].field, static_cast<UINT>(value), FALSE);
  }
}

// Two characters of the send time text as a number, unchecked.
int16_t Pair(const char* text) {
  return static_cast<int16_t>((text[0] - '0') * 10 + (text[1] - '0'));
}

void Open(HWND dialog, LPSTR params) {
  LibraryState& state = State();
  state.transmissionParams = params;
  int16_t* values = state.sendTimeFields;
  const char* sendTime = params + kSendTimeOffset;
  if (lstrcmp(sendTime, kUrgent) == 0) {
    SystemDate date{};
    SystemTime time{};
    // A clock that cannot be read leaves its fields at 0 for the user to
    // fill in; Send Fax then refuses them.
    const bool haveDate = ReadSystemDate(&date);
    ReadSystemTime(&time);
    values[kDay] = date.day;
    values[kMonth] = date.month;
    values[kYear] = static_cast<int16_t>(date.year);
    values[kHour] = time.hour;
    values[kMinute] = time.minute;
    if (haveDate) state.minimumYear = values[kYear];
  } else {
    int year = Pair(sendTime) + 1900;
    if (year < 1990) year += 100;
    values[kYear] = static_cast<int16_t>(year);
    values[kMonth] = Pair(sendTime + 3);
    values[kDay] = Pair(sendTime + 6);
    values[kHour] = Pair(sendTime + 9);
    values[kMinute] = Pair(sendTime + 12);
  }
  for (int field = 0; field < kFieldCount; ++field) ShowValue(dialog, field);
}

// An arrow moves the value one step inside its range; a value outside it
// (typed by hand) goes to the nearer bound. No wrap-around.
int16_t Stepped(int16_t value, int16_t low, int16_t high, bool up) {
  if (value < low) return low;
  if (value > high) return high;
  if (up) return value < high ? static_cast<int16_t>(value + 1) : high;
  return value > low ? static_cast<int16_t>(value - 1) : low;
}

void Arrow(HWND dialog, UINT code, HWND bar) {
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  const int id = GetDlgCtrlID(bar);
  for (int field = 0; field < kFieldCount; ++field) {
    if (kRules[field].arrows != id) continue;
    int16_t& value = State().sendTimeFields[field];
    value = Stepped(value, LowOf(field), kRules[field].high, code == SB_LINEUP);
    ShowValue(dialog, field);
    return;
  }
}

// 1 when every field is in range and the time was written; otherwise the
// first bad field's message was shown and the field holds the focus.
bool SendFax(HWND dialog) {
  LibraryState& state = State();
  const int16_t* values = state.sendTimeFields;
  for (int field = 0; field < kFieldCount; ++field) {
    if (values[field] >= LowOf(field) && values[field] <= kRules[field].high) continue;
    MessageBox(dialog, kRules[field].invalid, kCaptionPhoneBook, MB_OK | MB_ICONHAND);
    SetFocus(GetDlgItem(dialog, kRules[field].field));
    SendDlgItemMessage(dialog, kRules[field].field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    return false;
  }
  wsprintf(state.transmissionParams + kSendTimeOffset, "%02d-%02d-%02d-%02d:%02d",
           values[kYear] % 100, values[kMonth], values[kDay], values[kHour], values[kMinute]);
  return true;
}

}  // namespace

BOOL TimeDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Without a buffer there is nowhere to read or write a time.
      if (lParam == 0) {
        EndDialog(dialog, 0);
        return FALSE;
      }
      Open(dialog, reinterpret_cast<LPSTR>(lParam));
      return TRUE;
    case WM_VSCROLL:
      Arrow(dialog, wParam, static_cast<HWND>(HIWORD(static_cast<DWORD>(lParam))));
      return TRUE;
    case WM_COMMAND:
      if (wParam >= IDC_DAY && wParam <= IDC_MINUTE) {
        if (HIWORD(static_cast<DWORD>(lParam)) != EN_CHANGE) return FALSE;
        State().sendTimeFields[wParam - IDC_DAY] =
            static_cast<int16_t>(GetDlgItemInt(dialog, wParam, nullptr, TRUE));
        return TRUE;
      }
      if (wParam == IDC_SEND_FAX) {
        if (SendFax(dialog)) EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDC_CANCEL_TIME) {
        EndDialog(dialog, 0);
        return FALSE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace teldir
