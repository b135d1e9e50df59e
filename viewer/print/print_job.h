// Printing: the print job and the printer set-up, as the main window calls
// them.
#pragma once

#include "viewer/outcome.h"
#include "win16/win16.h"

// Prints the open document through the print dialog. Failed when nothing
// was printed.
Outcome PrintFax(HWND mainWindow);
// Prints a named TIFF file without showing it. Failed when nothing was
// printed.
Outcome PrintFileFromCommandLine(HWND mainWindow, LPCSTR path);
// Lets the user choose and set up the printer.
void PrinterSetup(HWND mainWindow);
