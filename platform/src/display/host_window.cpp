#include "display/host_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gdi/drawing_surface.h"
#include "orvanta/display.h"

namespace orvanta::detail::display {
namespace {

constexpr int kMaxZoom = 8;

HWND FirstVisibleTopLevel() {
  for (HWND w = GetTopWindow(GetDesktopWindow()); w != 0; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w)) return w;
  return 0;
}

}  // namespace

int ZoomSetting() {
  const char* value = std::getenv("ORVANTA_ZOOM");
  if (value == nullptr || *value == '\0') return 1;
  return std::clamp(std::atoi(value), 1, kMaxZoom);
}

Placement PlaceDesktop(int areaWidth, int areaHeight, int desktopWidth, int desktopHeight) {
  const double scale = std::min(static_cast<double>(areaWidth) / desktopWidth,
                                static_cast<double>(areaHeight) / desktopHeight);
  const double shown = scale >= 1.0 ? std::floor(scale) : scale;
  Placement p;
  p.width = std::max(1, static_cast<int>(desktopWidth * shown));
  p.height = std::max(1, static_cast<int>(desktopHeight * shown));
  p.x = (areaWidth - p.width) / 2;
  p.y = (areaHeight - p.height) / 2;
  return p;
}

POINT DesktopPointOf(const Placement& placement, int x, int y) {
  const Bitmap* desktop = DesktopSurface();
  const int desktopWidth = desktop->Width();
  const int desktopHeight = desktop->Height();
  if (placement.width <= 0 || placement.height <= 0) return POINT{x, y};
  const int dx =
      static_cast<int>(static_cast<int64_t>(x - placement.x) * desktopWidth / placement.width);
  const int dy =
      static_cast<int>(static_cast<int64_t>(y - placement.y) * desktopHeight / placement.height);
  return POINT{std::clamp(dx, 0, desktopWidth - 1), std::clamp(dy, 0, desktopHeight - 1)};
}

SessionView ViewOfSession() {
  SessionView view;
  const HWND visible = FirstVisibleTopLevel();
  view.visible = visible != 0;
  HWND active = GetActiveWindow();
  if (active == 0) active = visible;
  if (active != 0) {
    char text[256] = {};
    GetWindowText(active, text, sizeof text);
    view.title = orvanta::display::Utf8FromWindows1252(text);
  }
  view.captured = GetCapture() != 0;
  RECT clip{};
  GetClipCursor(&clip);
  view.clipped = clip.left > 0 || clip.top > 0 || clip.right < GetSystemMetrics(SM_CXSCREEN) ||
                 clip.bottom < GetSystemMetrics(SM_CYSCREEN);
  return view;
}

void ScrollUnderCursor(int lines, bool horizontal) {
  POINT cursor;
  GetCursorPos(&cursor);
  const LONG style = horizontal ? WS_HSCROLL : WS_VSCROLL;
  HWND target = WindowFromPoint(cursor);
  while (target != 0 && (GetWindowLong(target, GWL_STYLE) & style) == 0) target = GetParent(target);
  if (target == 0) return;
  const UINT message = horizontal ? WM_HSCROLL : WM_VSCROLL;
  const WPARAM code = lines < 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < std::abs(lines); ++i) PostMessage(target, message, code, 0);
  PostMessage(target, message, SB_ENDSCROLL, 0);
}

void RequestClose() {
  HWND active = GetActiveWindow();
  if (active == 0) active = FirstVisibleTopLevel();
  if (active == 0) return;
  HWND main = active;
  while (const HWND owner = GetWindow(main, GW_OWNER)) main = owner;
  const HWND target = IsWindowEnabled(main) ? main : active;
  PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace orvanta::detail::display
