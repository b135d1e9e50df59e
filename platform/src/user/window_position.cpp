// Placing, showing and hiding windows, and the coordinates of windows.
#include "user/window_position.h"

#include <optional>

#include "debug_trace.h"
#include "user/def_window_proc.h"
#include "user/focus.h"
#include "user/icon_windows.h"
#include "user/send_message.h"
#include "user/update_region.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool Activates(int command) {
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
    case SW_SHOW:
    case SW_RESTORE: return true;
    default: return false;
  }
}

// The window at a point among a parent's children (screen coordinates),
// descending into children. A disabled child is passed over (its parent
// is found); a disabled top-level window is found, so that a click on it
// can be refused.
HWND DeepestWindowAt(HWND parentHandle, POINT screen) {
  const Window* parent = FindWindowObject(parentHandle);
  if (parent == nullptr) return 0;
  if (!IsDesktop(parentHandle) && !Inside(ClientRectOnScreen(*parent), screen)) return parentHandle;
  if (parent->minimized) return parentHandle;  // an icon shows no children
  for (HWND handle : parent->children) {
    const Window* child = FindWindowObject(handle);
    if (child == nullptr || (child->style & WS_VISIBLE) == 0) continue;
    if (!Inside(WindowRectOnScreen(*child), screen)) continue;
    if ((child->style & WS_DISABLED) != 0) return IsTopLevel(*child) ? handle : parentHandle;
    // A window that lets the point through (a group box) leaves it to the
    // windows beneath.
    const LPARAM where =
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    if (SendToWindow(handle, WM_NCHITTEST, 0, where) == HTTRANSPARENT) continue;
    return DeepestWindowAt(handle, screen);
  }
  return parentHandle;
}

// Where ShowWindow puts the window when the command changes its state
// (minimised, maximised, normal), the state changed with it; nothing when
// it stays where it is.
std::optional<RECT> Placement(Window& window, int command) {
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (window.minimized) return std::nullopt;
      if (!window.maximized) window.normalRect = window.windowRect;
      window.restoreToMaximized = window.maximized;
      window.maximized = false;
      window.minimized = true;
      return MinimizedRect(window);
    case SW_SHOWMAXIMIZED:
      if (window.maximized) return std::nullopt;
      if (!window.minimized) window.normalRect = window.windowRect;
      window.maximized = true;
      window.minimized = false;
      return MaximizedRect(window);
    case SW_RESTORE:
      // A window minimised from maximised is restored to maximised.
      if (window.minimized && window.restoreToMaximized) {
        window.minimized = false;
        window.maximized = true;
        window.restoreToMaximized = false;
        return MaximizedRect(window);
      }
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
      if (!window.minimized && !window.maximized) return std::nullopt;
      window.restoreToMaximized = false;
      window.minimized = false;
      window.maximized = false;
      return window.normalRect;
    case SW_SHOW:
    case SW_SHOWNA: return std::nullopt;
    default: TraceUnhandled(Component::User, "ShowWindow command", command); return std::nullopt;
  }
}

}  // namespace

bool HasDialogFrame(DWORD style, DWORD exStyle) {
  if ((style & WS_THICKFRAME) != 0) return false;
  return (style & WS_CAPTION) == WS_DLGFRAME || (exStyle & WS_EX_DLGMODALFRAME) != 0;
}

int FrameWidth(DWORD style, DWORD exStyle) {
  if ((style & WS_THICKFRAME) != 0) return GetSystemMetrics(SM_CXFRAME);
  if (HasDialogFrame(style, exStyle)) return GetSystemMetrics(SM_CXDLGFRAME);
  if ((style & WS_BORDER) != 0) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

RECT CalcClientRect(HWND window, const RECT& windowRect) {
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = windowRect;
  SendToWindow(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
  RECT client = params.rgrc[0];
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

RECT MaximizedRect(const Window& window) {
  const int frame = FrameWidth(window.style, window.exStyle);
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (const Window* parent = FindWindowObject(window.parent);
      parent != nullptr && !IsTopLevel(window)) {
    area = RECT{0, 0, parent->clientRect.right - parent->clientRect.left,
                parent->clientRect.bottom - parent->clientRect.top};
  }
  return RECT{area.left - frame, area.top - frame, area.right + frame, area.bottom + frame};
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || IsDesktop(handle)) return FALSE;
  // The flags from 0x100 on (no copied bits, no owner order) are not acted on.
  if ((flags & ~0xFFu) != 0) TraceUnhandled(Component::User, "SetWindowPos flags", flags & ~0xFFu);
  WINDOWPOS pos{handle, insertAfter, x, y, width, height, flags};
  SendToWindow(handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if ((window = FindWindowObject(handle)) == nullptr) return FALSE;

  const RECT oldRect = window->windowRect;
  const RECT oldClient = window->clientRect;
  const RECT oldScreen = WindowRectOnScreen(*window);
  const bool wasVisible = IsReallyVisible(*window);
  RECT rect = oldRect;
  if ((pos.flags & SWP_NOMOVE) == 0) {
    rect = RECT{pos.x, pos.y, pos.x + (rect.right - rect.left), pos.y + (rect.bottom - rect.top)};
  }
  if ((pos.flags & SWP_NOSIZE) == 0) {
    rect.right = rect.left + (pos.cx < 0 ? 0 : pos.cx);
    rect.bottom = rect.top + (pos.cy < 0 ? 0 : pos.cy);
  }
  if (!SameRect(rect, oldRect) || (pos.flags & SWP_FRAMECHANGED) != 0) {
    window->windowRect = rect;
    const RECT client = CalcClientRect(handle, rect);
    if ((window = FindWindowObject(handle)) == nullptr) return FALSE;
    window->clientRect = client;
  }
  if ((pos.flags & SWP_SHOWWINDOW) != 0) window->style |= WS_VISIBLE;
  if ((pos.flags & SWP_HIDEWINDOW) != 0) window->style &= ~WS_VISIBLE;
  const bool moved =
      !SameRect(window->clientRect, oldClient) || !SameRect(window->windowRect, oldRect);
  const bool visible = IsReallyVisible(*window);
  if ((pos.flags & SWP_NOREDRAW) == 0) {
    if (wasVisible && (moved || !visible)) InvalidateScreenArea(oldScreen, handle);
    if (visible && (moved || !wasVisible)) InvalidateWholeWindow(handle);
  }
  if ((pos.flags & SWP_NOZORDER) == 0) {
    RestackWindow(handle, pos.hwndInsertAfter);
    if ((window = FindWindowObject(handle)) == nullptr) return FALSE;
  }
  UINT changed = pos.flags;
  if (oldClient.left == window->clientRect.left && oldClient.top == window->clientRect.top)
    changed |= SWP_NOMOVE;
  else
    changed &= ~SWP_NOMOVE;
  if (oldClient.right - oldClient.left == window->clientRect.right - window->clientRect.left &&
      oldClient.bottom - oldClient.top == window->clientRect.bottom - window->clientRect.top)
    changed |= SWP_NOSIZE;
  else
    changed &= ~SWP_NOSIZE;
  WINDOWPOS done{handle,
                 pos.hwndInsertAfter,
                 window->windowRect.left,
                 window->windowRect.top,
                 window->windowRect.right - window->windowRect.left,
                 window->windowRect.bottom - window->windowRect.top,
                 changed};
  SendToWindow(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if ((window = FindWindowObject(handle)) == nullptr) return TRUE;
  if (wasVisible && !visible) MoveFocusAndActivationAway(handle);
  if ((pos.flags & SWP_NOACTIVATE) == 0 && visible && IsTopLevel(*window) &&
      (window->style & WS_CHILD) == 0) {
    ActivateWindow(handle, WA_ACTIVE);
  }
  return TRUE;
}

void MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  SetWindowPos(window, 0, x, y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void BringWindowToTop(HWND window) {
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND handle, int command) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || IsDesktop(handle)) return FALSE;
  const bool wasVisible = (window->style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendToWindow(handle, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(handle, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }

  const bool wasMinimized = window->minimized;
  const std::optional<RECT> placement = Placement(*window, command);
  const RECT rect = placement.value_or(window->windowRect);
  const bool placed = placement.has_value();
  if (!wasVisible) {
    SendToWindow(handle, WM_SHOWWINDOW, TRUE, 0);
    if ((window = FindWindowObject(handle)) == nullptr) return FALSE;
  }
  const bool activate = Activates(command) && IsTopLevel(*window);
  UINT flags = SWP_SHOWWINDOW | SWP_NOACTIVATE | (activate ? 0 : SWP_NOZORDER);
  if (!placed) flags |= SWP_NOMOVE | SWP_NOSIZE;
  if (placed) flags |= SWP_FRAMECHANGED;
  SetWindowPos(handle, HWND_TOP, rect.left, rect.top, rect.right - rect.left,
               rect.bottom - rect.top, flags);
  if ((window = FindWindowObject(handle)) == nullptr) return wasVisible;
  if (activate) {
    ActivateWindow(handle, WA_ACTIVE);
    // An icon holds no focus; restored while active it takes the focus
    // again.
    if ((window = FindWindowObject(handle)) == nullptr) return wasVisible;
    const HWND focus = GetFocus();
    if (window->minimized && focus != 0 && IsSelfOrDescendant(focus, handle)) {
      SetFocus(0);
    } else if (wasMinimized && !window->minimized && GetActiveWindow() == handle && focus == 0) {
      SetFocus(handle);
    }
  } else if (command == SW_MINIMIZE && IsTopLevel(*window)) {
    MoveActivationFromIcon(handle);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr && IsReallyVisible(*window) ? TRUE : FALSE;
}

BOOL IsIconic(HWND handle) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr && window->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND handle) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr && window->maximized ? TRUE : FALSE;
}

// A window that is not there has an empty rectangle, so that a caller never
// goes on with what its variable held before.
void GetWindowRect(HWND handle, LPRECT rect) {
  if (rect == nullptr) return;
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  *rect = WindowRectOnScreen(*window);
}

void GetClientRect(HWND handle, LPRECT rect) {
  if (rect == nullptr) return;
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  *rect = RECT{0, 0, window->clientRect.right - window->clientRect.left,
               window->clientRect.bottom - window->clientRect.top};
}

void ClientToScreen(HWND handle, LPPOINT point) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || point == nullptr) return;
  const POINT origin = ClientOriginOnScreen(*window);
  point->x += origin.x;
  point->y += origin.y;
}

void ScreenToClient(HWND handle, LPPOINT point) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || point == nullptr) return;
  const POINT origin = ClientOriginOnScreen(*window);
  point->x -= origin.x;
  point->y -= origin.y;
}

void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  if (points == nullptr) return;
  POINT offset{0, 0};
  if (const Window* w = FindWindowObject(from)) {
    const POINT o = ClientOriginOnScreen(*w);
    offset.x += o.x;
    offset.y += o.y;
  }
  if (const Window* w = FindWindowObject(to)) {
    const POINT o = ClientOriginOnScreen(*w);
    offset.x -= o.x;
    offset.y -= o.y;
  }
  for (UINT i = 0; i < count; ++i) {
    points[i].x += offset.x;
    points[i].y += offset.y;
  }
}

HWND WindowFromPoint(POINT point) {
  const HWND found = DeepestWindowAt(DesktopWindow(), point);
  return IsDesktop(found) ? 0 : found;
}

HWND ChildWindowFromPoint(HWND parentHandle, POINT point) {
  const Window* parent = FindWindowObject(parentHandle);
  if (parent == nullptr) return 0;
  const RECT client{0, 0, parent->clientRect.right - parent->clientRect.left,
                    parent->clientRect.bottom - parent->clientRect.top};
  if (!IsDesktop(parentHandle) && !Inside(client, point)) return 0;
  for (HWND handle : parent->children) {
    const Window* child = FindWindowObject(handle);
    if (child != nullptr && Inside(child->windowRect, point)) return handle;
  }
  return parentHandle;
}
