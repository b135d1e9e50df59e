// "STATIC": text, rectangles, frames and icons that take no input.
#include "debug_trace.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_state.h"

namespace orvanta::detail {
namespace {

struct StaticState {
  HFONT font = 0;
  HICON icon = 0;
};

ControlStates<StaticState>& States() {
  static ControlStates<StaticState> states;
  return states;
}

void PaintText(HWND window, HDC dc, DWORD style, const StaticState& state) {
  const RECT client = ClientRectOf(window);
  const SelectedObject font(dc, ControlFont(state.font));
  const HBRUSH background = ControlColours(window, dc, CTLCOLOR_STATIC);
  FillRect(dc, &client, background);
  const DWORD type = style & 0x0F;
  char text[1024] = {};
  GetWindowText(window, text, sizeof text);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT area = client;
  if (type == SS_SIMPLE) {
    SetBkMode(dc, OPAQUE);
    DrawText(dc, text, -1, &area, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
  } else {
    UINT format = DT_EXPANDTABS;
    if (type == SS_CENTER)
      format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT)
      format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFT)
      format |= DT_WORDBREAK;
    if ((style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text, -1, &area, format);
  }
}

void PaintShape(HWND window, HDC dc, DWORD type) {
  const RECT client = ClientRectOf(window);
  int colour = COLOR_WINDOWFRAME;
  if (type == SS_GRAYRECT || type == SS_GRAYFRAME) colour = COLOR_BACKGROUND;
  if (type == SS_WHITERECT || type == SS_WHITEFRAME) colour = COLOR_WINDOW;
  const bool frame = type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME;
  if (frame)
    FrameRect(dc, &client, GetSysColorBrush(colour));
  else
    FillRect(dc, &client, GetSysColorBrush(colour));
}

void Paint(HWND window, HDC dc, const StaticState& state) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  const DWORD type = style & 0x0F;
  if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
    PaintShape(window, dc, type);
  } else if (type == SS_ICON) {
    // The parent's background, and the icon on it when there is one.
    const RECT client = ClientRectOf(window);
    FillRect(dc, &client, ControlColours(window, dc, CTLCOLOR_STATIC));
    if (state.icon != 0) DrawIcon(dc, 0, 0, state.icon);
  } else {
    PaintText(window, dc, style, state);
  }
}

// An icon control takes the icon's size, whatever size it was made with.
void FitToIcon(HWND window) {
  SetWindowPos(window, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    States().Create(window);
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    const DWORD type = create != nullptr ? static_cast<DWORD>(create->style) & 0x0F : SS_LEFT;
    // Types beyond the named ones are drawn as text.
    if (type == 0x0A || type > SS_LEFTNOWORDWRAP)
      TraceUnhandled(Component::User, "STATIC type", type);
  }
  StaticState* state = States().Find(window);
  if (message == WM_CREATE && state != nullptr &&
      (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F) == SS_ICON) {
    // An icon control names its icon resource in its text.
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (create != nullptr && create->lpszName != nullptr && create->lpszName[0] != '\0')
      state->icon =
          LoadIcon(static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)), create->lpszName);
    if (state->icon != 0) FitToIcon(window);
  }
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY: return States().Destroy(window, wParam, lParam);
    case WM_GETDLGCODE: return static_cast<LRESULT>(DLGC_STATIC);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintControl(window, [&](HDC dc) { Paint(window, dc, *state); });
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT: TakeControlFont(window, state->font, wParam, lParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(state->font);
    case STM_SETICON: {
      const HICON previous = state->icon;
      state->icon = static_cast<HICON>(wParam);
      if (state->icon != 0) FitToIcon(window);
      InvalidateRect(window, nullptr, TRUE);
      return static_cast<LRESULT>(previous);
    }
    case STM_GETICON: return static_cast<LRESULT>(state->icon);
    default:
      TraceClassMessage("STATIC message", message);
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace orvanta::detail
