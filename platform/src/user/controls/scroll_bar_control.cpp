// "SCROLLBAR": a scroll bar as a child control, telling its parent.
#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/scroll_bars.h"

namespace orvanta::detail {
namespace {

bool Vertical(HWND window) { return (GetWindowLong(window, GWL_STYLE) & SBS_VERT) != 0; }

void SendCode(HWND window, UINT code) {
  const HWND parent = GetParent(window);
  if (parent == 0) return;
  SendMessage(
      parent, Vertical(window) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
      static_cast<LPARAM>(MAKELONG(static_cast<WORD>(GetScrollPos(window, SB_CTL)), window)));
}

}  // namespace

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: ScrollBarOf(window, SB_CTL) = ScrollBarInfo{0, 0, 0, ESB_ENABLE_BOTH}; return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      ForgetScrollBars(window);
      return result;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return PaintControl(window, [&](HDC dc) {
        ControlColours(window, dc, CTLCOLOR_SCROLLBAR);
        DrawScrollBar(dc, ClientRectOf(window), Vertical(window), ScrollBarOf(window, SB_CTL));
      });
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p = MousePointOf(lParam);
      ClientToScreen(window, &p);
      TrackScrollBar(window, SB_CTL, p);
      return 0;
    }
    case WM_KEYDOWN: {
      UINT code = 0xFFFF;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code != 0xFFFF) {
        SendCode(window, code);
        SendCode(window, SB_ENDSCROLL);
      }
      return 0;
    }
    case WM_GETDLGCODE: return static_cast<LRESULT>(DLGC_WANTARROWS);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace orvanta::detail
