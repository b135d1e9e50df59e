// Printing is not there yet: the commands reach these and nothing is printed.
#include "viewer/print/print_job.h"

int PrintFax(HWND) { return 0; }

int PrintFileFromCommandLine(HWND, LPCSTR) { return 0; }

void PrinterSetup(HWND) {}
