// The `cups` module: libcups, for CUPS queues.
#include "host_modules/cups_calls.h"
#include "host_modules/host_module_entry.h"

ORVANTA_HOST_MODULE(CupsCalls, ORVANTA_CUPS_CALLS)
