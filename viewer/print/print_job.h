// Printing: the print job and the printer set-up, as the main window calls
// them.
#pragma once

#include "win16/win16.h"

// Prints the open document through the print dialog. 1, or 0 when nothing
// was printed.
int PrintFax(HWND mainWindow);
// Prints a named TIFF file without showing it. 1, or 0 when nothing was
// printed.
int PrintFileFromCommandLine(HWND mainWindow, LPCSTR path);
// Lets the user choose and set up the printer.
void PrinterSetup(HWND mainWindow);
