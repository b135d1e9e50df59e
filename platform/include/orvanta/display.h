// How the desktop is shown: headless (kept in memory, PNG snapshots) or in
// a real window through SDL2. ORVANTA_DISPLAY=sdl|headless forces one;
// otherwise SDL2 is used when a display is reachable and the run is not
// scripted. ORVANTA_ZOOM (1 to 8) enlarges the window for dense screens.
// The programs never see which one runs; these are for tools and tests.
#pragma once

#include <string>

#include "orvanta/api.h"
#include "win16/types.h"

union SDL_Event;

namespace orvanta::display {

enum class PresenterKind { Headless, Sdl };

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

// Turns one host keyboard or text event into input, as the SDL2 presenter
// does; other events are ignored.
ORVANTA_API void DeliverKeyboardEvent(const SDL_Event& event);

}  // namespace orvanta::display
