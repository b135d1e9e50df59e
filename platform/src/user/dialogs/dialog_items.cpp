// Reading and writing a dialog's controls by id.
#include <cstdio>
#include <cstring>

#include "win16/win16.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number as the field gives it: blanks around it, a '-' only
// when signed, and nothing else; within 16 bits.
bool ParseNumber(const char* text, bool isSigned, long& value) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (isSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return false;
  long magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > 65535) return false;
  }
  while (IsBlank(*p)) ++p;
  if (*p != '\0') return false;
  value = negative ? -magnitude : magnitude;
  return isSigned ? value >= -32768 && value <= 32767 : value <= 65535;
}

}  // namespace

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text != nullptr ? text : "");
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (control == 0) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(control, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[8];
  if (isSigned)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int16_t>(value)));
  else
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
  SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL FAR* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (control == 0) return 0;
  char text[32];
  const int length = GetWindowText(control, text, sizeof text);
  // A text too long for any 16-bit number (besides blanks) is refused whole.
  if (length >= static_cast<int>(sizeof text) - 1 && GetWindowTextLength(control) >= length + 1)
    return 0;
  long value = 0;
  if (!ParseNumber(text, isSigned != 0, value)) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  if (HWND control = GetDlgItem(dialog, id)) SendMessage(control, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control != 0 ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    if (HWND control = GetDlgItem(dialog, id))
      SendMessage(control, BM_SETCHECK, id == check ? 1 : 0, 0);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control != 0 ? SendMessage(control, message, wParam, lParam) : 0;
}
