#include "phone_number_rules.h"

#include "library_state.h"

namespace teldir {
namespace {

constexpr char kTypeANumber[] = "Be Sure To Type A Phone Number";
constexpr char kNoDigits[] = "Be Sure To Type A Phone Number\n There are no digits!";
constexpr char kEntryTooLong[] = "There Must Be At Most 25 Digits and Spaces";
constexpr char kDestinationTooLong[] =
    "The phone number is too long.\nThere Must Be At Most 100 Digits and Spaces";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDialCharacter(char c) {
  switch (c) {
    case ':':
    case '@':
    case 'P':
    case 'T':
    case 'W':
    case 'p':
    case 't':
    case 'w': return true;
    default: return false;
  }
}

// The entry rule: nullptr when valid, else the text of the first failure.
LPCSTR EntryNumberFault(LPCSTR number) {
  if (number == nullptr || number[0] == '\0') return kTypeANumber;
  if (lstrlen(number) > kEntryNumberChars) return kEntryTooLong;
  bool dialMode = false;
  bool diallingBegun = false;
  bool digitMet = false;
  for (LPCSTR p = number; *p != '\0'; ++p) {
    const char c = *p;
    if (IsDigit(c)) {
      diallingBegun = true;
      digitMet = true;
    } else if (c == ' ' || c == '(' || c == ')' || c == ',' || c == '-') {
    } else if (c == '!') {
      if (!diallingBegun)
        dialMode = true;
      else if (!dialMode)
        return kTypeANumber;
    } else if (IsDialCharacter(c)) {
      if (!dialMode) return kTypeANumber;
      diallingBegun = true;
    } else {
      return kTypeANumber;
    }
  }
  return digitMet ? nullptr : kNoDigits;
}

bool RefuseNumber(HWND owner, LPCSTR text) {
  MessageBeep(0);
  MessageBox(owner, text, kCaptionFaxDriver, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

}  // namespace

bool IsValidEntryNumber(LPCSTR number) { return EntryNumberFault(number) == nullptr; }

bool CheckEntryNumber(HWND owner, LPCSTR number) {
  const LPCSTR fault = EntryNumberFault(number);
  return fault == nullptr || RefuseNumber(owner, fault);
}

bool CleanDestinationNumber(HWND owner, LPSTR number) {
  if (number == nullptr || number[0] == '\0') return RefuseNumber(owner, kTypeANumber);
  if (lstrlen(number) > kDestinationNumberChars) return RefuseNumber(owner, kDestinationTooLong);
  char cleaned[kDestinationNumberChars + 1];
  int length = 0;
  bool digitMet = false;
  for (LPCSTR p = number; *p != '\0'; ++p) {
    if (IsDigit(*p)) {
      digitMet = true;
      cleaned[length++] = *p;
    } else if (*p == ',') {
      if (!digitMet) return RefuseNumber(owner, kTypeANumber);
      cleaned[length++] = *p;
    }
  }
  if (!digitMet) return RefuseNumber(owner, kNoDigits);
  cleaned[length] = '\0';
  lstrcpy(number, cleaned);
  return true;
}

}  // namespace teldir
