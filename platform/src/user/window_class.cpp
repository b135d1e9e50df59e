// RegisterClass, UnregisterClass and the class fields of a window.
#include "user/window_class.h"

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "debug_trace.h"
#include "handle_space.h"
#include "kernel/modules.h"
#include "tasks/task_life.h"
#include "user/controls/control_classes.h"
#include "user/extra_bytes.h"
#include "user/window.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

struct ClassRegistry {
  std::vector<std::unique_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  bool systemRegistered = false;
};

ClassRegistry& Registry() {
  // Lives until the process ends: libraries call in from their unload code.
  static ClassRegistry& registry = *new ClassRegistry;
  return registry;
}

// A class's brush lives as long as the class, whichever task made it: it is
// not freed with that task.
void KeepWithClass(HBRUSH brush) {
  if (brush > COLOR_ENDCOLORS + 1 && Handles().Is(brush, HandleKind::Brush))
    Handles().SetOwner(brush, 0);
}

bool IsGlobal(const WindowClass& c) { return c.instance == 0 || (c.style & CS_GLOBALCLASS) != 0; }

bool NameMatches(const WindowClass& c, LPCSTR name) {
  if (name == nullptr) return false;
  if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return strcasecmp(c.name.c_str(), name) == 0;
}

// Every instance of a module (each task that runs it) has its classes.
bool SameModule(HINSTANCE a, HINSTANCE b) {
  return a == b || ModuleOfInstance(a) == ModuleOfInstance(b);
}

// An application class of this instance's module, or a global one.
WindowClass* FindExact(LPCSTR name, HINSTANCE instance, bool global) {
  for (auto& c : Registry().classes) {
    if (!NameMatches(*c, name)) continue;
    if (global ? IsGlobal(*c) : (!IsGlobal(*c) && SameModule(c->instance, instance)))
      return c.get();
  }
  return nullptr;
}

LRESULT CALLBACK DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

WindowClass* ClassOfWindow(HWND window) {
  Window* w = FindWindowObject(window);
  return w != nullptr ? w->windowClass : nullptr;
}

}  // namespace

WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
  if (WindowClass* own = FindExact(name, instance, false)) return own;
  return FindExact(name, instance, true);
}

void RegisterSystemClasses() {
  ClassRegistry& registry = Registry();
  if (registry.systemRegistered) return;
  registry.systemRegistered = true;
  auto desktop = std::make_unique<WindowClass>();
  desktop->atom = 32769;
  desktop->name = "#32769";
  desktop->proc = DesktopProc;
  desktop->background = static_cast<HBRUSH>(COLOR_BACKGROUND + 1);
  registry.classes.push_back(std::move(desktop));
  RegisterControlClasses();
}

void UnregisterClassesOfModule(HMODULE module) {
  auto& classes = Registry().classes;
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [module](const auto& c) {
                                 return c->instance != 0 && c->windowCount == 0 &&
                                        ModuleOfInstance(c->instance) == module;
                               }),
                classes.end());
}

void UnregisterAllClasses() {
  auto& classes = Registry().classes;
  classes.erase(
      std::remove_if(classes.begin(), classes.end(),
                     [](const auto& c) { return c->instance != 0 && c->windowCount == 0; }),
      classes.end());
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

ATOM RegisterClass(const WNDCLASS FAR* wndClass) {
  if (wndClass == nullptr || wndClass->lpszClassName == nullptr || wndClass->lpfnWndProc == nullptr)
    return 0;
  if (IS_INTRESOURCE(wndClass->lpszClassName) || wndClass->lpszClassName[0] == '\0') return 0;
  if (wndClass->cbClsExtra < 0 || wndClass->cbWndExtra < 0 || wndClass->cbClsExtra > 40 ||
      wndClass->cbWndExtra > 40)
    return 0;
  RegisterSystemClasses();
  const bool global = (wndClass->style & CS_GLOBALCLASS) != 0;
  if (FindExact(wndClass->lpszClassName, wndClass->hInstance, global) != nullptr) return 0;
  auto c = std::make_unique<WindowClass>();
  c->atom = Registry().nextAtom++;
  c->name = wndClass->lpszClassName;
  if (wndClass->lpszMenuName != nullptr) {
    if (IS_INTRESOURCE(wndClass->lpszMenuName)) {
      c->menuNameIsId = true;
      c->menuId = static_cast<WORD>(reinterpret_cast<uintptr_t>(wndClass->lpszMenuName));
    } else {
      c->menuName = wndClass->lpszMenuName;
    }
  }
  c->style = wndClass->style;
  c->proc = wndClass->lpfnWndProc;
  c->classExtraBytes = wndClass->cbClsExtra;
  c->windowExtraBytes = wndClass->cbWndExtra;
  c->instance = wndClass->hInstance;
  c->icon = wndClass->hIcon;
  c->cursor = wndClass->hCursor;
  c->background = wndClass->hbrBackground;
  KeepWithClass(c->background);
  c->extra.assign(static_cast<size_t>(wndClass->cbClsExtra), 0);
  const ATOM atom = c->atom;
  Registry().classes.push_back(std::move(c));
  return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
  WindowClass* c = FindExact(className, instance, false);
  if (c == nullptr) c = FindExact(className, instance, true);
  if (c == nullptr || c->instance == 0 || c->windowCount > 0) return FALSE;
  if ((c->style & CS_GLOBALCLASS) != 0 && c->instance != instance) return FALSE;
  auto& classes = Registry().classes;
  classes.erase(
      std::remove_if(classes.begin(), classes.end(), [c](const auto& p) { return p.get() == c; }),
      classes.end());
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS FAR* wndClass) {
  RegisterSystemClasses();
  const WindowClass* c = FindClass(className, instance);
  if (c == nullptr || wndClass == nullptr) return FALSE;
  wndClass->style = c->style;
  wndClass->lpfnWndProc = c->proc;
  wndClass->cbClsExtra = c->classExtraBytes;
  wndClass->cbWndExtra = c->windowExtraBytes;
  wndClass->hInstance = c->instance;
  wndClass->hIcon = c->icon;
  wndClass->hCursor = c->cursor;
  wndClass->hbrBackground = c->background;
  wndClass->lpszMenuName = c->menuNameIsId       ? MAKEINTRESOURCE(c->menuId)
                           : c->menuName.empty() ? nullptr
                                                 : c->menuName.c_str();
  wndClass->lpszClassName = c->name.c_str();
  return TRUE;
}

namespace {

// The words a class keeps at negative indexes; nothing at another index.
std::optional<WORD> NamedClassWordOf(const WindowClass& c, int index) {
  switch (index) {
    case GCW_HBRBACKGROUND: return c.background;
    case GCW_HCURSOR: return c.cursor;
    case GCW_HICON: return c.icon;
    case GCW_HMODULE: return c.instance;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c.windowExtraBytes);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c.classExtraBytes);
    case GCW_STYLE: return static_cast<WORD>(c.style);
    default: return std::nullopt;
  }
}

// A word or long of a class: its extra bytes from 0, its named words below.
template <typename T>
T ClassValue(HWND window, int index, const char* call) {
  const WindowClass* c = ClassOfWindow(window);
  if (c == nullptr) return 0;
  if (index >= 0) return ReadExtra<T>(c->extra, index).value_or(0);
  if (const std::optional<WORD> word = NamedClassWordOf(*c, index)) return *word;
  TraceUnhandled(Component::User, call, index);
  return 0;
}

}  // namespace

WORD GetClassWord(HWND window, int index) {
  return ClassValue<WORD>(window, index, "GetClassWord index");
}

WORD SetClassWord(HWND window, int index, WORD value) {
  WindowClass* c = ClassOfWindow(window);
  if (c == nullptr) return 0;
  if (index < 0 && index != GCW_HBRBACKGROUND && index != GCW_HCURSOR && index != GCW_HICON &&
      index != GCW_STYLE) {
    TraceUnhandled(Component::User, "SetClassWord index", index);
    return 0;
  }
  const WORD previous = GetClassWord(window, index);
  if (index >= 0) return WriteExtra(c->extra, index, value) ? previous : 0;
  switch (index) {
    case GCW_HBRBACKGROUND:
      c->background = value;
      KeepWithClass(c->background);
      break;
    case GCW_HCURSOR: c->cursor = value; break;
    case GCW_HICON: c->icon = value; break;
    case GCW_STYLE: c->style = value; break;
    default: return 0;
  }
  return previous;
}

LONG GetClassLong(HWND window, int index) {
  return ClassValue<LONG>(window, index, "GetClassLong index");
}

LONG SetClassLong(HWND window, int index, LONG value) {
  WindowClass* c = ClassOfWindow(window);
  if (c != nullptr && index < 0) TraceUnhandled(Component::User, "SetClassLong index", index);
  if (c == nullptr || index < 0) return 0;
  const std::optional<LONG> previous = ReadExtra<LONG>(c->extra, index);
  if (!previous || !WriteExtra(c->extra, index, value)) return 0;
  return *previous;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
  const WindowClass* c = ClassOfWindow(window);
  if (c == nullptr || buffer == nullptr || size <= 0) return 0;
  const size_t n = std::min(c->name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, c->name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
