// The `png` module: libpng and zlib, for snapshots.
#include "host_modules/host_module_entry.h"
#include "host_modules/png_calls.h"

ORVANTA_HOST_MODULE(PngCalls, ORVANTA_PNG_CALLS)
