// TELDIR: the phone book library the fax printer driver calls to ask where
// and when to send a fax. The exports keep C linkage so that a caller finds
// them by name with dlsym, as it would by ordinal.
#pragma once

#include "win16/win16.h"

#if defined(__GNUC__)
#define TELDIR_API extern "C" __attribute__((visibility("default")))
#else
#define TELDIR_API extern "C"
#endif

// The caller's TransmissionParams buffer: what the library writes and where.
constexpr int kTransmissionParamsMinBytes = 285;
constexpr int kDestinationOffset = 142;  // NUL-terminated number or DestinationList path
constexpr int kDestinationBytes = 128;
constexpr int kSendTimeOffset = 270;  // "URGENT" or YY-MM-DD-HH:MM
constexpr int kSendTimeBytes = 15;

TELDIR_API int WEP(int exitCode);                                            // ordinal 1
TELDIR_API int GETTRANSMISSIONPARAMS(HWND owner, LPSTR transmissionParams);  // ordinal 2
TELDIR_API BOOL PHONEEDITDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
TELDIR_API BOOL DATETIMEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
TELDIR_API BOOL PHONEMAILERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

using GetTransmissionParamsProc = int (*)(HWND owner, LPSTR transmissionParams);
