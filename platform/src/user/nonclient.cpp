// Non-client painting: what DefWindowProc draws around the client area.
#include "user/nonclient.h"

#include <utility>

#include "gdi/dc.h"
#include "orvanta/scoped.h"
#include "user/icon_windows.h"
#include "user/menu_bar.h"
#include "user/paint.h"
#include "user/scroll_bars.h"
#include "user/update_region.h"
#include "user/window_position.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
  if (right <= left || bottom <= top) return;
  const RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

// A one-pixel outline inside the rectangle.
void Outline(HDC dc, const RECT& r, int colour) {
  Fill(dc, r.left, r.top, r.right, r.top + 1, colour);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, colour);
  Fill(dc, r.left, r.top, r.left + 1, r.bottom, colour);
  Fill(dc, r.right - 1, r.top, r.right, r.bottom, colour);
}

// Visible part of the whole window in window coordinates.
Region VisibleWindowRegion(const Window& window) {
  Region visible = VisibleOnScreen(window, WindowRectOnScreen(window));
  const RECT outer = WindowRectOnScreen(window);
  visible.Offset(-outer.left, -outer.top);
  return visible;
}

// A raised grey box, as the caption's buttons are.
void RaisedBox(HDC dc, const RECT& r) {
  Fill(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  Fill(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.left, r.bottom - 2, r.right, r.bottom, COLOR_BTNSHADOW);
  Fill(dc, r.right - 2, r.top, r.right, r.bottom, COLOR_BTNSHADOW);
}

// A solid triangle pointing up or down, centred in the box.
void Arrow(HDC dc, const RECT& r, bool up) {
  const int cx = (r.left + r.right - 1) / 2;
  const int cy = (r.top + r.bottom) / 2;
  for (int row = 0; row < 4; ++row) {
    const int y = up ? cy - 2 + row : cy + 1 - row;
    Fill(dc, cx - row, y, cx + row + 1, y + 1, COLOR_BTNTEXT);
  }
}

// A caption button at the right end of `title`, its frame line and raised
// face drawn; the title ends before it. The face, for its arrows.
RECT RightButton(HDC dc, RECT& title, int button) {
  const RECT box{title.right - button, title.top, title.right, title.bottom};
  Fill(dc, box.left, box.top, box.left + 1, box.bottom, COLOR_WINDOWFRAME);
  const RECT face{box.left + 1, box.top, box.right, box.bottom};
  RaisedBox(dc, face);
  title.right = box.left;
  return face;
}

void PaintCaption(HDC dc, const Window& window, const RECT& bar, bool active) {
  const int button = GetSystemMetrics(SM_CXSIZE);
  // The caption's bottom edge is a frame line.
  Fill(dc, bar.left, bar.bottom - 1, bar.right, bar.bottom, COLOR_WINDOWFRAME);
  RECT title{bar.left, bar.top, bar.right, bar.bottom - 1};
  if ((window.style & WS_SYSMENU) != 0) {
    const RECT box{title.left, title.top, title.left + button, title.bottom};
    Fill(dc, box.left, box.top, box.right, box.bottom, COLOR_BTNFACE);
    Fill(dc, box.right - 1, box.top, box.right, box.bottom, COLOR_WINDOWFRAME);
    // The system menu's bar: a white bar with a shadow.
    const int y = (box.top + box.bottom) / 2 - 1;
    Fill(dc, box.left + 4, y, box.right - 4, y + 3, COLOR_BTNSHADOW);
    Fill(dc, box.left + 3, y - 1, box.right - 5, y + 2, COLOR_BTNHIGHLIGHT);
    Outline(dc, RECT{box.left + 3, y - 1, box.right - 4, y + 3}, COLOR_WINDOWFRAME);
    title.left = box.right;
  }
  if ((window.style & WS_MAXIMIZEBOX) != 0) {
    const RECT face = RightButton(dc, title, button);
    if (window.maximized) {
      Arrow(dc, RECT{face.left, face.top - 3, face.right, face.bottom - 3}, true);
      Arrow(dc, RECT{face.left, face.top + 4, face.right, face.bottom + 4}, false);
    } else {
      Arrow(dc, face, true);
    }
  }
  if ((window.style & WS_MINIMIZEBOX) != 0) Arrow(dc, RightButton(dc, title, button), false);
  Fill(dc, title.left, title.top, title.right, title.bottom,
       active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(dc, window.text.c_str(), static_cast<int>(window.text.size()), &title,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

HDC NewNonClientDC(HWND handle, bool frameOnly) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return 0;
  const RECT outer = WindowRectOnScreen(*window);
  Region visible = VisibleWindowRegion(*window);
  if (frameOnly) {
    RECT client = ClientRectOnScreen(*window);
    client = RECT{client.left - outer.left, client.top - outer.top, client.right - outer.left,
                  client.bottom - outer.top};
    visible = Region::Combine(visible, Region(client), RGN_DIFF);
  }
  return NewDisplayDC(handle, POINT{outer.left, outer.top}, std::move(visible));
}

void PaintNonClient(HWND handle, bool active) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || !IsReallyVisible(*window)) return;
  const WindowDc frameDc = WindowDc::Adopt(handle, NewNonClientDC(handle, true));
  if (!frameDc) return;
  const HDC dc = frameDc.Get();
  const RECT outer{0, 0, window->windowRect.right - window->windowRect.left,
                   window->windowRect.bottom - window->windowRect.top};
  if (window->minimized) {
    PaintIconTitle(dc, *window, active);
    return;
  }
  const DWORD style = window->style;
  const int frame = FrameWidth(style, window->exStyle);
  if (frame > 0) {
    Outline(dc, outer, COLOR_WINDOWFRAME);
    if (frame > 1) {
      const bool thick = (style & WS_THICKFRAME) != 0;
      const bool dialog = HasDialogFrame(style, window->exStyle);
      const int colour = thick    ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                         : dialog ? (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                                  : COLOR_WINDOWFRAME;
      const RECT band{1, 1, outer.right - 1, outer.bottom - 1};
      Fill(dc, band.left, band.top, band.right, band.top + frame - 1, colour);
      Fill(dc, band.left, band.bottom - frame + 1, band.right, band.bottom, colour);
      Fill(dc, band.left, band.top, band.left + frame - 1, band.bottom, colour);
      Fill(dc, band.right - frame + 1, band.top, band.right, band.bottom, colour);
      // A thick or dialog frame has its inner edge drawn too.
      if (thick || dialog)
        Outline(dc, RECT{frame - 1, frame - 1, outer.right - frame + 1, outer.bottom - frame + 1},
                COLOR_WINDOWFRAME);
    }
  }
  int y = frame;
  if (HasCaption(style)) {
    const int height = GetSystemMetrics(SM_CYCAPTION);
    PaintCaption(dc, *window, RECT{frame, y, outer.right - frame, y + height}, active);
    y += height;
  }
  PaintMenuBar(handle, dc, -1);
  PaintWindowScrollBars(handle, dc);
}

}  // namespace orvanta::detail

HDC GetWindowDC(HWND window) {
  return window != 0 ? orvanta::detail::NewNonClientDC(window, false) : GetDC(0);
}
