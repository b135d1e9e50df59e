// Loading and unloading of the library: it keeps its instance handle, under
// which its dialog templates are found, and WEP only returns 1.
#include <cstdlib>

#include "library_resources.h"
#include "library_state.h"
#include "teldir/teldir.h"

namespace teldir {
namespace {

// Another copy of the library (linked into a test) may have registered the
// module first; only the copy that registered it takes it away.
bool registeredHere = false;

// What the system does when it drops the library: the blocks the library
// took go with it, and so does its module. WEP itself releases nothing.
void Unload() {
  LibraryState& state = State();
  ReleaseLibraryState();
  if (registeredHere) UnregisterModule(state.instance);
  registeredHere = false;
  state.instance = 0;
}

// Runs once when the library is loaded. Unloading runs as an exit handler
// of the library: at dlclose, or at process exit.
__attribute__((constructor)) void LibMain() {
  registeredHere = GetModuleHandle("TELDIR") == 0;
  State().instance = RegisterModule("TELDIR", &LibraryResources());
  std::atexit(&Unload);
}

}  // namespace
}  // namespace teldir

int WEP(int) { return 1; }
