#include "library_state.h"

namespace teldir {

LibraryState& State() {
  static LibraryState state;
  return state;
}

void ShowQuoting(HWND owner, LPCSTR format, LPCSTR text, LPCSTR caption, UINT style) {
  LibraryState& state = State();
  wsprintf(state.messageBuffer, format, text);
  MessageBox(owner, state.messageBuffer, caption, style);
}

void ReleaseLibraryState() {
  LibraryState& state = State();
  const HINSTANCE instance = state.instance;
  const bool registeredModule = state.registeredModule;
  state = LibraryState{};  // frees the blocks held, in the order of their fields
  state.instance = instance;
  state.registeredModule = registeredModule;
}

}  // namespace teldir
