// Loading and unloading of the library: it keeps its instance handle, under
// which its dialog templates are found.
#include <cstdlib>

#include "library_resources.h"
#include "library_state.h"
#include "teldir/teldir.h"

namespace teldir {
namespace {

// What the system does when it drops the library: the blocks the library
// took go with it, and so does its module. WEP itself releases nothing.
void Unload() {
  LibraryState& state = State();
  ReleaseLibraryState();
  if (state.registeredModule) UnregisterModule(state.instance);
  state.registeredModule = false;
  state.instance = 0;
}

// Runs once when the library is loaded. Unloading runs as an exit handler
// of the library: at dlclose, or at process exit.
__attribute__((constructor)) void LibMain() {
  const bool first = GetModuleHandle("TELDIR") == 0;
  const HINSTANCE instance = RegisterModule("TELDIR", &LibraryResources());
  LibraryState& state = State();
  state.registeredModule = first;
  state.instance = instance;
  std::atexit(&Unload);
}

}  // namespace
}  // namespace teldir
