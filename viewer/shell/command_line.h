// The command line of the viewer, and of the requests other programs send
// it: a fax file to show, or "/P" (or "-P") and a fax file to print.
#pragma once

#include <cstdint>

#include "win16/win16.h"

constexpr int kRequestedFileSize = 160;  // at most 159 characters

struct CommandLineRequest {
  bool hasFile = false;  // RequestedFile present
  char RequestedFile[kRequestedFileSize] = {};
  bool PrintMode = false;
  bool ExitAfterPrint = false;
  int16_t RequestedKind = 0;  // FileKind from the extension: 2 or 7
};

// Fills the request from `text` (upper-cased in place; may be null) and,
// when it names a file of a known kind, posts File/Open to the main window.
void ReadCommandLine(HWND mainWindow, LPSTR text);
