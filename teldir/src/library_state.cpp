#include "library_state.h"

namespace teldir {

LibraryState& State() {
  static LibraryState state;
  return state;
}

void ReleaseLibraryState() {
  LibraryState& state = State();
  const HINSTANCE instance = state.instance;
  if (state.phoneBookStorage != 0) LocalFree(state.phoneBookStorage);
  if (state.charWidthTable != 0) GlobalFree(state.charWidthTable);
  if (state.selectionIndexArray != 0) GlobalFree(state.selectionIndexArray);
  state = LibraryState{};
  state.instance = instance;
}

}  // namespace teldir
