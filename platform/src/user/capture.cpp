// SetCapture, ClipCursor, the cursor position and the key states.
#include "user/capture.h"

#include <algorithm>
#include <array>
#include <optional>

#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

struct InputState {
  HWND capture = 0;
  std::optional<RECT> cursorClip;
  POINT cursor{0, 0};
  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
  std::array<bool, 256> wasDown{};
  std::array<bool, 256> wasToggled{};
};

void SetKey(std::array<bool, 256>& down, std::array<bool, 256>& toggled, int virtualKey, bool on) {
  const auto key = static_cast<size_t>(virtualKey & 0xFF);
  if (on && !down[key]) toggled[key] = !toggled[key];
  down[key] = on;
}

InputState& State() {
  static InputState state;
  return state;
}

}  // namespace

POINT CursorPosition() { return State().cursor; }

void SetCursorPosition(POINT point) {
  InputState& state = State();
  RECT bounds{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (state.cursorClip) bounds = *state.cursorClip;
  state.cursor.x = std::clamp(point.x, bounds.left, std::max(bounds.left, bounds.right - 1));
  state.cursor.y = std::clamp(point.y, bounds.top, std::max(bounds.top, bounds.bottom - 1));
}

bool IsKeyDown(int virtualKey) { return State().down[static_cast<size_t>(virtualKey & 0xFF)]; }
bool IsKeyToggled(int virtualKey) {
  return State().toggled[static_cast<size_t>(virtualKey & 0xFF)];
}

void SetKeyDown(int virtualKey, bool down) {
  InputState& state = State();
  SetKey(state.down, state.toggled, virtualKey, down);
}

bool WasKeyDown(int virtualKey) { return State().wasDown[static_cast<size_t>(virtualKey & 0xFF)]; }
bool WasKeyToggled(int virtualKey) {
  return State().wasToggled[static_cast<size_t>(virtualKey & 0xFF)];
}

void TakeKeyStateOf(const MSG& msg) {
  InputState& state = State();
  auto set = [&state](int vk, bool on) { SetKey(state.wasDown, state.wasToggled, vk, on); };
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: set(msg.wParam, true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: set(msg.wParam, false); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP: set(VK_MBUTTON, false); break;
    default: break;
  }
}

void ReleaseCaptureOf(HWND window) {
  InputState& state = State();
  if (state.capture != 0 && IsSelfOrDescendant(state.capture, window)) state.capture = 0;
}

void ResetInputState() { State() = InputState{}; }

}  // namespace orvanta::detail

using namespace orvanta::detail;

HWND SetCapture(HWND window) {
  InputState& state = State();
  const HWND previous = state.capture;
  if (FindWindowObject(window) != nullptr) state.capture = window;
  return previous;
}

void ReleaseCapture() { State().capture = 0; }

HWND GetCapture() {
  InputState& state = State();
  if (state.capture != 0 && FindWindowObject(state.capture) == nullptr) state.capture = 0;
  return state.capture;
}

void ClipCursor(const RECT FAR* rect) {
  InputState& state = State();
  if (rect == nullptr) {
    state.cursorClip.reset();
  } else {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT clip = Intersection(Normalized(*rect), screen);
    state.cursorClip = IsEmptyRect(clip) ? screen : clip;
  }
  SetCursorPosition(state.cursor);
}

void GetClipCursor(LPRECT rect) {
  if (rect == nullptr) return;
  const InputState& state = State();
  *rect = state.cursorClip
              ? *state.cursorClip
              : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void GetCursorPos(LPPOINT point) {
  if (point != nullptr) *point = State().cursor;
}

void SetCursorPos(int x, int y) { SetCursorPosition(POINT{x, y}); }

int GetKeyState(int virtualKey) {
  int state = WasKeyDown(virtualKey) ? static_cast<int16_t>(0x8000) : 0;
  if (WasKeyToggled(virtualKey)) state |= 1;
  return state;
}

int GetAsyncKeyState(int virtualKey) {
  return IsKeyDown(virtualKey) ? static_cast<int16_t>(0x8000) : 0;
}
