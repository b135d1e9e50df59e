// TranslateMessage: the characters of key presses on a US keyboard, in
// Windows-1252.
#include <cctype>

#include "user/capture.h"
#include "win16/user.h"

namespace {

// 0 when the key gives no character.
int CharacterOf(int vk) {
  const bool shift = orvanta::detail::WasKeyDown(VK_SHIFT);
  const bool control = orvanta::detail::WasKeyDown(VK_CONTROL);
  const bool caps = orvanta::detail::WasKeyToggled(VK_CAPITAL);
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return vk - 'A' + 1;
    return (shift != caps) ? vk : std::tolower(vk);
  }
  if (control) {
    switch (vk) {
      case VK_BACK: return 0x7F;
      case VK_RETURN: return 0x0A;
      case 0xDB: return 0x1B;  // [
      case 0xDC: return 0x1C;  // backslash
      case 0xDD: return 0x1D;  // ]
      default: return 0;
    }
  }
  if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG FAR* msg) {
  if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const int character = CharacterOf(msg->wParam);
  if (character == 0) return FALSE;
  const UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  PostMessage(msg->hwnd, message, static_cast<WPARAM>(character), msg->lParam);
  return TRUE;
}
