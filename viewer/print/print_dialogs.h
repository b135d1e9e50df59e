// The PRINT dialog, the ABORTPRINT progress dialog and the abort procedure
// of a print job.
#pragma once

#include "win16/win16.h"

// Controls of PRINT.
constexpr int IDC_PRINT_ALL = 1000;
constexpr int IDC_PRINT_CURRENT = 1001;
constexpr int IDC_PRINT_PAGES = 1002;
constexpr int IDC_PRINT_FIRST = 1003;
constexpr int IDC_PRINT_LAST = 1004;
constexpr int IDC_PRINT_QUICK = 1010;
constexpr int IDC_PRINT_PRESERVE = 1011;
constexpr int IDC_PRINT_STRETCH = 1012;
// The progress text of ABORTPRINT.
constexpr int IDC_PRINT_PROGRESS = 101;

// PRINT: lParam points to the PrintRequest it fills; its range is
// Cancelled when the dialog was left with Cancel.
BOOL CALLBACK PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// ABORTPRINT: Cancel sets the job's cancel flag and ends the dialog.
BOOL CALLBACK ABORTPRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Lets the program's messages through while a job runs; 0 once the job is
// cancelled.
BOOL CALLBACK ABORTPRINTPROC(HDC printer, int code);

// Posts again what ABORTPRINTPROC held back for the main window.
void PostHeldBackMessages();
