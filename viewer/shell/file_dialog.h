// The open and save dialogs' request: the owner, the filter (pairs of a
// description and a pattern, each ended by a NUL), the buffer that takes
// the chosen name, and the dialog's flags.
#pragma once

#include "win16/win16.h"

inline OPENFILENAME FileDialogRequest(HWND owner, LPCSTR filter, char* file, DWORD fileSize,
                                      DWORD flags) {
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = fileSize;
  ofn.Flags = flags;
  return ofn;
}
