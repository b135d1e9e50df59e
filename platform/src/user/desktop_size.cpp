#include "user/desktop_size.h"

#include "gdi/drawing_surface.h"
#include "user/capture.h"
#include "user/window_position.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
constexpr int kMaxSide = 8192;

}  // namespace

bool IsDesktopSize(int width, int height) {
  return width >= kMinWidth && height >= kMinHeight && width <= kMaxSide && height <= kMaxSide;
}

bool ResizeDesktop(int width, int height) {
  if (!IsDesktopSize(width, height)) return false;
  if (width == GetSystemMetrics(SM_CXSCREEN) && height == GetSystemMetrics(SM_CYSCREEN))
    return true;
  if (!ResizeDesktopSurface(width, height)) return false;
  SetScreenSize(width, height);
  if (Window* desktop = FindAnyWindowObject(DesktopWindow())) {
    desktop->windowRect = RECT{0, 0, width, height};
    desktop->clientRect = desktop->windowRect;
    desktop->normalRect = desktop->windowRect;
  }
  for (HWND top : TopLevelWindows()) {
    const Window* window = FindWindowObject(top);
    if (window == nullptr || !window->maximized) continue;
    const RECT r = MaximizedRect(*window);
    SetWindowPos(top, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The cursor and its clip stay on the screen.
  RECT clip;
  GetClipCursor(&clip);
  if (clip.right > width || clip.bottom > height) ClipCursor(nullptr);
  SetCursorPosition(CursorPosition());
  InvalidateRect(GetDesktopWindow(), nullptr, TRUE);
  for (HWND top : TopLevelWindows()) InvalidateRect(top, nullptr, TRUE);
  return true;
}

}  // namespace orvanta::detail
