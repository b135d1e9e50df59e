// X11 keys to virtual keys and characters. Named keys follow the key's own
// symbol, the keypad the symbol Num Lock makes of it; other keys get the
// virtual key of their unshifted character, as the SDL2 presenter gives
// them. Characters beyond ASCII come from the key's symbol, since
// TranslateMessage makes ASCII ones from the virtual key; without an input
// method (and the locale's compose table it would read at every start)
// dead keys are composed here with the letters Windows-1252 has.
// The typographic symbols (quotes, dashes) too.
#define XK_PUBLISHING
#include <X11/X.h>
#include <X11/keysym.h>

#include <cstring>

#include "display/key_translation.h"
#include "orvanta/display.h"
#include "orvanta/input.h"
#include "win16/user.h"

namespace orvanta::display {
namespace {

constexpr int kVkScroll = 0x91;
constexpr int kVkNoCharacter = 0xE2;  // VK_OEM_102: a key beyond the US set

struct KeysymKey {
  unsigned long keysym;
  int virtualKey;
};

// clang-format off
constexpr KeysymKey kKeypad[] = {
    {XK_KP_0, VK_NUMPAD0 + 0}, {XK_KP_1, VK_NUMPAD0 + 1}, {XK_KP_2, VK_NUMPAD0 + 2},
    {XK_KP_3, VK_NUMPAD0 + 3}, {XK_KP_4, VK_NUMPAD0 + 4}, {XK_KP_5, VK_NUMPAD0 + 5},
    {XK_KP_6, VK_NUMPAD0 + 6}, {XK_KP_7, VK_NUMPAD0 + 7}, {XK_KP_8, VK_NUMPAD0 + 8},
    {XK_KP_9, VK_NUMPAD0 + 9}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Separator, VK_DECIMAL},
    {XK_KP_Insert, VK_INSERT}, {XK_KP_End, VK_END},   {XK_KP_Down, VK_DOWN},
    {XK_KP_Next, VK_NEXT},     {XK_KP_Left, VK_LEFT}, {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Right, VK_RIGHT},   {XK_KP_Home, VK_HOME}, {XK_KP_Up, VK_UP},
    {XK_KP_Prior, VK_PRIOR},   {XK_KP_Delete, VK_DELETE},
    {XK_KP_Divide, VK_DIVIDE}, {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Add, VK_ADD},       {XK_KP_Enter, VK_RETURN},
};

constexpr KeysymKey kNamed[] = {
    {XK_Return, VK_RETURN},    {XK_Escape, VK_ESCAPE},     {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB},  {XK_space, VK_SPACE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_F1, VK_F1},   {XK_F2, VK_F2},   {XK_F3, VK_F3},   {XK_F4, VK_F4},
    {XK_F5, VK_F5},   {XK_F6, VK_F6},   {XK_F7, VK_F7},   {XK_F8, VK_F8},
    {XK_F9, VK_F9},   {XK_F10, VK_F10}, {XK_F11, VK_F11}, {XK_F12, VK_F12},
    {XK_Print, VK_SNAPSHOT},   {XK_Scroll_Lock, kVkScroll}, {XK_Pause, VK_PAUSE},
    {XK_Insert, VK_INSERT},    {XK_Home, VK_HOME},         {XK_Prior, VK_PRIOR},
    {XK_Delete, VK_DELETE},    {XK_End, VK_END},           {XK_Next, VK_NEXT},
    {XK_Right, VK_RIGHT},      {XK_Left, VK_LEFT},         {XK_Down, VK_DOWN},
    {XK_Up, VK_UP},            {XK_Num_Lock, VK_NUMLOCK},  {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL}, {XK_Shift_L, VK_SHIFT},    {XK_Shift_R, VK_SHIFT},
    {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},        {XK_Help, VK_HELP},
    {XK_Select, VK_SELECT},    {XK_Execute, VK_EXECUTE},   {XK_Clear, VK_CLEAR},
};

// Symbols beyond Latin-1 whose letters Windows-1252 has.
constexpr struct {
  unsigned long keysym;
  uint32_t codePoint;
} kBeyondLatin1[] = {
    {XK_Scaron, 0x160}, {XK_scaron, 0x161}, {XK_Zcaron, 0x17D}, {XK_zcaron, 0x17E},
    {XK_OE, 0x152}, {XK_oe, 0x153}, {XK_Ydiaeresis, 0x178}, {XK_EuroSign, 0x20AC},
    {XK_emdash, 0x2014}, {XK_endash, 0x2013}, {XK_ellipsis, 0x2026}, {XK_trademark, 0x2122},
    {XK_leftsinglequotemark, 0x2018}, {XK_rightsinglequotemark, 0x2019},
    {XK_leftdoublequotemark, 0x201C}, {XK_rightdoublequotemark, 0x201D},
    {XK_singlelowquotemark, 0x201A}, {XK_doublelowquotemark, 0x201E}, {XK_permille, 0x2030},
    {XK_enfilledcircbullet, 0x2022}, {XK_dagger, 0x2020}, {XK_doubledagger, 0x2021},
};

// A dead key: the accent it types alone (Windows-1252, 0 for none) and the
// letters it makes, as pairs of the letter and the accented letter.
struct DeadKey {
  unsigned long keysym;
  char alone;
  const char* letters;
};

constexpr DeadKey kDeadKeys[] = {
    {XK_dead_grave, '`', "A\xC0" "a\xE0" "E\xC8" "e\xE8" "I\xCC" "i\xEC" "O\xD2" "o\xF2" "U\xD9"
                         "u\xF9"},
    {XK_dead_acute, '\xB4', "A\xC1" "a\xE1" "E\xC9" "e\xE9" "I\xCD" "i\xED" "O\xD3" "o\xF3"
                            "U\xDA" "u\xFA" "Y\xDD" "y\xFD"},
    {XK_dead_circumflex, '^', "A\xC2" "a\xE2" "E\xCA" "e\xEA" "I\xCE" "i\xEE" "O\xD4" "o\xF4"
                              "U\xDB" "u\xFB"},
    {XK_dead_tilde, '~', "A\xC3" "a\xE3" "N\xD1" "n\xF1" "O\xD5" "o\xF5"},
    {XK_dead_diaeresis, '\xA8', "A\xC4" "a\xE4" "E\xCB" "e\xEB" "I\xCF" "i\xEF" "O\xD6" "o\xF6"
                                "U\xDC" "u\xFC" "Y\x9F" "y\xFF"},
    {XK_dead_cedilla, '\xB8', "C\xC7" "c\xE7"},
    {XK_dead_abovering, '\xB0', "A\xC5" "a\xE5"},
    {XK_dead_caron, 0, "S\x8A" "s\x9A" "Z\x8E" "z\x9E"},
};
// clang-format on

// The code point a key symbol types; 0 for none.
uint32_t CodePointOf(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<uint32_t>(keysym);
  if ((keysym & 0xFF000000UL) == 0x01000000UL) return static_cast<uint32_t>(keysym & 0xFFFFFF);
  for (const auto& symbol : kBeyondLatin1)
    if (symbol.keysym == keysym) return symbol.codePoint;
  return 0;
}

int VirtualKeyOf(unsigned long keysym, unsigned long baseKeysym) {
  for (const KeysymKey& key : kKeypad)
    if (key.keysym == keysym) return key.virtualKey;
  for (const KeysymKey& key : kNamed)
    if (key.keysym == baseKeysym) return key.virtualKey;
  return detail::display::VirtualKeyOfCharacter(CodePointOf(baseKeysym));
}

const DeadKey* DeadKeyOf(unsigned long keysym) {
  for (const DeadKey& dead : kDeadKeys)
    if (dead.keysym == keysym) return &dead;
  return nullptr;
}

bool IsModifier(unsigned long keysym) {
  return (keysym >= XK_Shift_L && keysym <= XK_Hyper_R) ||
         (keysym >= XK_ISO_Lock && keysym <= XK_ISO_Level5_Lock) || keysym == XK_Mode_switch ||
         keysym == XK_Num_Lock;
}

}  // namespace

void X11Keys::Key(bool down, unsigned keycode, unsigned long keysym, unsigned long baseKeysym,
                  unsigned state, const std::string* committed) {
  if (!down) {
    if (composed_.erase(keycode) != 0) return;
    const auto pressed = down_.find(keycode);
    const int virtualKey =
        pressed != down_.end() ? pressed->second : VirtualKeyOf(keysym, baseKeysym);
    if (pressed != down_.end()) down_.erase(pressed);
    if (virtualKey != 0) input::Key(virtualKey, false);
    return;
  }
  // Text typed with Ctrl or Alt held is a shortcut, not a character.
  const bool typesText = (state & (ControlMask | Mod1Mask)) == 0;
  if (committed == nullptr && !IsModifier(keysym)) {
    if (DeadKeyOf(keysym) != nullptr) {
      if (const DeadKey* waiting = DeadKeyOf(deadKey_); waiting != nullptr && waiting->alone != 0)
        input::Char(static_cast<BYTE>(waiting->alone));
      deadKey_ = keysym;
      return;
    }
    if (const DeadKey* waiting = DeadKeyOf(deadKey_)) {
      deadKey_ = 0;
      const uint32_t typed = CodePointOf(keysym);
      const char* letters = waiting->letters;
      for (size_t i = 0; typed != 0 && typed < 0x80 && letters[i] != '\0'; i += 2) {
        if (static_cast<uint32_t>(letters[i]) != typed) continue;
        input::Char(static_cast<BYTE>(letters[i + 1]));
        composed_.insert(keycode);
        return;
      }
      if (waiting->alone != 0) input::Char(static_cast<BYTE>(waiting->alone));
      if (typed == ' ') {
        composed_.insert(keycode);
        return;
      }
    }
  }
  // The characters beyond ASCII it types (TranslateMessage makes the rest
  // of the virtual key).
  std::string high;
  if (typesText) {
    const std::string typed =
        committed != nullptr
            ? Windows1252FromUtf8(*committed)
            : std::string(1, static_cast<char>(Windows1252OfCodePoint(CodePointOf(keysym))));
    for (const char c : typed)
      if (static_cast<unsigned char>(c) >= 0x80) high += c;
  }
  if (keycode != 0) {
    int virtualKey = VirtualKeyOf(keysym, baseKeysym);
    // A letter beyond ASCII on a key whose own symbol is ASCII (Shift or
    // AltGr on another layout): the key must not type its US character too.
    const uint32_t base = CodePointOf(baseKeysym);
    if (!high.empty() && base != 0 && base < 0x80) virtualKey = kVkNoCharacter;
    if (virtualKey != 0) {
      down_[keycode] = virtualKey;
      input::Key(virtualKey, true);
    }
  }
  for (const char c : high) input::Char(static_cast<BYTE>(c));
}

void X11Keys::ReleaseAll() {
  for (const auto& [keycode, virtualKey] : down_) input::Key(virtualKey, false);
  down_.clear();
  composed_.clear();
  deadKey_ = 0;
}

}  // namespace orvanta::display
