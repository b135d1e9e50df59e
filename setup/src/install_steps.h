// The steps of the installation, each run by the main window for its step
// message. A step gives the message of the step after it, or 0 when the
// chain ends there (a failure posts WM_CLOSE itself).
#pragma once

#include <string>

#include "win16/win16.h"

UINT AskInstallDirectory();   // 1074
UINT PrepareCopy();           // 1075
UINT CopyNextRow();           // 1076
UINT InstallComappIni();      // 1081
UINT InstallTulmiraIni();     // 1082
UINT InstallTramoliDll();     // 1085
UINT InstallTramoliH();       // 1086
UINT BackUpWinIni();          // 1087
UINT InstallPrinterDriver();  // 1088
UINT InstallPhoneBook();      // 1089
UINT InstallTeldir();         // 1090
UINT EndCopy();               // 1094
UINT MakeProgramGroup();      // 1095
UINT FinishInstallation();    // 1096

// The folders the steps work with, each without a trailing backslash.
std::string WorkDirectory();
std::string DvpDirectory();
// GetWindowsDirectory, asked again each time; a root loses its backslash.
std::string WindowsDirectory();
std::string Join(const std::string& folder, const char* name);

// "INSTALLATION FAILED": the box, LZDone, then WM_CLOSE.
void FailInstallation(HWND owner);

// The progress dialog's two fields.
void ShowProgress(const char* file, const char* action);
