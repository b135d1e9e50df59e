// SendMessage and CallWindowProc.
#include "user/send_message.h"

#include "guarded.h"
#include "tasks/scheduler.h"
#include "user/window_tree.h"

namespace orvanta::detail {

LRESULT CallProcOfWindow(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* object = FindAnyWindowObject(window);
  if (object != nullptr) object->activeCalls++;
  // A procedure that throws has done nothing: 0, as for a message not handled.
  const LRESULT result =
      Guarded(Component::User, "window procedure, message", message, LRESULT{0}, [&] {
        return proc != nullptr ? proc(window, message, wParam, lParam)
                               : DefWindowProc(window, message, wParam, lParam);
      });
  if (object != nullptr) {
    object->activeCalls--;
    ReleaseWindowObjectIfIdle(window);
  }
  return result;
}

// A window of another task is handled by that task, the sender waiting.
LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* object = FindWindowObject(window);
  if (object == nullptr) return 0;
  if (object->task != 0 && object->task != CurrentTask() && IsLiveTask(object->task))
    return SendToTask(object->task, window, message, wParam, lParam);
  return CallProcOfWindow(object->proc, window, message, wParam, lParam);
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND top : TopLevelWindows()) SendToWindow(top, message, wParam, lParam);
    return 0;
  }
  return SendToWindow(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallProcOfWindow(proc, window, message, wParam, lParam);
}

BOOL InSendMessage() { return ServingSentMessage() ? TRUE : FALSE; }
