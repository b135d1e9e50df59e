// Printing is not there yet: the commands reach these and nothing is printed.
#include "viewer/print/print_job.h"

Outcome PrintFax(HWND) { return Outcome::Failed; }

Outcome PrintFileFromCommandLine(HWND, LPCSTR) { return Outcome::Failed; }

void PrinterSetup(HWND) {}
