// Host keyboard and text events as the session's key and character input.
#include <SDL.h>

#include "orvanta/display.h"
#include "orvanta/input.h"

namespace orvanta::display {

void DeliverKeyboardEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& key = event.key.keysym;
      const int virtualKey = VirtualKeyOf(key.scancode, key.sym, key.mod);
      if (virtualKey != 0) input::Key(virtualKey, event.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT: {
      // ASCII characters come from TranslateMessage of the key itself;
      // only letters beyond it (typed with a layout or a compose key) are
      // given here.
      for (const char c : Windows1252FromUtf8(event.text.text)) {
        if (static_cast<unsigned char>(c) >= 0x80) input::Char(static_cast<BYTE>(c));
      }
      break;
    }
    default: break;
  }
}

}  // namespace orvanta::display
