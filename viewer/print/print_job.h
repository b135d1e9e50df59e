// Printing: the print job and the printer set-up, as the main window calls
// them.
#pragma once

#include "viewer/outcome.h"
#include "viewer/print/print_state.h"
#include "win16/win16.h"

// File/Print: runs the PRINT dialog and the job it asks for.
void PrintFax(HWND mainWindow);
// Prints every page of a named TIFF file with Quick Print, without showing
// it. Failed when the file's first page cannot be read, or the job stopped
// before StartDoc.
Outcome PrintFileFromCommandLine(HWND mainWindow, LPCSTR path);

// The two jobs. Done when the job reached StartDoc's outcome and its
// clean-up (also when it was then cancelled or failed); Failed when it
// stopped before, after its message.
Outcome PrintCurrentPage(HWND mainWindow, PrintRequest& request);
Outcome PrintPageRange(HWND mainWindow, PrintRequest& request, const FaxDocument& document);

// Decodes page `page` of the document's file and draws it into the print
// bitmap selected into `printDC`, fitted to the printable width and height
// as the request says. Failed on a failure (after its message) or a cancel.
Outcome RenderPrintPage(int page, HDC printDC, HBITMAP printBitmap, int printableWidth,
                        int printableHeight, PrintRequest& request, const FaxDocument& document);

// Sets the progress dialog's text for `page` (0 or less: no page).
void ShowPrintProgress(int page);
// Releases the cached rotated views when memory runs short.
void FreeMemoryForPrint();

// The line sink of pages decoded for the printer.
int CALLBACK PRINTTIFFLINE(LPBYTE bits, WORD lineNumber, WORD, WORD);

// File/Printer setup: the common Print Setup dialog; the printer chosen
// becomes the default printer.
void PrinterSetup(HWND mainWindow);
// A DC of the default printer, or 0 after a message owned by `owner`.
HDC OpenDefaultPrinter(HWND owner);
