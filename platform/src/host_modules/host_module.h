// Host modules: the parts of the layer that need a big host library (the
// window system through SDL2, the font rasteriser, fontconfig, the PNG
// writer, libcups) reach it through a shared object of their own beside
// the platform library, opened the first time the layer needs it. A
// headless run or a command-line tool never maps the window system, and
// one that draws no text never maps FreeType.
//
// A module is a table of calls: a struct of function pointers made from a
// list of the library's functions (`ORVANTA_SDL_CALLS(X)` ...), which the
// module fills with the library's own addresses (host_module_entry.h) and
// the layer calls through, as `Sdl().SDL_CreateWindow(...)`.
#pragma once

#include <cstddef>

namespace orvanta::detail {

// A member of a table for each function of a list, typed as the library
// declares it.
#define ORVANTA_HOST_CALL_MEMBER(function) decltype(&::function) function;

// Opens liborvanta-NAME.so and gives its table of `tableSize` bytes;
// nullptr when it cannot be opened or is of another build (said once on
// stderr).
const void* OpenHostModule(const char* name, size_t tableSize);

// The table of a module, opened on first use; `Calls::kModule` names it.
template <typename Calls>
const Calls* HostModule() {
  static const Calls* const calls =
      static_cast<const Calls*>(OpenHostModule(Calls::kModule, sizeof(Calls)));
  return calls;
}

}  // namespace orvanta::detail
