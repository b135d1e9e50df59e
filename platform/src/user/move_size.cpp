#include "user/move_size.h"

#include <algorithm>

#include "user/capture.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

struct Edges {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
};

Edges EdgesOf(int hit) {
  switch (hit) {
    case HTLEFT: return {true, false, false, false};
    case HTRIGHT: return {false, false, true, false};
    case HTTOP: return {false, true, false, false};
    case HTBOTTOM: return {false, false, false, true};
    case HTTOPLEFT: return {true, true, false, false};
    case HTTOPRIGHT: return {false, true, true, false};
    case HTBOTTOMLEFT: return {true, false, false, true};
    case HTBOTTOMRIGHT: return {false, false, true, true};
    default: return {};
  }
}

struct TrackLimits {
  POINT minimum;
  POINT maximum;
};

TrackLimits LimitsOf(HWND window) {
  MINMAXINFO info{};
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  info.ptMaxSize = POINT{screenWidth, screenHeight};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = POINT{screenWidth, screenHeight};
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  TrackLimits limits{info.ptMinTrackSize, info.ptMaxTrackSize};
  limits.maximum.x = std::max(limits.maximum.x, limits.minimum.x);
  limits.maximum.y = std::max(limits.maximum.y, limits.minimum.y);
  return limits;
}

// One side of the rectangle following the mouse, the other fixed, the
// size kept within the limits.
void SizeSide(int& moving, int fixed, int wanted, int minimum, int maximum, bool low) {
  const int size = std::clamp(low ? fixed - wanted : wanted - fixed, minimum, maximum);
  moving = low ? fixed - size : fixed + size;
}

}  // namespace

void TrackMoveSize(HWND window, int hit, POINT screen) {
  if (!IsWindow(window) || IsZoomed(window) || IsIconic(window)) return;
  const Edges edges = EdgesOf(hit);
  const bool moving = hit == HTCAPTION;
  if (!moving && !edges.left && !edges.top && !edges.right && !edges.bottom) return;

  RECT start{};
  GetWindowRect(window, &start);
  const TrackLimits limits = moving ? TrackLimits{} : LimitsOf(window);
  // A child moves within its parent's client area, in its coordinates.
  POINT origin{0, 0};
  const HWND parent = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(window) : 0;
  if (parent != 0) ClientToScreen(parent, &origin);

  auto follow = [&](POINT p) {
    const int dx = p.x - screen.x;
    const int dy = p.y - screen.y;
    RECT r = start;
    if (moving) {
      r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    } else {
      const POINT lo = limits.minimum;
      const POINT hi = limits.maximum;
      if (edges.left) SizeSide(r.left, start.right, start.left + dx, lo.x, hi.x, true);
      if (edges.right) SizeSide(r.right, start.left, start.right + dx, lo.x, hi.x, false);
      if (edges.top) SizeSide(r.top, start.bottom, start.top + dy, lo.y, hi.y, true);
      if (edges.bottom) SizeSide(r.bottom, start.top, start.bottom + dy, lo.y, hi.y, false);
    }
    RECT now{};
    GetWindowRect(window, &now);
    if (now.left == r.left && now.top == r.top && now.right == r.right && now.bottom == r.bottom)
      return;
    MoveWindow(window, r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top,
               TRUE);
  };

  SetCapture(window);
  for (;;) {
    if (!IsWindow(window)) return;
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (!IsKeyDown(VK_LBUTTON) || GetCapture() != window) break;
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The session ends: leave the quit for the program's own loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) {
      // Paints and the like go on while the window follows the mouse.
      DispatchMessage(&msg);
      continue;
    }
    // Where the mouse was for this message, on the screen.
    const POINT p = msg.pt;
    if (msg.message == WM_MOUSEMOVE) {
      follow(p);
    } else if (msg.message == WM_LBUTTONUP) {
      follow(p);
      break;
    }
  }
  if (GetCapture() == window) ReleaseCapture();
}

}  // namespace orvanta::detail
