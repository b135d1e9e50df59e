// Host keys to virtual keys. Letters and digits follow the key symbol, so
// the layout decides which key is Ctrl+W; the numeric keypad follows the
// scancode and Num Lock; punctuation keys get the virtual key whose
// character (as TranslateMessage makes it on a US keyboard) is the key's
// own unshifted character. A key whose symbol is not ASCII gets a virtual
// key that makes no character: its character comes as text input.
#include "display/key_translation.h"

#include <SDL.h>

#include "orvanta/display.h"
#include "win16/user.h"

namespace orvanta::detail::display {
namespace {

constexpr int kVkOem102 = 0xE2;  // a key beyond the US set: no character of its own

// The US keyboard's punctuation keys by their unshifted character.
struct PunctuationKey {
  char character;
  int virtualKey;
};

// clang-format off
constexpr PunctuationKey kPunctuation[] = {
    {';', 0xBA}, {'=', 0xBB}, {',', 0xBC}, {'-', 0xBD}, {'.', 0xBE}, {'/', 0xBF},
    {'`', 0xC0}, {'[', 0xDB}, {'\\', 0xDC}, {']', 0xDD}, {'\'', 0xDE},
};
// clang-format on

}  // namespace

int VirtualKeyOfCharacter(uint32_t character) {
  if (character >= 'a' && character <= 'z') return static_cast<int>(character - 'a' + 'A');
  if (character >= '0' && character <= '9') return static_cast<int>(character);
  for (const PunctuationKey& key : kPunctuation) {
    if (static_cast<uint32_t>(key.character) == character) return key.virtualKey;
  }
  return character > 0x7F ? kVkOem102 : 0;
}

}  // namespace orvanta::detail::display

namespace orvanta::display {
namespace {

constexpr int kVkScroll = 0x91;

struct KeypadKey {
  SDL_Scancode scancode;
  int withNumLock;
  int withoutNumLock;
};

// clang-format off
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT}, {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN},   {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT},   {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT},  {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP},     {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE}, {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT}, {SDL_SCANCODE_KP_PLUS, VK_ADD, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, VK_RETURN},
};
// clang-format on

struct NamedKey {
  SDL_Keycode keycode;
  int virtualKey;
};

// clang-format off
constexpr NamedKey kNamed[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},       {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},         {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_F1, VK_F1},             {SDLK_F2, VK_F2},               {SDLK_F3, VK_F3},
    {SDLK_F4, VK_F4},             {SDLK_F5, VK_F5},               {SDLK_F6, VK_F6},
    {SDLK_F7, VK_F7},             {SDLK_F8, VK_F8},               {SDLK_F9, VK_F9},
    {SDLK_F10, VK_F10},           {SDLK_F11, VK_F11},             {SDLK_F12, VK_F12},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_SCROLLLOCK, kVkScroll}, {SDLK_PAUSE, VK_PAUSE},
    {SDLK_INSERT, VK_INSERT},     {SDLK_HOME, VK_HOME},           {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_DELETE, VK_DELETE},     {SDLK_END, VK_END},             {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_LEFT, VK_LEFT},           {SDLK_DOWN, VK_DOWN},
    {SDLK_UP, VK_UP},             {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},     {SDLK_LSHIFT, VK_SHIFT},        {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LALT, VK_MENU},         {SDLK_RALT, VK_MENU},           {SDLK_HELP, VK_HELP},
    {SDLK_SELECT, VK_SELECT},     {SDLK_EXECUTE, VK_EXECUTE},     {SDLK_CLEAR, VK_CLEAR},
};
// clang-format on

}  // namespace

int VirtualKeyOf(int scancode, int keycode, int modifiers) {
  for (const KeypadKey& key : kKeypad) {
    if (key.scancode == scancode)
      return (modifiers & KMOD_NUM) != 0 ? key.withNumLock : key.withoutNumLock;
  }
  for (const NamedKey& key : kNamed) {
    if (key.keycode == keycode) return key.virtualKey;
  }
  // A key SDL names by its scancode types nothing.
  if (keycode <= 0 || (keycode & SDLK_SCANCODE_MASK) != 0) return 0;
  return detail::display::VirtualKeyOfCharacter(static_cast<uint32_t>(keycode));
}

}  // namespace orvanta::display
