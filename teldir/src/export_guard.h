// Where C++ exceptions stop in TELDIR: its callers are the fax driver and
// the dialog manager, which know nothing of them. Every exported entry
// point runs its body through Guarded, which turns an exception into the
// entry's failure result and says so on stderr.
#pragma once

#include <cstdio>
#include <exception>

#include "win16/win16.h"

namespace teldir {

template <typename Result, typename Body>
Result Guarded(const char* entry, Result failure, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "TELDIR: %s stopped by an exception: %s\n", entry, e.what());
  } catch (...) {
    std::fprintf(stderr, "TELDIR: %s stopped by an exception\n", entry);
  }
  return failure;
}

// A dialog procedure through Guarded: an exception reads as a message it
// did not handle.
template <BOOL (*Procedure)(HWND, UINT, WPARAM, LPARAM)>
BOOL GuardedDialogProc(const char* entry, HWND dialog, UINT message, WPARAM wParam,
                       LPARAM lParam) noexcept {
  return Guarded(entry, FALSE, [&] { return Procedure(dialog, message, wParam, lParam); });
}

}  // namespace teldir
