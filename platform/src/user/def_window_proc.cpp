// DefWindowProc: what a window does with a message it leaves to Windows.
#include "user/def_window_proc.h"

#include <algorithm>
#include <cstring>

#include "debug_trace.h"
#include "guarded.h"
#include "user/icon_windows.h"
#include "user/menu_bar.h"
#include "user/menu_popup.h"
#include "user/move_size.h"
#include "user/nonclient.h"
#include "user/scroll_bars.h"
#include "user/send_message.h"
#include "user/window_class.h"
#include "user/window_position.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

bool HasMenuBar(const Window& window) {
  if ((window.style & WS_CHILD) != 0) return false;
  // The class's menu was loaded into `menu` when the window was made.
  return window.menu != 0;
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

HBRUSH BrushOf(HBRUSH brush) {
  // COLOR_* + 1 stands for the system colour's brush.
  if (brush != 0 && brush <= COLOR_ENDCOLORS + 1) return GetSysColorBrush(brush - 1);
  return brush;
}

LRESULT EraseBackground(Window& window, HDC dc) {
  const WindowClass* c = window.windowClass;
  const HBRUSH brush = c != nullptr ? BrushOf(c->background) : 0;
  if (brush == 0) return 0;
  const RECT client{0, 0, window.clientRect.right - window.clientRect.left,
                    window.clientRect.bottom - window.clientRect.top};
  FillRect(dc, &client, brush);
  return 1;
}

// An icon stands on the desktop: its cell shows the desktop's colour.
LRESULT EraseIconBackground(const Window& window, HDC dc) {
  const RECT cell{0, 0, window.clientRect.right - window.clientRect.left,
                  window.clientRect.bottom - window.clientRect.top};
  FillRect(dc, &cell, GetSysColorBrush(COLOR_BACKGROUND));
  return 1;
}

LRESULT SetCursorOf(HWND handle, Window& window, WPARAM wParam, LPARAM lParam) {
  const auto hit = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
  // A child's parent may set the cursor first.
  if ((window.style & WS_CHILD) != 0) {
    if (SendToWindow(window.parent, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
  }
  if (hit == HTERROR) {
    const UINT mouse = HIWORD(static_cast<DWORD>(lParam));
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
      MessageBeep(0);
    return FALSE;
  }
  if (hit == HTCLIENT) {
    const Window* w = FindWindowObject(handle);
    const HCURSOR cursor = w != nullptr && w->windowClass != nullptr ? w->windowClass->cursor : 0;
    if (cursor != 0) SetCursor(cursor);
    return cursor != 0 ? TRUE : FALSE;
  }
  SetCursor(LoadCursor(0, IDC_ARROW));
  return FALSE;
}

LRESULT GetText(const Window& window, WPARAM size, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char*>(lParam);
  if (buffer == nullptr || size == 0) return 0;
  const size_t n = std::min(window.text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, window.text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

// A greyed Close on the system menu keeps the window from being closed.
bool CloseAllowed(HWND handle) {
  const UINT state = GetMenuState(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

LRESULT SystemCommand(HWND handle, WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    case SC_KEYMENU: {
      // Alone, Alt selects the bar; with a letter it opens that item.
      const char key = static_cast<char>(lParam & 0xFF);
      if (key == 0) {
        const bool bar = GetMenuItemCount(GetMenu(handle)) > 0;
        TrackWindowMenu(handle, MenuStart{bar ? 0 : kSystemMenuItem, false, false});
        break;
      }
      const int item = BarItemForKey(handle, key);
      if (item == kNoBarItem) {
        MessageBeep(0);
        break;
      }
      TrackWindowMenu(handle, MenuStart{item, true, false});
      break;
    }
    case SC_MOVE:
    case SC_SIZE: {
      // From the mouse the low bits name the part pressed, lParam where.
      const int part = static_cast<int>(command & 0x000F);
      if (part == 0) {
        // Moving and sizing from the keyboard is not done.
        TraceUnhandled(Component::User, "WM_SYSCOMMAND command", command & 0xFFF0);
        break;
      }
      TrackMoveSize(handle, (command & 0xFFF0) == SC_MOVE ? HTCAPTION : HTLEFT + part - 1,
                    PointOf(lParam));
      break;
    }
    case SC_CLOSE: SendMessage(handle, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(handle, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
    default: TraceUnhandled(Component::User, "WM_SYSCOMMAND command", command & 0xFFF0); break;
  }
  return 0;
}

// Messages the default handling of Windows acts on and this one passes
// over: redraw switched off, modes cancelled, the drag icon, the list box
// key hooks, an icon's painting.
bool WindowsActsOn(UINT message) {
  switch (message) {
    case WM_SETREDRAW:
    case WM_CANCELMODE:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_PAINTICON: return true;
    default: return false;
  }
}

// The caption's buttons and the system menu box, as clicks on them.
LRESULT NonClientClick(HWND handle, const Window& window, UINT message, WPARAM hit, POINT point) {
  const WPARAM restoreOrMaximize = window.maximized || window.minimized ? SC_RESTORE : SC_MAXIMIZE;
  if (message == WM_NCLBUTTONDOWN) {
    if (hit == HTMENU || hit == HTSYSMENU) {
      const int item = hit == HTSYSMENU ? kSystemMenuItem : MenuBarItemAt(handle, point);
      if (item != kNoBarItem && (item >= 0 || hit == HTSYSMENU))
        TrackWindowMenu(handle, MenuStart{item, true, true});
      return 0;
    }
    const auto where =
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    if (hit == HTCAPTION) return SendMessage(handle, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, where);
    if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
      return SendMessage(handle, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), where);
    if (hit == HTVSCROLL || hit == HTHSCROLL) {
      TrackScrollBar(handle, hit == HTVSCROLL ? SB_VERT : SB_HORZ, point);
      return 0;
    }
    if (hit == HTMINBUTTON) return SendMessage(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (hit == HTMAXBUTTON) return SendMessage(handle, WM_SYSCOMMAND, restoreOrMaximize, 0);
  } else if (message == WM_NCLBUTTONDBLCLK) {
    if (hit == HTSYSMENU) return SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (hit == HTCAPTION && (window.style & WS_MAXIMIZEBOX) != 0)
      return SendMessage(handle, WM_SYSCOMMAND, restoreOrMaximize, 0);
  }
  return 0;
}

void PositionChanged(HWND handle, const WINDOWPOS& pos) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return;
  const RECT client = window->clientRect;
  if ((pos.flags & SWP_NOSIZE) == 0) {
    const WPARAM kind = window->minimized   ? SIZE_MINIMIZED
                        : window->maximized ? SIZE_MAXIMIZED
                                            : SIZE_RESTORED;
    SendToWindow(handle, WM_SIZE, kind,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(client.right - client.left),
                                              static_cast<WORD>(client.bottom - client.top))));
  }
  if ((pos.flags & SWP_NOMOVE) == 0 && FindWindowObject(handle) != nullptr) {
    SendToWindow(handle, WM_MOVE, 0,
                 static_cast<LPARAM>(
                     MAKELONG(static_cast<WORD>(client.left), static_cast<WORD>(client.top))));
  }
}

}  // namespace

RECT DefaultClientRect(const Window& window, const RECT& windowRect) {
  if (window.minimized) return IconCellOf(windowRect);
  RECT client = windowRect;
  const int frame = FrameWidth(window.style, window.exStyle);
  client.left += frame;
  client.top += frame;
  client.right -= frame;
  client.bottom -= frame;
  if (HasCaption(window.style)) client.top += GetSystemMetrics(SM_CYCAPTION);
  if (HasMenuBar(window)) client.top += GetSystemMetrics(SM_CYMENU);
  if ((window.style & WS_VSCROLL) != 0) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if ((window.style & WS_HSCROLL) != 0) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

LRESULT DefaultHitTest(const Window& window, POINT screen) {
  const RECT outer = WindowRectOnScreen(window);
  if (!Inside(outer, screen)) return HTNOWHERE;
  if (window.minimized) return HTCAPTION;
  const RECT client = ClientRectOnScreen(window);
  if (Inside(client, screen)) return HTCLIENT;
  const int frame = FrameWidth(window.style, window.exStyle);
  const RECT inner{outer.left + frame, outer.top + frame, outer.right - frame,
                   outer.bottom - frame};
  if (!Inside(inner, screen)) {
    if ((window.style & WS_THICKFRAME) == 0) return HTBORDER;
    const bool left = screen.x < inner.left, right = screen.x >= inner.right;
    const bool top = screen.y < inner.top, bottom = screen.y >= inner.bottom;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
  }
  int y = inner.top;
  if (HasCaption(window.style)) {
    y += GetSystemMetrics(SM_CYCAPTION);
    if (screen.y < y) {
      const int button = GetSystemMetrics(SM_CXSIZE);
      if ((window.style & WS_SYSMENU) != 0 && screen.x < inner.left + button) return HTSYSMENU;
      int x = inner.right;
      if ((window.style & WS_MAXIMIZEBOX) != 0) {
        if (screen.x >= x - button) return HTMAXBUTTON;
        x -= button;
      }
      if ((window.style & WS_MINIMIZEBOX) != 0 && screen.x >= x - button) return HTMINBUTTON;
      return HTCAPTION;
    }
  }
  if (HasMenuBar(window) && screen.y < y + GetSystemMetrics(SM_CYMENU)) return HTMENU;
  if ((window.style & WS_VSCROLL) != 0 && screen.x >= client.right) return HTVSCROLL;
  if ((window.style & WS_HSCROLL) != 0 && screen.y >= client.bottom) return HTHSCROLL;
  return HTNOWHERE;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

namespace {

void SetText(HWND handle, Window& window, LPARAM lParam) {
  window.text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
  window.ncPaint = true;
  // An icon's title box takes the size of the new title.
  if (window.minimized) {
    const RECT r = RelaidMinimizedRect(window);
    SetWindowPos(handle, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return;
  }
  // A caption shows the new text at once, as the frame is not otherwise
  // redrawn until the client area next needs painting.
  if ((window.style & WS_CAPTION) == WS_CAPTION && IsReallyVisible(window)) {
    window.ncPaint = false;
    SendToWindow(handle, WM_NCPAINT, 1, 0);
  }
}

// The keys the system acts on: Alt alone and with a letter, Alt+F4, F10.
void SystemKey(HWND handle, UINT message, WPARAM key, LPARAM lParam) {
  const HWND top = TopLevelOf(handle);
  const bool alt = (lParam & (1L << 29)) != 0;
  if (message == WM_SYSCHAR) {
    // Enter restores an active icon; Alt with a letter opens the bar item
    // it marks.
    if (key == '\r' && !alt && IsIconic(top)) {
      SendMessage(top, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (alt && key != 0) {
      SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
    }
    return;
  }
  NoteSystemKey(top, message, key);
  if (message != WM_SYSKEYDOWN) return;
  if (key == VK_F4 && alt) {
    if (CloseAllowed(top)) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (key == VK_F10) {
    SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
  }
}

LRESULT DefaultProcessing(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        window->text = create->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
      if (params != nullptr) params->rgrc[0] = DefaultClientRect(*window, params->rgrc[0]);
      return 0;
    }
    case WM_NCHITTEST: return DefaultHitTest(*window, PointOf(lParam));
    case WM_SETTEXT: SetText(handle, *window, lParam); return TRUE;
    case WM_GETTEXT: return GetText(*window, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SYSCOMMAND: return SystemCommand(handle, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: SystemKey(handle, message, wParam, lParam); return 0;
    case WM_ERASEBKGND: return EraseBackground(*window, static_cast<HDC>(wParam));
    case WM_ICONERASEBKGND: return EraseIconBackground(*window, static_cast<HDC>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_SETCURSOR: return SetCursorOf(handle, *window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return NonClientClick(handle, *window, message, wParam, PointOf(lParam));
    case WM_MOUSEACTIVATE:
      if ((window->style & WS_CHILD) != 0) {
        const LRESULT parent = SendToWindow(window->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (parent != 0) return parent;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (wParam != WA_INACTIVE && HIWORD(static_cast<DWORD>(lParam)) == 0) SetFocus(handle);
      return 0;
    case WM_NCACTIVATE: PaintNonClient(handle, wParam != 0); return TRUE;
    case WM_NCPAINT: PaintNonClient(handle, TopLevelOf(handle) == GetActiveWindow()); return 0;
    case WM_WINDOWPOSCHANGED:
      if (lParam != 0) PositionChanged(handle, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_GETMINMAXINFO: return 0;
    default:
      if (WindowsActsOn(message)) TraceUnhandled(Component::User, "DefWindowProc message", message);
      return 0;
  }
}

}  // namespace

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(Component::User, "DefWindowProc, message", message, LRESULT{0},
                 [&] { return DefaultProcessing(handle, message, wParam, lParam); });
}
