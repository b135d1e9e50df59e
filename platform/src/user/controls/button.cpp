// "BUTTON": push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
#include <algorithm>
#include <optional>

#include "debug_trace.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_state.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the mouse button went down on it
  bool spaceDown = false;
  HFONT font = 0;
};

ControlStates<ButtonState>& States() {
  static ControlStates<ButtonState> states;
  return states;
}

DWORD TypeOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F; }

bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsPushType(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

constexpr int kBoxSize = 13;

void DrawCheckMark(HDC dc, const RECT& box, UINT check) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  FillSolid(dc, box, frame);
  const RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  FillSolid(dc, inner,
            check == BST_INDETERMINATE ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
  if (check == BST_UNCHECKED) return;
  const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
  const int n = inner.right - inner.left;
  for (int i = 0; i < n; ++i) {
    SetPixel(dc, inner.left + i, inner.top + i, mark);
    SetPixel(dc, inner.right - 1 - i, inner.top + i, mark);
  }
}

void DrawRadioMark(HDC dc, const RECT& box, UINT check) {
  // A circle of the frame colour, filled white, with a dot when checked.
  const int cx2 = box.left + box.right - 1, cy2 = box.top + box.bottom - 1;  // doubled centre
  const int r = kBoxSize;                                                    // doubled radius 6.5
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const int dx = 2 * x - cx2, dy = 2 * y - cy2;
      const int d = dx * dx + dy * dy;
      if (d > r * r) continue;
      COLORREF c = GetSysColor(COLOR_WINDOW);
      if (d > (r - 2) * (r - 2))
        c = GetSysColor(COLOR_WINDOWFRAME);
      else if (check != BST_UNCHECKED && d <= 25)
        c = GetSysColor(COLOR_WINDOWTEXT);
      SetPixel(dc, x, y, c);
    }
  }
}

void DrawLabel(HWND window, HDC dc, RECT area, UINT format, bool focused) {
  char text[256] = {};
  GetWindowText(window, text, sizeof text);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT measure = area;
  DrawText(dc, text, -1, &measure, format | DT_CALCRECT);
  const int w = measure.right - measure.left, h = measure.bottom - measure.top;
  RECT place = area;
  if ((format & DT_CENTER) != 0) place.left = area.left + (area.right - area.left - w) / 2;
  place.top = area.top + (area.bottom - area.top - h) / 2;
  place.right = place.left + w;
  place.bottom = place.top + h;
  DrawText(dc, text, -1, &place, (format & ~DT_CENTER) | DT_NOCLIP);
  if (focused && text[0] != '\0')
    DrawFocusDots(dc, RECT{place.left - 1, place.top - 1, place.right + 1, place.bottom + 1});
}

void DrawOwner(HWND window, HDC dc, const ButtonState& state, UINT action) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
  item.itemAction = action;
  item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
  item.hwndItem = window;
  item.hDC = dc;
  item.rcItem = ClientRectOf(window);
  SendMessage(GetParent(window), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
              reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND window, HDC dc, const ButtonState& state, UINT ownerAction) {
  const DWORD type = TypeOf(window);
  const RECT client = ClientRectOf(window);
  if (type == BS_OWNERDRAW) {
    DrawOwner(window, dc, state, ownerAction);
    return;
  }
  const SelectedObject font(dc, ControlFont(state.font));
  const HBRUSH background = ControlColours(window, dc, CTLCOLOR_BTN);
  if (IsPushType(type)) {
    const bool isDefault = type == BS_DEFPUSHBUTTON;
    DrawButtonFace(dc, client, state.pushed, isDefault ? 2 : 1);
    RECT area = client;
    if (state.pushed) area = RECT{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(window, dc, area, DT_CENTER | DT_SINGLELINE, state.focused);
  } else if (type == BS_GROUPBOX) {
    // Only the frame and the label: the controls a group box encloses often
    // come before it in a template and must stay visible.
    const int h = FontHeight(dc);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const RECT box{client.left, client.top + h / 2, client.right, client.bottom};
    const GdiObject<HBRUSH> frameBrush(CreateSolidBrush(frame));
    FrameRect(dc, &box, frameBrush.Get());
    char text[256] = {};
    GetWindowText(window, text, sizeof text);
    if (text[0] != '\0') {
      RECT label{client.left + 8, client.top, client.right - 8, client.top + h};
      RECT measure = label;
      DrawText(dc, text, -1, &measure, DT_SINGLELINE | DT_CALCRECT);
      label.right = std::min(label.right, measure.right + 2);
      label.left -= 2;
      FillRect(dc, &label, background);
      label.left += 2;
      SetBkMode(dc, TRANSPARENT);
      DrawText(dc, text, -1, &label, DT_SINGLELINE | DT_NOCLIP);
    }
  } else {
    FillRect(dc, &client, background);
    const bool leftText = (GetWindowLong(window, GWL_STYLE) & BS_LEFTTEXT) != 0;
    const int top = client.top + (client.bottom - client.top - kBoxSize) / 2;
    const int boxLeft = leftText ? client.right - kBoxSize : client.left;
    const RECT box{boxLeft, top, boxLeft + kBoxSize, top + kBoxSize};
    if (IsRadioType(type))
      DrawRadioMark(dc, box, state.check);
    else
      DrawCheckMark(dc, box, state.check);
    RECT area = client;
    if (leftText)
      area.right = box.left - 4;
    else
      area.left = box.right + 4;
    DrawLabel(window, dc, area, DT_SINGLELINE, state.focused);
  }
}

void Redraw(HWND window, UINT ownerAction) {
  ButtonState* state = States().Find(window);
  if (state == nullptr || !IsWindowVisible(window)) return;
  const WindowDc dc(window);
  Paint(window, dc.Get(), *state, ownerAction);
}

// The click of an auto button: it changes its own check first.
void Click(HWND window, ButtonState& state) {
  const DWORD type = TypeOf(window);
  if (type == BS_AUTOCHECKBOX) {
    SendMessage(window, BM_SETCHECK, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    SendMessage(window, BM_SETCHECK, static_cast<WPARAM>((state.check + 1) % 3), 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    // Unchecks the other auto radio buttons of its group among its siblings.
    const HWND parent = GetParent(window);
    HWND first = window;
    while ((GetWindowLong(first, GWL_STYLE) & WS_GROUP) == 0) {
      const HWND prev = GetWindow(first, GW_HWNDPREV);
      if (prev == 0) break;
      first = prev;
    }
    for (HWND w = first; w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
      if (w != first && (GetWindowLong(w, GWL_STYLE) & WS_GROUP) != 0) break;
      if (w == window || GetParent(w) != parent) continue;
      char name[16] = {};
      GetClassName(w, name, sizeof name);
      if (lstrcmpi(name, "BUTTON") == 0 && TypeOf(w) == BS_AUTORADIOBUTTON)
        SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
  }
  NotifyParent(window, BN_CLICKED);
}

bool InsideClient(HWND window, LPARAM lParam) {
  const RECT r = ClientRectOf(window);
  const POINT p = MousePointOf(lParam);
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A button type the control does not draw as its own (BS_USERBUTTON and
// the unnamed ones).
void TraceType(LPARAM createStruct) {
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(createStruct);
  if (create == nullptr) return;
  const DWORD type = static_cast<DWORD>(create->style) & 0x0F;
  if (!IsPushType(type) && !IsCheckType(type) && !IsRadioType(type) && type != BS_GROUPBOX &&
      type != BS_OWNERDRAW)
    TraceUnhandled(Component::User, "BUTTON type", type);
}

LRESULT DialogCode(HWND window) {
  const DWORD type = TypeOf(window);
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

// A message of the window itself: its end, painting, text and font.
std::optional<LRESULT> WindowMessage(HWND window, ButtonState& state, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY: return States().Destroy(window, wParam, lParam);
    case WM_GETDLGCODE: return static_cast<LRESULT>(DialogCode(window));
    case WM_NCHITTEST:
      // A group box only frames other controls: clicks go through to them.
      if (TypeOf(window) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return PaintControl(window, [&](HDC dc) { Paint(window, dc, state, ODA_DRAWENTIRE); });
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = DefWindowProc(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT: TakeControlFont(window, state.font, wParam, lParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(state.font);
    default: return std::nullopt;
  }
}

void SetCheck(HWND window, ButtonState& state, WPARAM wParam) {
  const DWORD type = TypeOf(window);
  if (!IsCheckType(type) && !IsRadioType(type)) return;
  UINT check = wParam;
  if (check > BST_INDETERMINATE ||
      (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
    check = BST_CHECKED;
  if (check != state.check) {
    state.check = check;
    Redraw(window, ODA_DRAWENTIRE);
  }
  // A checked radio button is a tab stop, an unchecked one not.
  if (IsRadioType(type)) {
    const LONG style = GetWindowLong(window, GWL_STYLE);
    SetWindowLong(window, GWL_STYLE,
                  check != BST_UNCHECKED ? (style | static_cast<LONG>(WS_TABSTOP))
                                         : (style & ~static_cast<LONG>(WS_TABSTOP)));
  }
}

// The program's BM_ calls: the check, the pushed state and the style.
std::optional<LRESULT> ButtonMessage(HWND window, ButtonState& state, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK: return static_cast<LRESULT>(state.check);
    case BM_SETCHECK: SetCheck(window, state, wParam); return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(state.check | (state.pushed ? BST_PUSHED : 0) |
                                  (state.focused ? BST_FOCUS : 0));
    case BM_SETSTATE: {
      const bool pushed = wParam != 0;
      if (pushed != state.pushed) {
        state.pushed = pushed;
        Redraw(window, ODA_SELECT);
      }
      return 0;
    }
    case BM_SETSTYLE: {
      const LONG style = GetWindowLong(window, GWL_STYLE);
      SetWindowLong(window, GWL_STYLE, (style & ~0xFFFF) | static_cast<LONG>(wParam & 0xFFFF));
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    default: return std::nullopt;
  }
}

// The user's input: focus, mouse and the space bar.
std::optional<LRESULT> InputMessage(HWND window, ButtonState& state, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      state.focused = true;
      Redraw(window, ODA_FOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      if (state.pushed) SendMessage(window, BM_SETSTATE, FALSE, 0);
      state.tracking = state.spaceDown = false;
      if (GetCapture() == window) ReleaseCapture();
      Redraw(window, ODA_FOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (TypeOf(window) == BS_GROUPBOX) return 0;
      SetCapture(window);
      if (GetFocus() != window) SetFocus(window);
      state.tracking = true;
      SendMessage(window, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (state.tracking) SendMessage(window, BM_SETSTATE, InsideClient(window, lParam), 0);
      return 0;
    case WM_LBUTTONUP: {
      if (!state.tracking) return 0;
      state.tracking = false;
      const bool inside = InsideClient(window, lParam);
      SendMessage(window, BM_SETSTATE, FALSE, 0);
      if (GetCapture() == window) ReleaseCapture();
      if (inside) Click(window, state);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && TypeOf(window) != BS_GROUPBOX && !state.spaceDown) {
        state.spaceDown = true;
        SendMessage(window, BM_SETSTATE, TRUE, 0);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && state.spaceDown) {
        state.spaceDown = false;
        SendMessage(window, BM_SETSTATE, FALSE, 0);
        Click(window, state);
      }
      return 0;
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    States().Create(window);
    TraceType(lParam);
  }
  ButtonState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  for (auto family : {WindowMessage, ButtonMessage, InputMessage}) {
    if (const std::optional<LRESULT> result = family(window, *state, message, wParam, lParam))
      return *result;
  }
  TraceClassMessage("BUTTON message", message);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace orvanta::detail
