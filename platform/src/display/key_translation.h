// What the SDL2 and X11 presenters share of turning host keys into
// virtual keys.
#pragma once

#include <cstdint>

namespace orvanta::detail::display {

// The virtual key of a key whose unshifted character is `character` (a
// code point): letters and digits as themselves, the US keyboard's
// punctuation by its character, any other letter a virtual key that makes
// no character (its character comes as text); 0 for a control character.
int VirtualKeyOfCharacter(uint32_t character);

}  // namespace orvanta::detail::display
