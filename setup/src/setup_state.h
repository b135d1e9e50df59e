// The installer's run-wide state: one record, reset when the program starts.
#pragma once

#include <string>

#include "win16/win16.h"

struct SetupState {
  HINSTANCE instance = 0;
  HWND mainWindow = 0;
  HBRUSH background = 0;  // the class's grey, deleted when the class goes
  HWND progressDialog = 0;
  // As typed in INSTALL1 (upper case once checked).
  std::string installDirectory;
  std::string sourceDirectory;
  // The file table's row being copied, and the two files of the copy.
  int row = 0;
  HFILE source = HFILE_ERROR;
  HFILE target = HFILE_ERROR;
  // LZStart was called and LZDone is still owed.
  bool lzStarted = false;
  // Program Manager's window, found by the DDE initiate.
  HWND ddeServer = 0;
  bool acceptingInitiateReplies = true;
};

extern SetupState g_SetupState;

void ResetSetupState(HINSTANCE instance);
