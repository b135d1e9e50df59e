// How the desktop is shown: headless (kept in memory, PNG snapshots) or in
// a real window, on an X server through Xlib or elsewhere (Wayland) through
// SDL2. ORVANTA_DISPLAY=x11|sdl|headless forces one; otherwise a window is
// used when a display is reachable and the run is not scripted.
// ORVANTA_ZOOM (1 to 8) enlarges the window for dense screens. The
// programs never see which one runs; these are for tools and tests.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "orvanta/api.h"
#include "win16/types.h"

union SDL_Event;

namespace orvanta::display {

enum class PresenterKind { Headless, Sdl, X11 };

// The presenter of this session, chosen the first time the layer looks for
// input.
ORVANTA_API PresenterKind ActivePresenter();

// The virtual key of a host key: an SDL scancode, key symbol and modifier
// state (SDL_Scancode, SDL_Keycode, SDL_Keymod). 0 for a key Windows has
// no virtual key for.
ORVANTA_API int VirtualKeyOf(int scancode, int keycode, int modifiers);

// Text between the host (UTF-8) and the session (Windows-1252). Characters
// Windows-1252 lacks are dropped; line ends become LF for the host and
// CR LF for the session.
ORVANTA_API std::string Windows1252FromUtf8(const std::string& utf8);
ORVANTA_API std::string Utf8FromWindows1252(const std::string& ansi);
// The Windows-1252 code of one code point; 0 when it has none.
ORVANTA_API BYTE Windows1252OfCodePoint(uint32_t codePoint);

// Turns one host keyboard or text event into input, as the SDL2 presenter
// does; other events are ignored.
ORVANTA_API void DeliverKeyboardEvent(const SDL_Event& event);

// Keys of an X server as the session's key and character input, as the
// X11 presenter delivers them. Without an input method a key's own symbol
// gives its character, and a dead key (an accent) makes one letter with
// the next key as far as Windows-1252 has it; with one, the text it
// committed gives the characters.
class ORVANTA_API X11Keys {
 public:
  // A key going down or up: `keysym` as the modifiers make it (the keypad
  // follows Num Lock through it), `baseKeysym` the key's own in the current
  // group, `state` the modifier mask; `committed` the UTF-8 text an input
  // method made of it, nullptr without one.
  void Key(bool down, unsigned keycode, unsigned long keysym, unsigned long baseKeysym,
           unsigned state, const std::string* committed = nullptr);
  // The host window lost the keyboard: the keys still down go up.
  void ReleaseAll();

 private:
  unsigned long deadKey_ = 0;     // the accent waiting for its letter
  std::map<unsigned, int> down_;  // keycodes down, with the virtual key each gave
  std::set<unsigned> composed_;   // keys that completed an accent: their release is no key
};

}  // namespace orvanta::display
