// What the controls share: notifying the parent, asking it for colours,
// the font a control draws with and the classic 3-D drawing.
#pragma once

#include <string>

#include "orvanta/scoped.h"
#include "win16/controls.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {

// WM_COMMAND to the parent: wParam = id, lParam = MAKELONG(control, code).
void NotifyParent(HWND control, UINT code);

// For the debug trace: at WM_NCCREATE, the style bits among `unhandled` a
// control is made with; after its own handling, a message of its class's
// range (from WM_USER) it passed to DefWindowProc.
void TraceStyle(const char* what, LPARAM createStruct, DWORD unhandled);
void TraceClassMessage(const char* what, UINT message);

// Sets the default colours for `type` on the DC, then lets the parent
// change them with WM_CTLCOLOR; the brush to paint the background with.
HBRUSH ControlColours(HWND control, HDC dc, UINT type);

// The font a control draws with: its own, or the System font when it has
// none (WM_SETFONT with 0).
HGDIOBJ ControlFont(HFONT font);
// The height of a row of text in that font on the control's DC.
int ControlFontHeight(HWND control, HFONT font);
// WM_SETFONT of a control that keeps its font and nothing more: redrawn
// when lParam asks.
void TakeControlFont(HWND control, HFONT& font, WPARAM wParam, LPARAM lParam);

int FontHeight(HDC dc);
int AverageCharWidth(HDC dc);
int TextWidth(HDC dc, const std::string& text);

void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A line of one pixel from (x0, y0) to (x1, y1), horizontal or vertical.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
// A raised (or sunken, when pushed) button face with its black frame.
void DrawButtonFace(HDC dc, const RECT& rect, bool pushed, int frameWidth);
// The dotted rectangle of the focus.
void DrawFocusDots(HDC dc, const RECT& rect);
// The text without "&" markers and the offset of the underlined letter.
std::string WithoutPrefix(const std::string& text, int* underlined);

inline RECT ClientRectOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

// The client point of a mouse message's lParam.
inline POINT MousePointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

// WM_PAINT: `paint(dc)` between BeginPaint and EndPaint.
template <typename Paint>
LRESULT PaintControl(HWND window, Paint&& paint) {
  const PaintDc dc(window);
  paint(dc.Get());
  return 0;
}

}  // namespace orvanta::detail
