// SetFocus, SetActiveWindow and the moving of both when windows go.
#include "user/focus.h"

#include <vector>

#include "user/send_message.h"
#include "user/update_region.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

struct FocusState {
  HWND focus = 0;
  HWND active = 0;
};

FocusState& State() {
  static FocusState state;
  return state;
}

bool CanTakeActivation(HWND handle, HWND leaving) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr && handle != leaving && !window->destroying &&
         !IsSelfOrDescendant(handle, leaving) && (window->style & WS_VISIBLE) != 0 &&
         (window->style & WS_DISABLED) == 0 && IsTopLevel(*window);
}

HTASK TaskOf(HWND window) {
  const Window* object = FindWindowObject(window);
  return object != nullptr ? object->task : 0;
}

// Tells the top-level windows of a task that it gains or loses the
// activation; lParam names the task it goes to or comes from.
void SendActivateApp(HTASK task, BOOL active, HTASK other) {
  std::vector<HWND> tops;
  for (HWND top : TopLevelWindows())
    if (TaskOf(top) == task) tops.push_back(top);
  for (HWND top : tops)
    if (FindWindowObject(top) != nullptr)
      SendToWindow(top, WM_ACTIVATEAPP, active, static_cast<LPARAM>(other));
}

void Deactivate(HWND old, HWND next) {
  if (FindWindowObject(old) == nullptr) return;
  SendToWindow(old, WM_NCACTIVATE, FALSE, 0);
  SendToWindow(old, WM_ACTIVATE, WA_INACTIVE,
               static_cast<LPARAM>(MAKELONG(next, IsIconic(old) ? 1 : 0)));
}

}  // namespace

void ActivateWindow(HWND handle, WPARAM how) {
  FocusState& state = State();
  const HWND top = TopLevelOf(handle);
  Window* window = FindWindowObject(top);
  if (window == nullptr || top == state.active) return;
  const HWND old = state.active;
  const bool hadActive = old != 0 && FindWindowObject(old) != nullptr;
  const HTASK oldTask = hadActive ? TaskOf(old) : 0;
  const HTASK newTask = window->task;
  Deactivate(old, top);
  state.active = top;
  // Activation that moves to another task's window: the task it leaves
  // hears of it, then the task it goes to.
  if (hadActive && oldTask != newTask) SendActivateApp(oldTask, FALSE, newTask);
  if (!hadActive || oldTask != newTask) SendActivateApp(newTask, TRUE, oldTask);
  if ((window = FindWindowObject(top)) == nullptr) return;
  // The active window comes to the top of the z-order.
  const auto& tops = TopLevelWindows();
  if (!tops.empty() && tops.front() != top) RestackWindow(top, HWND_TOP);
  SendToWindow(top, WM_NCACTIVATE, TRUE, 0);
  SendToWindow(top, WM_ACTIVATE, how, static_cast<LPARAM>(MAKELONG(old, IsIconic(top) ? 1 : 0)));
}

// The window activation passes to when `handle` gives it up: its owner,
// else the first top-level window that can take it; 0 when none can.
HWND NextToActivate(const Window& window, HWND handle) {
  if (CanTakeActivation(window.owner, handle)) return window.owner;
  for (HWND top : TopLevelWindows())
    if (CanTakeActivation(top, handle)) return top;
  return 0;
}

void MoveFocusAndActivationAway(HWND handle) {
  FocusState& state = State();
  const Window* window = FindAnyWindowObject(handle);
  if (window == nullptr) return;
  if (state.focus != 0 && IsSelfOrDescendant(state.focus, handle) && !IsTopLevel(*window)) {
    const Window* parent = FindWindowObject(window->parent);
    SetFocus(parent != nullptr && !parent->destroying ? window->parent : 0);
  }
  if (state.active != handle) return;
  const HWND next = NextToActivate(*window, handle);
  if (next != 0) {
    ActivateWindow(next, WA_ACTIVE);
    return;
  }
  Deactivate(handle, 0);
  state.active = 0;
  SendActivateApp(window->task, FALSE, 0);
  if (state.focus != 0 && IsSelfOrDescendant(state.focus, handle)) SetFocus(0);
}

void MoveActivationFromIcon(HWND handle) {
  FocusState& state = State();
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  // An icon holds no focus: its keys come to it as system keys.
  if (state.focus != 0 && IsSelfOrDescendant(state.focus, handle)) SetFocus(0);
  if (state.active != handle || (window = FindWindowObject(handle)) == nullptr) return;
  const HWND next = NextToActivate(*window, handle);
  if (next != 0) ActivateWindow(next, WA_ACTIVE);
}

void ResetFocus() { State() = FocusState{}; }

}  // namespace orvanta::detail

using namespace orvanta::detail;

HWND SetFocus(HWND handle) {
  FocusState& state = State();
  const HWND previous = state.focus;
  if (handle == 0) {
    state.focus = 0;
    if (previous != 0) SendToWindow(previous, WM_KILLFOCUS, 0, 0);
    return previous;
  }
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & WS_DISABLED) != 0 || window->destroying) return 0;
  const HWND top = TopLevelOf(handle);
  if (top != state.active) {
    ActivateWindow(top, WA_ACTIVE);
    if (FindWindowObject(handle) == nullptr) return 0;
  }
  if (state.focus == handle) return previous;
  const HWND old = state.focus;
  if (old != 0) SendToWindow(old, WM_KILLFOCUS, handle, 0);
  if (FindWindowObject(handle) == nullptr) return previous;
  state.focus = handle;
  SendToWindow(handle, WM_SETFOCUS, old, 0);
  return previous;
}

HWND GetFocus() {
  FocusState& state = State();
  if (state.focus != 0 && FindWindowObject(state.focus) == nullptr) state.focus = 0;
  return state.focus;
}

HWND SetActiveWindow(HWND handle) {
  const HWND previous = State().active;
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsTopLevel(*window)) return 0;
  ActivateWindow(handle, WA_ACTIVE);
  return previous;
}

HWND GetActiveWindow() {
  FocusState& state = State();
  if (state.active != 0 && FindWindowObject(state.active) == nullptr) state.active = 0;
  return state.active;
}
