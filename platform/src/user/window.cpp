// CreateWindow and DestroyWindow.
#include <algorithm>
#include <memory>

#include "orvanta/tasks.h"
#include "orvanta/testing.h"
#include "tasks/scheduler.h"
#include "tasks/task_life.h"
#include "user/capture.h"
#include "user/clipboard.h"
#include "user/focus.h"
#include "user/message_queue.h"
#include "user/scroll_bars.h"
#include "user/send_message.h"
#include "user/update_region.h"
#include "user/window_class.h"
#include "user/window_position.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

// The place CW_USEDEFAULT gives the n-th overlapped window: cascading down
// from the top left, three quarters of the screen.
RECT DefaultPlace(int x, int y, int width, int height) {
  static int cascade = 0;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (x == CW_USEDEFAULT) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    x = y = step * (cascade++ % 8);
  }
  if (width == CW_USEDEFAULT) {
    width = screenWidth * 3 / 4;
    height = screenHeight * 3 / 4;
  }
  return RECT{x, y, x + width, y + height};
}

void SendMinMaxInfo(Window& window, RECT& rect) {
  MINMAXINFO info{};
  const RECT maximized = MaximizedRect(window);
  info.ptMaxSize = POINT{maximized.right - maximized.left, maximized.bottom - maximized.top};
  info.ptMaxPosition = POINT{maximized.left, maximized.top};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = POINT{info.ptMaxSize.x, info.ptMaxSize.y};
  SendToWindow(window.handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The new size is kept within the tracking limits.
  const int width = std::clamp<int>(rect.right - rect.left, info.ptMinTrackSize.x,
                                    std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  const int height = std::clamp<int>(rect.bottom - rect.top, info.ptMinTrackSize.y,
                                     std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
}

// WM_DESTROY goes to a window before its children.
void SendDestroyMessages(HWND handle) {
  Window* window = FindAnyWindowObject(handle);
  if (window == nullptr || window->destroyed) return;
  window->destroying = true;
  SendToWindow(handle, WM_DESTROY, 0, 0);
  window = FindAnyWindowObject(handle);
  if (window == nullptr) return;
  const std::vector<HWND> children = window->children;
  for (HWND child : children) SendDestroyMessages(child);
}

// WM_NCDESTROY goes to the children first; then the window is gone.
void FreeWindow(HWND handle) {
  Window* window = FindAnyWindowObject(handle);
  if (window == nullptr || window->destroyed) return;
  const std::vector<HWND> children = window->children;
  for (HWND child : children) FreeWindow(child);
  window->destroying = true;
  SendToWindow(handle, WM_NCDESTROY, 0, 0);
  window = FindAnyWindowObject(handle);
  if (window == nullptr) return;
  UnlinkWindow(*window);
  window->children.clear();
  window->destroyed = true;
  if (window->windowClass != nullptr) window->windowClass->windowCount--;
  ForgetWindowMessages(handle);
  ForgetScrollBars(handle);
  ClipboardWindowDestroyed(handle);
  ReleaseWindowObjectIfIdle(handle);
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void FAR* param) {
  const HWND desktop = DesktopWindow();
  WindowClass* windowClass = FindClass(className, instance);
  if (windowClass == nullptr) return 0;
  const bool child = (style & WS_CHILD) != 0;
  if (child && FindWindowObject(parent) == nullptr) return 0;
  if (!child && parent != 0 && FindWindowObject(parent) == nullptr) return 0;

  auto object = std::make_unique<Window>();
  object->windowClass = windowClass;
  object->proc = windowClass->proc;
  // An overlapped window always has a caption and a border.
  if (!child && (style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  object->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  object->exStyle = exStyle;
  object->instance = instance;
  object->task = CurrentTask();
  if (child) {
    object->id = menu;
  } else {
    object->menu = menu;
    // Without a menu of its own the window gets its class's menu.
    if (menu == 0 && windowClass->menuNameIsId)
      object->menu = LoadMenu(windowClass->instance, MAKEINTRESOURCE(windowClass->menuId));
    else if (menu == 0 && !windowClass->menuName.empty())
      object->menu = LoadMenu(windowClass->instance, windowClass->menuName.c_str());
    object->owner = parent != 0 ? TopLevelOf(parent) : 0;
  }
  object->extra.assign(static_cast<size_t>(windowClass->windowExtraBytes), 0);

  RECT rect;
  if (child || (style & WS_POPUP) != 0) {
    rect = RECT{x == CW_USEDEFAULT ? 0 : x, x == CW_USEDEFAULT ? 0 : y, 0, 0};
    rect.right = rect.left + (width == CW_USEDEFAULT ? 0 : width);
    rect.bottom = rect.top + (width == CW_USEDEFAULT ? 0 : height);
  } else {
    rect = DefaultPlace(x, y, width, height);
  }
  object->windowRect = rect;
  object->clientRect = rect;
  object->normalRect = rect;

  Window* window = object.get();
  const HWND handle = AddWindowObject(std::move(object));
  if (handle == 0) return 0;
  windowClass->windowCount++;
  // A new child goes below its siblings (creation order is tab order); a
  // new top-level window goes on top.
  LinkWindow(*window, child ? parent : desktop, child ? HWND_BOTTOM : HWND_TOP);

  CREATESTRUCT create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  if ((style & WS_THICKFRAME) != 0 || (style & (WS_POPUP | WS_CHILD)) == 0) {
    SendMinMaxInfo(*window, rect);
  }
  create.x = rect.left;
  create.y = rect.top;
  create.cx = rect.right - rect.left;
  create.cy = rect.bottom - rect.top;
  window->windowRect = rect;
  window->normalRect = rect;

  if (!SendToWindow(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    FreeWindow(handle);
    return 0;
  }
  if ((window = FindWindowObject(handle)) == nullptr) return 0;
  window->clientRect = CalcClientRect(handle, window->windowRect);
  if ((window = FindWindowObject(handle)) == nullptr) return 0;
  if (SendToWindow(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  if ((window = FindWindowObject(handle)) == nullptr) return 0;
  const RECT client = window->clientRect;
  SendToWindow(handle, WM_SIZE, SIZE_RESTORED,
               static_cast<LPARAM>(MAKELONG(static_cast<WORD>(client.right - client.left),
                                            static_cast<WORD>(client.bottom - client.top))));
  SendToWindow(
      handle, WM_MOVE, 0,
      static_cast<LPARAM>(MAKELONG(static_cast<WORD>(client.left), static_cast<WORD>(client.top))));
  if (child && FindWindowObject(handle) != nullptr) {
    SendToWindow(parent, WM_PARENTNOTIFY, WM_CREATE, static_cast<LPARAM>(MAKELONG(handle, menu)));
  }
  if (FindWindowObject(handle) == nullptr) return 0;
  if ((style & WS_MINIMIZE) != 0) {
    ShowWindow(handle, (style & WS_VISIBLE) != 0 ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  } else if ((style & WS_MAXIMIZE) != 0) {
    ShowWindow(handle, SW_SHOWMAXIMIZED);
  } else if ((style & WS_VISIBLE) != 0) {
    ShowWindow(handle, SW_SHOW);
  }
  return FindWindowObject(handle) != nullptr ? handle : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void FAR* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                        instance, param);
}

BOOL DestroyWindow(HWND handle) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || IsDesktop(handle)) return FALSE;
  if (window->destroying) return TRUE;  // already on its way
  window->destroying = true;

  // Owned popups go first.
  if (IsTopLevel(*window)) {
    for (HWND top : TopLevelWindows()) {
      const Window* other = FindWindowObject(top);
      if (other != nullptr && other->owner == handle) DestroyWindow(top);
    }
  }
  if ((window->style & WS_VISIBLE) != 0) {
    SetWindowPos(handle, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  MoveFocusAndActivationAway(handle);
  ReleaseCaptureOf(handle);
  window = FindAnyWindowObject(handle);
  if (window != nullptr && !IsTopLevel(*window)) {
    SendToWindow(window->parent, WM_PARENTNOTIFY, WM_DESTROY,
                 static_cast<LPARAM>(MAKELONG(handle, window->id)));
  }
  SendDestroyMessages(handle);
  // The menu bar goes with its window, unless the program took it back
  // with SetMenu(window, 0) first.
  window = FindAnyWindowObject(handle);
  if (window != nullptr && (window->style & WS_CHILD) == 0 && window->menu != 0) {
    const HMENU menu = window->menu;
    window->menu = 0;
    if (IsMenu(menu)) DestroyMenu(menu);
  }
  FreeWindow(handle);
  return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowObject(window) != nullptr ? TRUE : FALSE; }

HTASK GetWindowTask(HWND window) {
  const Window* object = FindWindowObject(window);
  return object != nullptr ? object->task : 0;
}

namespace orvanta::detail {

void DestroyWindowsOfTask(HTASK task) {
  // Top-level windows first (their children and owned popups go with
  // them), then any child the task made in another task's window.
  for (HWND top : TopLevelWindows()) {
    const Window* window = FindWindowObject(top);
    if (window != nullptr && window->task == task) DestroyWindow(top);
  }
  for (HWND handle : AllWindowHandles()) {
    const Window* window = FindWindowObject(handle);
    if (window != nullptr && window->task == task) DestroyWindow(handle);
  }
}

}  // namespace orvanta::detail

namespace orvanta::testing {

void ResetWindowing() {
  tasks::EndOtherTasks();
  for (HWND top : TopLevelWindows()) DestroyWindow(top);
  for (HWND handle : AllWindowHandles()) {
    if (Window* w = FindAnyWindowObject(handle)) w->activeCalls = 0;
    ReleaseWindowObjectIfIdle(handle);
  }
  if (Window* desktop = FindAnyWindowObject(DesktopWindow())) {
    desktop->update = Region(desktop->windowRect);
    desktop->erase = true;
  }
  ResetQueue();
  ResetFocus();
  ResetInputState();
  ResetClipboard();
  UnregisterAllClasses();
  SetIdleHook(nullptr);
  SetNoInputHandler(nullptr);
}

}  // namespace orvanta::testing
