// The two rules for fax numbers: the entry rule for numbers kept in a
// phone book, the destination rule for a number typed as a destination.
#pragma once

#include "win16/win16.h"

namespace teldir {

// Entry rule: whether the number is valid; an invalid one after a beep and
// a message box owned by `owner`. A null text counts as empty.
bool CheckEntryNumber(HWND owner, LPCSTR number);

// The entry rule without sound or message.
bool IsValidEntryNumber(LPCSTR number);

// Destination rule: when valid, `number` now holds its digits and commas
// only; when invalid, after a beep and a message, `number` is unchanged.
bool CleanDestinationNumber(HWND owner, LPSTR number);

}  // namespace teldir
