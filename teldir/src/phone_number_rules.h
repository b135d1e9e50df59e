// The two rules for fax numbers: the entry rule for numbers kept in a
// phone book, the destination rule for a number typed as a destination.
#pragma once

#include "win16/win16.h"

namespace teldir {

// Entry rule. 1 valid; 0 invalid after a beep and a message box owned by
// `owner`. A null text counts as empty.
int CheckEntryNumber(HWND owner, LPCSTR number);

// The entry rule without sound or message.
int IsValidEntryNumber(LPCSTR number);

// Destination rule. 1 valid, and `number` now holds its digits and commas
// only; 0 invalid after a beep and a message, `number` unchanged.
int CleanDestinationNumber(HWND owner, LPSTR number);

}  // namespace teldir
