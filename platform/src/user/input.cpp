// Input from the presenter or a harness, turned into queued messages with
// Windows' routing: the capture, else the window under the cursor; keys to
// the focus, else (as system keys) to the active window.
#include "orvanta/input.h"

#include <chrono>
#include <cstdlib>

#include "user/capture.h"
#include "user/focus.h"
#include "user/message_queue.h"
#include "user/send_message.h"
#include "user/window_class.h"
#include "user/window_tree.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr DWORD kDoubleClickTime = 500;

struct ClickState {
  HWND window = 0;
  UINT message = 0;  // the button-down message of the last click
  DWORD time = 0;
  POINT point{0, 0};
};

struct InputClock {
  std::function<DWORD()> clock;
  ClickState lastClick;
};

InputClock& Clock() {
  static InputClock clock;
  return clock;
}

LPARAM PackPoint(POINT p) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

WPARAM MouseKeys() {
  WPARAM keys = 0;
  if (IsKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (IsKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (IsKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (IsKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (IsKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

struct MouseTarget {
  HWND window = 0;
  LRESULT hit = HTNOWHERE;
};

MouseTarget TargetAt(POINT screen) {
  if (const HWND capture = GetCapture()) return MouseTarget{capture, HTCLIENT};
  HWND window = WindowFromPoint(screen);
  if (window == 0) return MouseTarget{};
  const Window* object = FindWindowObject(window);
  if (object != nullptr && (object->style & WS_DISABLED) != 0) return MouseTarget{window, HTERROR};
  const LRESULT hit = SendToWindow(window, WM_NCHITTEST, 0, PackPoint(screen));
  return MouseTarget{window, hit};
}

// Posts a mouse message in its client or non-client form. `clientMessage`
// is the WM_ message of the client area.
void PostMouse(const MouseTarget& target, UINT clientMessage, POINT screen) {
  if (target.hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target.window, &client);
    PostInputMessage(target.window, clientMessage, MouseKeys(), PackPoint(client));
  } else if (target.hit != HTERROR && target.hit != HTNOWHERE && target.hit != HTTRANSPARENT) {
    const UINT nc = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    PostInputMessage(target.window, nc, static_cast<WPARAM>(target.hit), PackPoint(screen));
  }
}

int ScanCodeOf(int vk) {
  static const char kLetters[] =
      "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19"
      "\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
  if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned char>(kLetters[vk - 'A']);
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
  switch (vk) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: return 0;
  }
}

bool IsExtendedKey(int vk) {
  return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE ||
         vk == VK_DIVIDE || vk == VK_NUMLOCK;
}

}  // namespace

DWORD InputTime() {
  const auto& clock = Clock().clock;
  return clock ? clock() : GetTickCount();
}

}  // namespace orvanta::detail

namespace orvanta::input {

using namespace orvanta::detail;

void SetInputClock(std::function<DWORD()> clock) { Clock().clock = std::move(clock); }

void MouseMove(int x, int y) {
  SetCursorPosition(POINT{x, y});
  const POINT screen = CursorPosition();
  const MouseTarget target = TargetAt(screen);
  if (target.window == 0) return;
  if (GetCapture() == 0) {
    SendToWindow(target.window, WM_SETCURSOR, target.window,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(target.hit), WM_MOUSEMOVE)));
  }
  PostMouse(target, WM_MOUSEMOVE, screen);
}

void MouseButton(Button button, bool down) {
  const int vk = button == Button::Left    ? VK_LBUTTON
                 : button == Button::Right ? VK_RBUTTON
                                           : VK_MBUTTON;
  const UINT downMessage = button == Button::Left    ? WM_LBUTTONDOWN
                           : button == Button::Right ? WM_RBUTTONDOWN
                                                     : WM_MBUTTONDOWN;
  SetKeyDown(vk, down);
  const POINT screen = CursorPosition();
  const MouseTarget target = TargetAt(screen);
  if (target.window == 0) return;
  if (!down) {
    PostMouse(target, downMessage + 1, screen);
    return;
  }
  if (GetCapture() == 0) {
    const HWND top = TopLevelOf(target.window);
    if (top != 0 && top != GetActiveWindow()) {
      const LRESULT how =
          SendToWindow(target.window, WM_MOUSEACTIVATE, top,
                       static_cast<LPARAM>(MAKELONG(static_cast<WORD>(target.hit), downMessage)));
      if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) ActivateWindow(top, WA_CLICKACTIVE);
      if (how == MA_ACTIVATEANDEAT || how == 4 /* MA_NOACTIVATEANDEAT */) return;
    }
    if (FindWindowObject(target.window) == nullptr) return;
    SendToWindow(target.window, WM_SETCURSOR, target.window,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(target.hit), downMessage)));
  }
  // A second press soon after and near the first is a double click, for
  // windows whose class asks for them (the non-client area always has them).
  ClickState& last = Clock().lastClick;
  const DWORD now = InputTime();
  const Window* object = FindWindowObject(target.window);
  const bool wantsDouble =
      target.hit != HTCLIENT || (object != nullptr && object->windowClass != nullptr &&
                                 (object->windowClass->style & CS_DBLCLKS) != 0);
  const bool isDouble = wantsDouble && last.window == target.window &&
                        last.message == downMessage && now - last.time <= kDoubleClickTime &&
                        std::abs(screen.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(screen.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (isDouble) {
    last = ClickState{};
    PostMouse(target, downMessage + 2, screen);
  } else {
    last = ClickState{target.window, downMessage, now, screen};
    PostMouse(target, downMessage, screen);
  }
}

void Key(int virtualKey, bool down) {
  const bool wasDown = IsKeyDown(virtualKey);
  SetKeyDown(virtualKey, down);
  const bool alt = IsKeyDown(VK_MENU) || (!down && virtualKey == VK_MENU);
  HWND target = GetFocus();
  bool system = alt && !IsKeyDown(VK_CONTROL);
  if (virtualKey == VK_F10) system = true;
  if (target == 0) {
    // Without a focus the active window gets the keys as system keys.
    target = GetActiveWindow();
    system = true;
  }
  if (target == 0) return;
  DWORD lParam = 1u | (static_cast<DWORD>(ScanCodeOf(virtualKey)) << 16);
  if (IsExtendedKey(virtualKey)) lParam |= 1u << 24;
  if (alt) lParam |= 1u << 29;
  if (wasDown) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  const UINT message =
      down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostInputMessage(target, message, static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam));
}

void Char(BYTE character) {
  const HWND focus = GetFocus();
  if (focus != 0) PostInputMessage(focus, WM_CHAR, character, 1);
}

}  // namespace orvanta::input
