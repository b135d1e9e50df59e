// Helpers every control draws and notifies with.
#include "user/controls/control_drawing.h"

#include <algorithm>

#include "debug_trace.h"

namespace orvanta::detail {

void NotifyParent(HWND control, UINT code) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              static_cast<LPARAM>(MAKELONG(control, static_cast<WORD>(code))));
}

void TraceStyle(const char* what, LPARAM createStruct, DWORD unhandled) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(createStruct);
  if (create == nullptr) return;
  const DWORD bits = static_cast<DWORD>(create->style) & unhandled;
  if (bits != 0) TraceUnhandled(Component::User, what, bits);
}

void TraceClassMessage(const char* what, UINT message) {
  // A class's own messages are the first ones from WM_USER on.
  if (message >= WM_USER && message < WM_USER + 0x40)
    TraceUnhandled(Component::User, what, message);
}

HBRUSH ControlColours(HWND control, HDC dc, UINT type) {
  // Windows' defaults: window colours for all but a scroll bar; only a
  // push button's face is grey, and it paints that itself.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const HBRUSH fallback =
      GetSysColorBrush(type == CTLCOLOR_SCROLLBAR ? COLOR_SCROLLBAR : COLOR_WINDOW);
  const HWND parent = GetParent(control);
  if (parent == 0) return fallback;
  const LRESULT brush =
      SendMessage(parent, WM_CTLCOLOR, static_cast<WPARAM>(dc),
                  static_cast<LPARAM>(MAKELONG(control, static_cast<WORD>(type))));
  return brush != 0 ? static_cast<HBRUSH>(brush) : fallback;
}

HGDIOBJ ControlFont(HFONT font) { return font != 0 ? font : GetStockObject(SYSTEM_FONT); }

int ControlFontHeight(HWND control, HFONT font) {
  const WindowDc dc(control);
  const SelectedObject selected(dc.Get(), ControlFont(font));
  return FontHeight(dc.Get());
}

void TakeControlFont(HWND control, HFONT& font, WPARAM wParam, LPARAM lParam) {
  font = static_cast<HFONT>(wParam);
  if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(control, nullptr, TRUE);
}

int FontHeight(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

int AverageCharWidth(HDC dc) {
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  return tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
}

int TextWidth(HDC dc, const std::string& text) {
  if (text.empty()) return 0;
  SIZE size{};
  GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  const GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(dc, &rect, brush.Get());
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  const RECT r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
  FillSolid(dc, r, colour);
}

void DrawButtonFace(HDC dc, const RECT& rect, bool pushed, int frameWidth) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  RECT r = rect;
  for (int i = 0; i < frameWidth; ++i) {
    // The corners stay clear on the outer ring: Windows' rounded look.
    const bool outer = i == 0;
    Line(dc, r.left + (outer ? 1 : 0), r.top, r.right - (outer ? 2 : 1), r.top, frame);
    Line(dc, r.left + (outer ? 1 : 0), r.bottom - 1, r.right - (outer ? 2 : 1), r.bottom - 1,
         frame);
    Line(dc, r.left, r.top + (outer ? 1 : 0), r.left, r.bottom - (outer ? 2 : 1), frame);
    Line(dc, r.right - 1, r.top + (outer ? 1 : 0), r.right - 1, r.bottom - (outer ? 2 : 1), frame);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  if (pushed) {
    Line(dc, r.left, r.top, r.right - 1, r.top, shadow);
    Line(dc, r.left, r.top, r.left, r.bottom - 1, shadow);
    return;
  }
  for (int i = 0; i < 2; ++i) {
    Line(dc, r.left + i, r.top + i, r.right - 2 - i, r.top + i, light);
    Line(dc, r.left + i, r.top + i, r.left + i, r.bottom - 2 - i, light);
    Line(dc, r.left + i, r.bottom - 1 - i, r.right - 1 - i, r.bottom - 1 - i, shadow);
    Line(dc, r.right - 1 - i, r.top + i, r.right - 1 - i, r.bottom - 1 - i, shadow);
  }
}

void DrawFocusDots(HDC dc, const RECT& rect) {
  const COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
  for (int x = rect.left; x < rect.right; x += 2) {
    SetPixel(dc, x, rect.top, colour);
    SetPixel(dc, x, rect.bottom - 1, colour);
  }
  for (int y = rect.top; y < rect.bottom; y += 2) {
    SetPixel(dc, rect.left, y, colour);
    SetPixel(dc, rect.right - 1, y, colour);
  }
}

std::string WithoutPrefix(const std::string& text, int* underlined) {
  std::string plain;
  if (underlined != nullptr) *underlined = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && underlined != nullptr) *underlined = static_cast<int>(plain.size());
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace orvanta::detail
