// The library's exported entry points, by ordinal. None lets a C++
// exception reach the fax driver or the dialog manager.
#include "dialogs.h"
#include "export_guard.h"
#include "teldir/teldir.h"

using teldir::Guarded;
using teldir::GuardedDialogProc;

int WEP(int) {
  return Guarded("WEP", 1, [] { return 1; });
}

int GETTRANSMISSIONPARAMS(HWND owner, LPSTR transmissionParams) {
  return Guarded("GETTRANSMISSIONPARAMS", 0,
                 [&] { return teldir::GetTransmissionParams(owner, transmissionParams); });
}

BOOL PHONEEDITDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedDialogProc<teldir::EditDialogMessage>("PHONEEDITDLGPROC", dialog, message, wParam,
                                                      lParam);
}

BOOL DATETIMEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedDialogProc<teldir::TimeDialogMessage>("DATETIMEDLGPROC", dialog, message, wParam,
                                                      lParam);
}

BOOL PHONEMAILERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedDialogProc<teldir::MailerDialogMessage>("PHONEMAILERDLGPROC", dialog, message,
                                                        wParam, lParam);
}
