// The `fontconfig` module: the host's font configuration, for faces found
// elsewhere than where the font catalogue looks first.
#include "host_modules/fontconfig_calls.h"
#include "host_modules/host_module_entry.h"

ORVANTA_HOST_MODULE(FontconfigCalls, ORVANTA_FONTCONFIG_CALLS)
