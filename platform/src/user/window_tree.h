// The session's windows: their objects, the desktop at the root, and the
// parent, child and z-order relations between them.
#pragma once

#include <vector>

#include "user/window.h"

namespace orvanta::detail {

// A live window (not yet destroyed), nullptr otherwise.
Window* FindWindowObject(HWND handle);
// Also a window that is being destroyed or whose calls are still running.
Window* FindAnyWindowObject(HWND handle);

// Registers a new window object; 0 when the handle space is full.
HWND AddWindowObject(std::unique_ptr<Window> window);
// Drops a destroyed window's object once no call runs on it.
void ReleaseWindowObjectIfIdle(HWND handle);

HWND DesktopWindow();
inline bool IsDesktop(HWND handle) { return handle != 0 && handle == DesktopWindow(); }
bool IsTopLevel(const Window& window);

// Puts a window among its parent's children: at the top, or after `after`.
void LinkWindow(Window& window, HWND parent, HWND after);
void UnlinkWindow(Window& window);

// The top-level window a window is part of (itself for a top-level one).
HWND TopLevelOf(HWND handle);
// True when `handle` is `ancestor` or one of its descendants.
bool IsSelfOrDescendant(HWND handle, HWND ancestor);

// The window's client origin and window rectangle on the screen.
POINT ClientOriginOnScreen(const Window& window);
RECT WindowRectOnScreen(const Window& window);
RECT ClientRectOnScreen(const Window& window);

// Visible means the window and all its ancestors are visible.
bool IsReallyVisible(const Window& window);

// Every top-level window, top of the z-order first.
std::vector<HWND> TopLevelWindows();
// The window and its descendants, parents before their children.
std::vector<HWND> WindowAndDescendants(HWND handle);

// Every window object, destroyed ones included (for a reset).
std::vector<HWND> AllWindowHandles();

}  // namespace orvanta::detail
