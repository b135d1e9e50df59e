// The scroll bar API, the drawing of bars and the tracking of the mouse on them.
#include "user/scroll_bars.h"

#include <algorithm>
#include <map>
#include <utility>

#include "user/capture.h"
#include "user/controls/control_drawing.h"
#include "user/window.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

struct BarsOfWindow {
  const Window* object = nullptr;  // a reused handle gets fresh bars
  ScrollBarInfo horz, vert, ctl;
};

std::map<HWND, BarsOfWindow>& Bars() {
  static std::map<HWND, BarsOfWindow> bars;
  return bars;
}

bool IsVertical(HWND window, int bar) {
  if (bar == SB_CTL) return (GetWindowLong(window, GWL_STYLE) & SBS_VERT) != 0;
  return bar == SB_VERT;
}

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

void SetStyleBits(HWND window, DWORD bits, bool on) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  const DWORD changed = on ? (style | bits) : (style & ~bits);
  if (changed == style) return;
  SetWindowLong(window, GWL_STYLE, static_cast<LONG>(changed));
  SetWindowPos(window, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RedrawBar(HWND window, int bar) {
  if (!IsWindowVisible(window)) return;
  if (bar == SB_CTL) {
    InvalidateRect(window, nullptr, FALSE);
    return;
  }
  const HDC dc = GetWindowDC(window);
  PaintWindowScrollBars(window, dc);
  ReleaseDC(window, dc);
}

struct BarLayout {
  int start = 0;  // along the bar: its first pixel
  int length = 0;
  int arrow = 0;       // the length of each arrow button
  int thumbStart = 0;  // relative to start; thumbLength 0: no thumb
  int thumbLength = 0;
};

BarLayout LayoutOf(const RECT& rect, bool vertical, const ScrollBarInfo& info) {
  BarLayout layout;
  layout.start = vertical ? rect.top : rect.left;
  layout.length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  const int thickness = vertical ? rect.right - rect.left : rect.bottom - rect.top;
  layout.arrow = std::min(thickness, layout.length / 2);
  const int track = layout.length - 2 * layout.arrow;
  const int thumb = thickness;
  if (info.max > info.min && info.disabledArrows != ESB_DISABLE_BOTH && track >= thumb) {
    layout.thumbLength = thumb;
    const long span = static_cast<long>(info.max) - info.min;
    const long offset = static_cast<long>(std::clamp(info.pos, info.min, info.max)) - info.min;
    layout.thumbStart = layout.arrow + static_cast<int>(offset * (track - thumb) / span);
  }
  return layout;
}

RECT Part(const RECT& rect, bool vertical, int from, int to) {
  return vertical ? RECT{rect.left, from, rect.right, to} : RECT{from, rect.top, to, rect.bottom};
}

void DrawArrow(HDC dc, const RECT& box, bool vertical, bool towardsEnd, bool enabled) {
  DrawButtonFace(dc, box, false, 1);
  const COLORREF colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // A filled triangle four rows deep pointing along the bar.
  for (int i = 0; i < 4; ++i) {
    const int reach = towardsEnd ? 3 - i : i;
    const int along = i - 2;
    if (vertical)
      Line(dc, cx - reach, cy + along, cx + reach, cy + along, colour);
    else
      Line(dc, cx + along, cy - reach, cx + along, cy + reach, colour);
  }
}

}  // namespace

ScrollBarInfo& ScrollBarOf(HWND window, int bar) {
  const Window* object = FindWindowObject(window);
  auto [it, made] = Bars().try_emplace(window);
  if (made || it->second.object != object) {
    it->second = BarsOfWindow{};
    it->second.object = object;
    it->second.ctl.max = 0;
  }
  BarsOfWindow& bars = it->second;
  return bar == SB_CTL ? bars.ctl : bar == SB_VERT ? bars.vert : bars.horz;
}

void ForgetScrollBars(HWND window) { Bars().erase(window); }

RECT WindowScrollBarRect(HWND window, int bar) {
  const Window* w = FindWindowObject(window);
  if (w == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return RECT{};
  if ((w->style & StyleBit(bar)) == 0 || w->minimized) return RECT{};
  const RECT outer = WindowRectOnScreen(*w), client = ClientRectOnScreen(*w);
  RECT r{};
  if (bar == SB_VERT) {
    r = RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
             client.bottom};
  } else {
    r = RECT{client.left, client.bottom, client.right,
             client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  }
  r.left -= outer.left;
  r.right -= outer.left;
  r.top -= outer.top;
  r.bottom -= outer.top;
  return r;
}

void DrawScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollBarInfo& info) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  const BarLayout layout = LayoutOf(rect, vertical, info);
  const int end = layout.start + layout.length;
  FillSolid(dc, rect, GetSysColor(COLOR_SCROLLBAR));
  // The frame of the trough between the arrows.
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  if (vertical) {
    Line(dc, rect.left, rect.top, rect.left, rect.bottom - 1, frame);
    Line(dc, rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1, frame);
  } else {
    Line(dc, rect.left, rect.top, rect.right - 1, rect.top, frame);
    Line(dc, rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1, frame);
  }
  const bool enabled = info.max > info.min;
  DrawArrow(dc, Part(rect, vertical, layout.start, layout.start + layout.arrow), vertical, false,
            enabled && (info.disabledArrows & ESB_DISABLE_LTUP) == 0);
  DrawArrow(dc, Part(rect, vertical, end - layout.arrow, end), vertical, true,
            enabled && (info.disabledArrows & ESB_DISABLE_RTDN) == 0);
  if (layout.thumbLength > 0) {
    const int from = layout.start + layout.thumbStart;
    DrawButtonFace(dc, Part(rect, vertical, from, from + layout.thumbLength), false, 1);
  }
}

void PaintWindowScrollBars(HWND window, HDC windowDc) {
  for (int bar : {SB_HORZ, SB_VERT}) {
    const RECT r = WindowScrollBarRect(window, bar);
    DrawScrollBar(windowDc, r, bar == SB_VERT, ScrollBarOf(window, bar));
  }
  const RECT v = WindowScrollBarRect(window, SB_VERT), h = WindowScrollBarRect(window, SB_HORZ);
  if (v.right > v.left && h.right > h.left)
    FillSolid(windowDc, RECT{v.left, h.top, v.right, h.bottom}, GetSysColor(COLOR_BTNFACE));
}

int ScrollBarHitTest(const RECT& rect, bool vertical, const ScrollBarInfo& info, POINT point) {
  if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom)
    return -1;
  const BarLayout layout = LayoutOf(rect, vertical, info);
  const int at = (vertical ? point.y : point.x) - layout.start;
  if (at < layout.arrow) return SB_LINEUP;
  if (at >= layout.length - layout.arrow) return SB_LINEDOWN;
  if (layout.thumbLength == 0) return -1;
  if (at < layout.thumbStart) return SB_PAGEUP;
  if (at < layout.thumbStart + layout.thumbLength) return SB_THUMBTRACK;
  return SB_PAGEDOWN;
}

void TrackScrollBar(HWND window, int bar, POINT screen) {
  const bool vertical = IsVertical(window, bar);
  RECT rect{};
  if (bar == SB_CTL) {
    rect = ClientRectOf(window);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    rect = RECT{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x,
                rect.bottom + origin.y};
  } else {
    RECT outer{};
    GetWindowRect(window, &outer);
    rect = WindowScrollBarRect(window, bar);
    rect = RECT{rect.left + outer.left, rect.top + outer.top, rect.right + outer.left,
                rect.bottom + outer.top};
  }
  const ScrollBarInfo start = ScrollBarOf(window, bar);
  const int part = ScrollBarHitTest(rect, vertical, start, screen);
  if (part < 0) return;
  if ((part == SB_LINEUP || part == SB_PAGEUP) && (start.disabledArrows & ESB_DISABLE_LTUP) != 0)
    return;
  if ((part == SB_LINEDOWN || part == SB_PAGEDOWN) &&
      (start.disabledArrows & ESB_DISABLE_RTDN) != 0)
    return;
  const HWND target = bar == SB_CTL ? GetParent(window) : window;
  const HWND control = bar == SB_CTL ? window : 0;
  const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
  auto send = [&](UINT code, int pos) {
    if (target != 0 && IsWindow(target))
      SendMessage(target, message, static_cast<WPARAM>(code),
                  static_cast<LPARAM>(MAKELONG(static_cast<WORD>(pos), control)));
  };
  const BarLayout layout = LayoutOf(rect, vertical, start);
  auto thumbPos = [&](POINT p) {
    const int track = layout.length - 2 * layout.arrow - layout.thumbLength;
    if (track <= 0) return start.pos;
    const int grabbed = (vertical ? screen.y : screen.x) - (layout.start + layout.thumbStart);
    const int at = (vertical ? p.y : p.x) - layout.start - layout.arrow - grabbed;
    const long span = static_cast<long>(start.max) - start.min;
    return start.min + static_cast<int>(std::clamp(at, 0, track) * span / track);
  };
  const bool thumb = part == SB_THUMBTRACK;
  if (!thumb) send(static_cast<UINT>(part), 0);
  SetCapture(window);
  int lastPos = start.pos;
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (!IsKeyDown(VK_LBUTTON) || GetCapture() != window) break;
      WaitMessage();
      continue;
    }
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(msg.lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(msg.lParam)))};
    ClientToScreen(msg.hwnd, &p);
    if (msg.message == WM_MOUSEMOVE && thumb) {
      const int pos = thumbPos(p);
      if (pos != lastPos) {
        lastPos = pos;
        send(SB_THUMBTRACK, pos);
      }
    } else if (msg.message == WM_LBUTTONUP) {
      if (thumb) send(SB_THUMBPOSITION, thumbPos(p));
      break;
    }
  }
  if (GetCapture() == window) ReleaseCapture();
  send(SB_ENDSCROLL, 0);
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  if (!IsWindow(window) || bar < SB_HORZ || bar > SB_CTL) return 0;
  ScrollBarInfo& info = ScrollBarOf(window, bar);
  const int previous = info.pos;
  info.pos = std::clamp(pos, std::min(info.min, info.max), std::max(info.min, info.max));
  if (redraw) RedrawBar(window, bar);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  if (!IsWindow(window) || bar < SB_HORZ || bar > SB_CTL) return 0;
  return ScrollBarOf(window, bar).pos;
}

void SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!IsWindow(window) || bar < SB_HORZ || bar > SB_CTL) return;
  ScrollBarInfo& info = ScrollBarOf(window, bar);
  info.min = minPos;
  info.max = maxPos;
  info.pos = std::clamp(info.pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
  // A window's bar shows while it has a range to scroll through.
  if (bar != SB_CTL) SetStyleBits(window, StyleBit(bar), minPos != maxPos);
  if (redraw) RedrawBar(window, bar);
}

namespace orvanta::detail {

void SetScrollRangeKeptShown(HWND window, int bar, int minPos, int maxPos) {
  if (!IsWindow(window) || (bar != SB_HORZ && bar != SB_VERT)) return;
  ScrollBarInfo& info = ScrollBarOf(window, bar);
  info.min = minPos;
  info.max = maxPos;
  info.pos = std::clamp(info.pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
  info.disabledArrows = minPos == maxPos ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH;
  SetStyleBits(window, StyleBit(bar), true);
}

}  // namespace orvanta::detail

void GetScrollRange(HWND window, int bar, LPINT minPos, LPINT maxPos) {
  int lo = 0, hi = 0;
  if (IsWindow(window) && bar >= SB_HORZ && bar <= SB_CTL) {
    const ScrollBarInfo& info = ScrollBarOf(window, bar);
    lo = info.min;
    hi = info.max;
  }
  if (minPos != nullptr) *minPos = lo;
  if (maxPos != nullptr) *maxPos = hi;
}

void ShowScrollBar(HWND window, int bar, BOOL show) {
  if (!IsWindow(window)) return;
  if (bar == SB_CTL) {
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return;
  }
  const DWORD bits = bar == SB_BOTH   ? (WS_HSCROLL | WS_VSCROLL)
                     : bar == SB_VERT ? WS_VSCROLL
                     : bar == SB_HORZ ? WS_HSCROLL
                                      : 0;
  if (bits != 0) SetStyleBits(window, bits, show != FALSE);
}

BOOL EnableScrollBar(HWND window, int bar, UINT arrows) {
  if (!IsWindow(window) || arrows > ESB_DISABLE_BOTH) return FALSE;
  const int first = bar == SB_BOTH ? SB_HORZ : bar;
  const int last = bar == SB_BOTH ? SB_VERT : bar;
  if (first < SB_HORZ || last > SB_CTL) return FALSE;
  BOOL changed = FALSE;
  for (int b = first; b <= last; ++b) {
    ScrollBarInfo& info = ScrollBarOf(window, b);
    if (info.disabledArrows != arrows) changed = TRUE;
    info.disabledArrows = arrows;
    RedrawBar(window, b);
  }
  if (bar == SB_CTL) EnableWindow(window, arrows != ESB_DISABLE_BOTH);
  return changed;
}
