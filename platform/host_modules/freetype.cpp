// The `freetype` module: the font rasteriser.
#include "host_modules/freetype_calls.h"
#include "host_modules/host_module_entry.h"

ORVANTA_HOST_MODULE(FreeTypeCalls, ORVANTA_FREETYPE_CALLS)
