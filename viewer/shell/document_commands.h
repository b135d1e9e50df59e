// Opening, closing and paging through the fax file.
#pragma once

#include "viewer/decode/fax_document.h"
#include "viewer/outcome.h"

// File/Open (command 100): the pending command-line request, or the open
// dialog; then the page is shown with the current rotation and view.
void OpenCommand(HWND window);
// Closes the file: the window becomes empty.
void CloseCommand(FaxDocument& doc);
// The page commands 600, 605, 610, 615, 620.
void PageCommand(FaxDocument& doc, HWND window, WORD id);
// Request 9999 from another program: `text` is a command line.
void RequestCommand(HWND window, LPSTR text);

// Opens `name` as a file of `kind` and loads its page 1. Failed only when
// nothing was tried (a load that fails has told why).
Outcome OpenFromName(HWND window, LPCSTR name, int16_t kind);
Outcome OpenWithDialog(HWND window);
// Shows page n of the open file; Failed after a beep or a failed load.
Outcome SwitchToPage(HWND window, int n);
