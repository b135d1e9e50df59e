// The `x11` module: libX11 and libXext, the X server reached directly.
#include "host_modules/host_module_entry.h"
#include "host_modules/x11_calls.h"

ORVANTA_HOST_MODULE(X11Calls, ORVANTA_X11_CALLS)
