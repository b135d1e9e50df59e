// The library's three dialogs and the call that runs the first: what the
// exported entry points (exports.cpp) run inside their guard.
#pragma once

#include "win16/win16.h"

namespace teldir {

// GETTRANSMISSIONPARAMS: the PHONEMAILER dialog on the caller's buffer; 1
// when it ended with a destination, 0 otherwise.
int GetTransmissionParams(HWND owner, LPSTR transmissionParams);

// The dialog procedures of PHONEMAILER, PHONEEDIT and DATETIME.
BOOL MailerDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EditDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TimeDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace teldir
