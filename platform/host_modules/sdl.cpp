// The `sdl` module: SDL2, and through it the host's window system.
#include "host_modules/host_module_entry.h"
#include "host_modules/sdl_calls.h"

ORVANTA_HOST_MODULE(SdlCalls, ORVANTA_SDL_CALLS)
