// The data of a window: its text, words and longs, relations, enabled state.
#include <strings.h>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "debug_trace.h"
#include "guarded.h"
#include "user/extra_bytes.h"
#include "user/focus.h"
#include "user/send_message.h"
#include "user/update_region.h"
#include "user/window_class.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

// GWL_WNDPROC travels as a 32-bit number: each procedure gets one.
constexpr LONG kProcTokenBase = 0x7F000000;

std::vector<WNDPROC>& ProcTokens() {
  static std::vector<WNDPROC> tokens;
  return tokens;
}

LONG TokenOfProc(WNDPROC proc) {
  if (proc == nullptr) return 0;
  auto& tokens = ProcTokens();
  auto it = std::find(tokens.begin(), tokens.end(), proc);
  if (it == tokens.end()) it = tokens.insert(tokens.end(), proc);
  return kProcTokenBase + static_cast<LONG>(it - tokens.begin());
}

WNDPROC ProcOfToken(LONG token) {
  const auto& tokens = ProcTokens();
  const LONG index = token - kProcTokenBase;
  if (index < 0 || index >= static_cast<LONG>(tokens.size())) return nullptr;
  return tokens[static_cast<size_t>(index)];
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

void SetWindowText(HWND window, LPCSTR text) {
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(window, WM_GETTEXT,
                                      static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// The words a window keeps at negative indexes; nothing at another index.
std::optional<WORD> NamedWordOf(const Window& window, int index) {
  switch (index) {
    case GWW_HINSTANCE: return window.instance;
    case GWW_HWNDPARENT: return IsTopLevel(window) ? window.owner : window.parent;
    case GWW_ID: return window.id;
    default: return std::nullopt;
  }
}

// The program's enumeration procedure; one that throws ends the enumeration.
bool Offer(WNDENUMPROC proc, HWND window, LPARAM param) {
  return Guarded(Component::User, "window enumeration procedure", 0, BOOL{FALSE},
                 [&] { return proc(window, param); }) != FALSE;
}

}  // namespace

WORD GetWindowWord(HWND handle, int index) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  if (index >= 0) return ReadExtra<WORD>(window->extra, index).value_or(0);
  if (const std::optional<WORD> word = NamedWordOf(*window, index)) return *word;
  TraceUnhandled(Component::User, "GetWindowWord index", index);
  return 0;
}

WORD SetWindowWord(HWND handle, int index, WORD value) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  if (index < 0 && index != GWW_HINSTANCE && index != GWW_ID) {
    TraceUnhandled(Component::User, "SetWindowWord index", index);
    return 0;
  }
  const WORD previous = GetWindowWord(handle, index);
  if (index >= 0) return WriteExtra(window->extra, index, value) ? previous : 0;
  switch (index) {
    case GWW_HINSTANCE: window->instance = value; break;
    case GWW_ID: window->id = value; break;
    default: return 0;
  }
  return previous;
}

LONG GetWindowLong(HWND handle, int index) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  if (index >= 0) return ReadExtra<LONG>(window->extra, index).value_or(0);
  switch (index) {
    case GWL_WNDPROC: return TokenOfProc(window->proc);
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    default:
      if (const std::optional<WORD> word = NamedWordOf(*window, index)) return *word;
      TraceUnhandled(Component::User, "GetWindowLong index", index);
      return 0;
  }
}

LONG SetWindowLong(HWND handle, int index, LONG value) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  if (index < 0 && index != GWL_WNDPROC && index != GWL_STYLE && index != GWL_EXSTYLE) {
    TraceUnhandled(Component::User, "SetWindowLong index", index);
    return 0;
  }
  const LONG previous = GetWindowLong(handle, index);
  if (index >= 0) return WriteExtra(window->extra, index, value) ? previous : 0;
  switch (index) {
    case GWL_WNDPROC: {
      const WNDPROC proc = ProcOfToken(value);
      if (proc == nullptr) return 0;
      window->proc = proc;
      return previous;
    }
    case GWL_STYLE: window->style = static_cast<DWORD>(value); return previous;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); return previous;
    default: return 0;
  }
}

WNDPROC GetWindowProc(HWND handle) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr ? window->proc : nullptr;
}

WNDPROC SetWindowProc(HWND handle, WNDPROC proc) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || proc == nullptr) return nullptr;
  const WNDPROC previous = window->proc;
  window->proc = proc;
  return previous;
}

HWND GetParent(HWND handle) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  // A popup's "parent" is its owner.
  return IsTopLevel(*window) ? window->owner : window->parent;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* window = FindWindowObject(child);
  if (window == nullptr || IsDesktop(child)) return 0;
  const HWND target = newParent != 0 ? newParent : DesktopWindow();
  if (FindWindowObject(target) == nullptr || IsSelfOrDescendant(target, child)) return 0;
  const HWND previous = window->parent;
  const bool visible = IsReallyVisible(*window);
  RECT oldScreen = WindowRectOnScreen(*window);
  if (visible) InvalidateScreenArea(oldScreen, child);
  UnlinkWindow(*window);
  LinkWindow(*window, target, HWND_TOP);
  if (visible) InvalidateWholeWindow(child);
  return previous;
}

HWND GetWindow(HWND handle, UINT relation) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  if (relation == GW_CHILD) return window->children.empty() ? 0 : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  const Window* parent = FindWindowObject(window->parent);
  if (parent == nullptr) return 0;
  const auto& siblings = parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), handle);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at != siblings.end() && at + 1 != siblings.end() ? *(at + 1) : 0;
    case GW_HWNDPREV: return at != siblings.begin() && at != siblings.end() ? *(at - 1) : 0;
    default: return 0;
  }
}

HWND GetTopWindow(HWND handle) {
  return GetWindow(handle != 0 ? handle : DesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND handle, UINT relation) { return GetWindow(handle, relation); }

BOOL IsChild(HWND parent, HWND handle) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || FindWindowObject(parent) == nullptr) return FALSE;
  while (window != nullptr && (window->style & WS_CHILD) != 0) {
    if (window->parent == parent) return TRUE;
    window = FindWindowObject(window->parent);
  }
  return FALSE;
}

HWND GetDesktopWindow() { return DesktopWindow(); }

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND top : TopLevelWindows()) {
    const Window* window = FindWindowObject(top);
    if (window == nullptr) continue;
    if (className != nullptr) {
      const WindowClass* c = window->windowClass;
      const bool match = IS_INTRESOURCE(className)
                             ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                             : strcasecmp(c->name.c_str(), className) == 0;
      if (!match) continue;
    }
    if (windowName != nullptr && window->text != windowName) continue;
    return top;
  }
  return 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (proc == nullptr) return FALSE;
  for (HWND top : TopLevelWindows()) {
    if (FindWindowObject(top) != nullptr && !Offer(proc, top, param)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  if (proc == nullptr || FindWindowObject(parent) == nullptr) return FALSE;
  std::vector<HWND> all = WindowAndDescendants(parent);
  for (size_t i = 1; i < all.size(); ++i) {
    if (FindWindowObject(all[i]) != nullptr && !Offer(proc, all[i], param)) return FALSE;
  }
  return TRUE;
}

int GetDlgCtrlID(HWND handle) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr && (window->style & WS_CHILD) != 0 ? window->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  const Window* window = FindWindowObject(dialog);
  if (window == nullptr) return 0;
  for (HWND child : window->children) {
    const Window* c = FindWindowObject(child);
    if (c != nullptr && c->id == static_cast<WORD>(id)) return child;
  }
  return 0;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    window->style &= ~WS_DISABLED;
    SendToWindow(handle, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    window->style |= WS_DISABLED;
    const HWND focus = GetFocus();
    if (focus != 0 && IsSelfOrDescendant(focus, handle)) SetFocus(0);
    SendToWindow(handle, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
  const Window* window = FindWindowObject(handle);
  return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
