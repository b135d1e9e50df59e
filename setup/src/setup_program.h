// The installer as a program: its entry point and its main window.
#pragma once

#include "win16/win16.h"

// Makes the installer's module known (once) and gives its instance.
HINSTANCE RegisterSetupModule();

// The program: its exit code. A previous instance ends it at once with 0.
int SetupWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                 int showCommand);

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK INSTALL1DLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK INSTALL2DLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
