// The window table and the relations between windows.
#include "user/window_tree.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "handle_space.h"
#include "user/window_class.h"

namespace orvanta::detail {
namespace {

struct WindowTable {
  std::unordered_map<HWND, std::unique_ptr<Window>> windows;
  HWND desktop = 0;
};

WindowTable& Table() {
  // Lives until the process ends: libraries call in from their unload code.
  static WindowTable& table = *new WindowTable;
  return table;
}

}  // namespace

Window* FindAnyWindowObject(HWND handle) {
  if (!Handles().Is(handle, HandleKind::Window)) return nullptr;
  auto& windows = Table().windows;
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

Window* FindWindowObject(HWND handle) {
  Window* window = FindAnyWindowObject(handle);
  return window != nullptr && !window->destroyed ? window : nullptr;
}

HWND AddWindowObject(std::unique_ptr<Window> window) {
  const HWND handle = Handles().Allocate(HandleKind::Window);
  if (handle == 0) return 0;
  window->handle = handle;
  Table().windows[handle] = std::move(window);
  return handle;
}

void ReleaseWindowObjectIfIdle(HWND handle) {
  Window* window = FindAnyWindowObject(handle);
  if (window == nullptr || !window->destroyed || window->activeCalls > 0) return;
  Table().windows.erase(handle);
  Handles().Release(handle);
}

HWND DesktopWindow() {
  WindowTable& table = Table();
  if (table.desktop != 0) return table.desktop;
  RegisterSystemClasses();
  auto desktop = std::make_unique<Window>();
  desktop->windowClass = FindClass("#32769", 0);
  desktop->proc = desktop->windowClass != nullptr ? desktop->windowClass->proc : nullptr;
  desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  const int width = GetSystemMetrics(SM_CXSCREEN) > 0 ? GetSystemMetrics(SM_CXSCREEN) : 1024;
  const int height = GetSystemMetrics(SM_CYSCREEN) > 0 ? GetSystemMetrics(SM_CYSCREEN) : 768;
  desktop->windowRect = RECT{0, 0, width, height};
  desktop->clientRect = desktop->windowRect;
  desktop->normalRect = desktop->windowRect;
  if (desktop->windowClass != nullptr) desktop->windowClass->windowCount++;
  // The desktop shows its background from the start.
  desktop->update = Region(desktop->windowRect);
  desktop->erase = true;
  table.desktop = AddWindowObject(std::move(desktop));
  return table.desktop;
}

bool IsTopLevel(const Window& window) { return IsDesktop(window.parent); }

void LinkWindow(Window& window, HWND parent, HWND after) {
  Window* parentWindow = FindAnyWindowObject(parent);
  window.parent = parent;
  if (parentWindow == nullptr) return;
  auto& list = parentWindow->children;
  auto at = list.begin();
  if (after == HWND_BOTTOM) {
    at = list.end();
  } else if (after != HWND_TOP) {
    at = std::find(list.begin(), list.end(), after);
    at = at == list.end() ? list.begin() : at + 1;
  }
  list.insert(at, window.handle);
}

void UnlinkWindow(Window& window) {
  if (Window* parentWindow = FindAnyWindowObject(window.parent)) {
    auto& list = parentWindow->children;
    list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
  }
}

HWND TopLevelOf(HWND handle) {
  Window* window = FindAnyWindowObject(handle);
  while (window != nullptr && !IsDesktop(window->handle) && !IsTopLevel(*window)) {
    window = FindAnyWindowObject(window->parent);
  }
  return window != nullptr && !IsDesktop(window->handle) ? window->handle : 0;
}

bool IsSelfOrDescendant(HWND handle, HWND ancestor) {
  for (Window* window = FindAnyWindowObject(handle); window != nullptr;
       window = FindAnyWindowObject(window->parent)) {
    if (window->handle == ancestor) return true;
  }
  return false;
}

POINT ClientOriginOnScreen(const Window& window) {
  POINT origin{window.clientRect.left, window.clientRect.top};
  for (const Window* parent = FindAnyWindowObject(window.parent); parent != nullptr;
       parent = FindAnyWindowObject(parent->parent)) {
    origin.x += parent->clientRect.left;
    origin.y += parent->clientRect.top;
  }
  return origin;
}

namespace {

RECT Shifted(RECT rect, int dx, int dy) {
  return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

POINT ParentClientOriginOnScreen(const Window& window) {
  const Window* parent = FindAnyWindowObject(window.parent);
  return parent != nullptr ? ClientOriginOnScreen(*parent) : POINT{0, 0};
}

}  // namespace

RECT WindowRectOnScreen(const Window& window) {
  const POINT origin = ParentClientOriginOnScreen(window);
  return Shifted(window.windowRect, origin.x, origin.y);
}

RECT ClientRectOnScreen(const Window& window) {
  const POINT origin = ParentClientOriginOnScreen(window);
  return Shifted(window.clientRect, origin.x, origin.y);
}

bool IsReallyVisible(const Window& window) {
  for (const Window* w = &window; w != nullptr; w = FindAnyWindowObject(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0 || w->destroyed) return false;
  }
  return true;
}

std::vector<HWND> TopLevelWindows() {
  const Window* desktop = FindAnyWindowObject(DesktopWindow());
  return desktop != nullptr ? desktop->children : std::vector<HWND>{};
}

std::vector<HWND> WindowAndDescendants(HWND handle) {
  std::vector<HWND> result;
  if (FindAnyWindowObject(handle) == nullptr) return result;
  result.push_back(handle);
  for (size_t i = 0; i < result.size(); ++i) {
    if (const Window* window = FindAnyWindowObject(result[i])) {
      result.insert(result.end(), window->children.begin(), window->children.end());
    }
  }
  return result;
}

std::vector<HWND> AllWindowHandles() {
  std::vector<HWND> result;
  for (const auto& [handle, window] : Table().windows) {
    if (handle != Table().desktop) result.push_back(handle);
  }
  return result;
}

}  // namespace orvanta::detail
