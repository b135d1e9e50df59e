// Host key and text events as the SDL2 and X11 presenters deliver them:
// the key messages and characters a window with the focus receives after
// TranslateMessage. And text between UTF-8 and Windows-1252.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <string>
#include <vector>

#include "orvanta/display.h"
#include "window_test_support.h"

// Last: X.h names macros (None) that the headers above use as names.
// clang-format off
#define XK_PUBLISHING
#include <X11/X.h>
#include <X11/keysym.h>
// clang-format on

namespace {

using window_test::Log;
using window_test::Logged;

SDL_Event KeyEvent(bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
  return e;
}

struct Key {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
};

// Presses `key` with `held` held down around it, as the host reports it.
std::vector<SDL_Event> Chord(std::vector<Key> held, Key key, Uint16 mod) {
  std::vector<SDL_Event> events;
  Uint16 now = mod & (KMOD_NUM | KMOD_CAPS);
  for (const Key& h : held) events.push_back(KeyEvent(true, h.scancode, h.keycode, now));
  now = mod;
  events.push_back(KeyEvent(true, key.scancode, key.keycode, now));
  events.push_back(KeyEvent(false, key.scancode, key.keycode, now));
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    events.push_back(KeyEvent(false, it->scancode, it->keycode, now));
  return events;
}

constexpr Key kCtrl{SDL_SCANCODE_LCTRL, SDLK_LCTRL};
constexpr Key kShift{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT};
constexpr Key kAlt{SDL_SCANCODE_LALT, SDLK_LALT};

struct Message {
  UINT message;
  WPARAM wParam;
  bool operator==(const Message&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Message& m) {
  return out << "{0x" << std::hex << m.message << ", 0x" << m.wParam << std::dec << "}";
}

struct KeyCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<Message> expected;  // key-down and character messages, in order
};

class DisplayKeys : public window_test::WindowTest {
 protected:
  // The key-down and character messages of the focus window after `deliver`.
  static std::vector<Message> Typed(HWND window, const std::function<void()>& deliver) {
    Log().clear();
    deliver();
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::vector<Message> seen;
    for (const Logged& m : Log()) {
      if (m.hwnd != window) continue;
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_CHAR ||
          m.message == WM_SYSCHAR)
        seen.push_back(Message{m.message, m.wParam});
    }
    return seen;
  }
};

TEST_F(DisplayKeys, HostEventsBecomeVirtualKeysAndWindows1252Characters) {
  const HWND window = CreateWindow("TESTWND", "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                   100, 0, 0, window_test::kInstance, nullptr);
  ASSERT_NE(window, 0);
  SetFocus(window);

  const std::vector<KeyCase> cases = {
      {"Ctrl+W, a control character for accelerators",
       Chord({kCtrl}, {SDL_SCANCODE_W, SDLK_w}, KMOD_LCTRL),
       {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'W'}, {WM_CHAR, 0x17}}},
      {"Shift+A",
       Chord({kShift}, {SDL_SCANCODE_A, SDLK_a}, KMOD_LSHIFT),
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}}},
      {"a letter follows the layout's symbol, not the key's place",
       Chord({}, {SDL_SCANCODE_Q, SDLK_a}, KMOD_NONE),
       {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}},
      {"Alt+F for the menu",
       Chord({kAlt}, {SDL_SCANCODE_F, SDLK_f}, KMOD_LALT),
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'F'}, {WM_SYSCHAR, 'f'}}},
      {"Page Down",
       Chord({}, {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN}, KMOD_NONE),
       {{WM_KEYDOWN, VK_NEXT}}},
      {"keypad 7 with Num Lock",
       Chord({}, {SDL_SCANCODE_KP_7, SDLK_KP_7}, KMOD_NUM),
       {{WM_KEYDOWN, VK_NUMPAD0 + 7}, {WM_CHAR, '7'}}},
      {"keypad 7 without Num Lock is Home",
       Chord({}, {SDL_SCANCODE_KP_7, SDLK_KP_7}, KMOD_NONE),
       {{WM_KEYDOWN, VK_HOME}}},
      {"keypad period without Num Lock is Delete",
       Chord({}, {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD}, KMOD_NONE),
       {{WM_KEYDOWN, VK_DELETE}}},
      {"keypad Enter and plus",
       [] {
         auto e = Chord({}, {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER}, KMOD_NONE);
         auto plus = Chord({}, {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS}, KMOD_NONE);
         e.insert(e.end(), plus.begin(), plus.end());
         return e;
       }(),
       {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYDOWN, VK_ADD}, {WM_CHAR, '+'}}},
      {"Shift+semicolon",
       Chord({kShift}, {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON}, KMOD_LSHIFT),
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 0xBA}, {WM_CHAR, ':'}}},
      {"F10 is a system key",
       Chord({}, {SDL_SCANCODE_F10, SDLK_F10}, KMOD_NONE),
       {{WM_SYSKEYDOWN, VK_F10}}},
      {"a letter beyond ASCII: its key makes no character, its text does",
       [] {
         auto e = Chord({}, {SDL_SCANCODE_APOSTROPHE, 0xE4}, KMOD_NONE);
         e.insert(e.begin() + 1, TextEvent("\xC3\xA4"));  // U+00E4
         return e;
       }(),
       {{WM_KEYDOWN, 0xE2}, {WM_CHAR, 0xE4}}},
      {"text input: the euro sign is 0x80; ASCII and letters Windows-1252 lacks give nothing",
       {TextEvent("\xE2\x82\xAC"), TextEvent("a"), TextEvent("\xE4\xB8\xAD")},
       {{WM_CHAR, 0x80}}},
      {"a key Windows has no virtual key for",
       Chord({}, {SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY}, KMOD_NONE),
       {}},
  };

  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Typed(window,
                    [&] {
                      for (const SDL_Event& e : c.events) orvanta::display::DeliverKeyboardEvent(e);
                    }),
              c.expected);
  }
}

// An X11 key as the server reports it: its keycode, the symbol the
// modifiers make and the key's own, the modifier mask.
struct XKey {
  unsigned keycode;
  unsigned long keysym;
  unsigned long base;
  unsigned state = 0;
};

constexpr XKey kXCtrl{37, XK_Control_L, XK_Control_L};
constexpr XKey kXShift{50, XK_Shift_L, XK_Shift_L};
constexpr XKey kXAlt{64, XK_Alt_L, XK_Alt_L};
constexpr XKey kXAltGr{108, XK_ISO_Level3_Shift, XK_ISO_Level3_Shift};

struct XKeyCase {
  const char* name;
  std::vector<XKey> held;  // pressed in order before the keys, released after
  std::vector<XKey> keys;  // each pressed and released
  std::vector<Message> expected;
  const char* committed = nullptr;  // an input method's text for the first key
};

TEST_F(DisplayKeys, X11KeysBecomeVirtualKeysAndWindows1252Characters) {
  const HWND window = CreateWindow("TESTWND", "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                   100, 0, 0, window_test::kInstance, nullptr);
  ASSERT_NE(window, 0);
  SetFocus(window);
  const std::vector<XKeyCase> cases = {
      {"Ctrl+W",
       {kXCtrl},
       {{25, 'w', 'w', ControlMask}},
       {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'W'}, {WM_CHAR, 0x17}}},
      {"Shift+A",
       {kXShift},
       {{38, 'A', 'a', ShiftMask}},
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}}},
      {"a letter follows the layout's symbol",
       {},
       {{24, 'a', 'a'}},
       {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}},
      {"Alt+F for the menu",
       {kXAlt},
       {{41, 'f', 'f', Mod1Mask}},
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'F'}, {WM_SYSCHAR, 'f'}}},
      {"keypad 7 with Num Lock",
       {},
       {{79, XK_KP_7, XK_KP_Home, Mod2Mask}},
       {{WM_KEYDOWN, VK_NUMPAD0 + 7}, {WM_CHAR, '7'}}},
      {"keypad 7 without Num Lock is Home",
       {},
       {{79, XK_KP_Home, XK_KP_Home}},
       {{WM_KEYDOWN, VK_HOME}}},
      {"keypad period without Num Lock is Delete",
       {},
       {{91, XK_KP_Delete, XK_KP_Delete}},
       {{WM_KEYDOWN, VK_DELETE}}},
      {"Shift+Tab",
       {kXShift},
       {{23, XK_ISO_Left_Tab, XK_Tab, ShiftMask}},
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_TAB}, {WM_CHAR, '\t'}}},
      {"F10 is a system key", {}, {{76, XK_F10, XK_F10}}, {{WM_SYSKEYDOWN, VK_F10}}},
      {"a letter beyond ASCII on its own key",
       {},
       {{34, XK_udiaeresis, XK_udiaeresis}},
       {{WM_KEYDOWN, 0xE2}, {WM_CHAR, 0xFC}}},
      {"AltGr+E is the euro sign alone",
       {kXAltGr},
       {{26, XK_EuroSign, 'e', 0x80}},
       {{WM_KEYDOWN, 0xE2}, {WM_CHAR, 0x80}}},
      {"a dead accent and a letter make one letter",
       {},
       {{21, XK_dead_acute, XK_dead_acute}, {26, 'e', 'e'}},
       {{WM_CHAR, 0xE9}}},
      {"a capital with Shift between",
       {},
       {{21, XK_dead_diaeresis, XK_dead_diaeresis}, kXShift, {30, 'U', 'u', ShiftMask}},
       {{WM_KEYDOWN, VK_SHIFT}, {WM_CHAR, 0xDC}}},
      {"a dead accent and space type the accent",
       {},
       {{21, XK_dead_acute, XK_dead_acute}, {65, ' ', ' '}},
       {{WM_CHAR, 0xB4}}},
      {"a dead accent and a letter it lacks type both",
       {},
       {{21, XK_dead_diaeresis, XK_dead_diaeresis}, {53, 'x', 'x'}},
       {{WM_CHAR, 0xA8}, {WM_KEYDOWN, 'X'}, {WM_CHAR, 'x'}}},
      {"an input method's text",
       {},
       {{47, XK_adiaeresis, XK_semicolon}},
       {{WM_KEYDOWN, 0xE2}, {WM_CHAR, 0xE4}},
       "\xC3\xA4"},
      {"a key Windows has no virtual key for", {}, {{172, 0x1008FF14, 0x1008FF14}}, {}},
  };
  for (const XKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::display::X11Keys keys;
    EXPECT_EQ(Typed(window,
                    [&] {
                      const std::string text = c.committed != nullptr ? c.committed : "";
                      for (const XKey& k : c.held) keys.Key(true, k.keycode, k.keysym, k.base, 0);
                      for (size_t i = 0; i < c.keys.size(); ++i) {
                        const XKey& k = c.keys[i];
                        const std::string* committed =
                            c.committed != nullptr && i == 0 ? &text : nullptr;
                        keys.Key(true, k.keycode, k.keysym, k.base, k.state, committed);
                        keys.Key(false, k.keycode, k.keysym, k.base, k.state);
                      }
                      for (auto it = c.held.rbegin(); it != c.held.rend(); ++it)
                        keys.Key(false, it->keycode, it->keysym, it->base, 0);
                    }),
              c.expected);
  }
  // Keys held when the window loses the keyboard go up.
  orvanta::display::X11Keys keys;
  keys.Key(true, kXShift.keycode, kXShift.keysym, kXShift.base, 0);
  Typed(window, [] {});
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  keys.ReleaseAll();
  Typed(window, [] {});
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST(DisplayText, ConvertsBetweenUtf8AndWindows1252) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string ansi;
  };
  const std::vector<Case> cases = {
      {"letters of Western Europe",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xC3\xA0 Z\xC3\xBCrich",
       "Gr\xFC\xDF"
       "e \xE0 Z\xFCrich"},
      {"the codes 0x80 to 0x9F", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xA0",
       "\x80 \x93q\x94 \x8A"},
      {"line ends", "one\ntwo\n", "one\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(orvanta::display::Windows1252FromUtf8(c.utf8), c.ansi);
    EXPECT_EQ(orvanta::display::Utf8FromWindows1252(c.ansi), c.utf8);
  }
  // What Windows-1252 cannot hold is dropped, and so are broken sequences.
  EXPECT_EQ(orvanta::display::Windows1252FromUtf8("a\xE4\xB8\xAD"
                                                  "b\xC3"
                                                  "c\xFF"
                                                  "d\xF0\x9F\x98\x80"),
            "abcd");
  // A lone CR stays; CR LF from the host is not doubled.
  EXPECT_EQ(orvanta::display::Windows1252FromUtf8("a\rb\r\nc"), "a\rb\r\nc");
}

TEST(DisplayChoice, TestsRunHeadless) {
  EXPECT_EQ(orvanta::display::ActivePresenter(), orvanta::display::PresenterKind::Headless);
}

}  // namespace
