// "COMBOBOX": a field (an edit, or a static one with CBS_DROPDOWNLIST) with
// a list that drops down below it.
#include <algorithm>
#include <cstring>
#include <optional>

#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_state.h"
#include "user/controls/integral_height.h"
#include "user/controls/item_list.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr int kEditId = 1001;

struct ComboState {
  ItemList items;
  int current = -1;
  bool dropped = false;
  bool focused = false;
  bool fillingEdit = false;  // the box itself is setting the edit's text
  HWND edit = 0;
  HFONT font = 0;
  IntegralHeight rows;  // whole rows: the height it was given
};

ControlStates<ComboState>& States() {
  static ControlStates<ComboState> states;
  return states;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
DWORD TypeOf(HWND window) { return StyleOf(window) & 0x03; }

int FieldHeight(HWND window, const ComboState& s) {
  const int h = ControlFontHeight(window, s.font) + 6;
  const RECT r = ClientRectOf(window);
  return std::min(h, static_cast<int>(r.bottom - r.top));
}

int ItemHeight(HWND window, const ComboState& s) { return std::max(1, FieldHeight(window, s) - 6); }

// Where the list shows: always for CBS_SIMPLE, else while dropped.
bool ListShown(HWND window, const ComboState& s) {
  return TypeOf(window) == CBS_SIMPLE || s.dropped;
}

int ButtonWidth(HWND window) {
  return TypeOf(window) == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL);
}

// A drop-down box is as tall as its field while its list is up, and
// takes the height it was given only while the list is down (a simple
// box always). Without CBS_NOINTEGRALHEIGHT the room of the list below
// the field (inside its frame) then holds whole rows: the box is made
// shorter than it was given. Room for less than one row is kept as it is.
// False when the box is gone.
bool FitHeight(HWND window, ComboState& s) {
  if (s.rows.fitting || s.rows.askedHeight < 0) return true;
  RECT outer{};
  GetWindowRect(window, &outer);
  const RECT client = ClientRectOf(window);
  const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
  const int row = std::max(1, ControlFontHeight(window, s.font));
  const int field = row + 6;
  int height = s.rows.askedHeight;
  if (!ListShown(window, s)) {
    height = std::min(height, frame + field);
  } else if ((StyleOf(window) & CBS_NOINTEGRALHEIGHT) == 0) {
    const int room = s.rows.askedHeight - frame - field - 2;
    if (room >= row) height = frame + field + 2 + room / row * row;
  }
  return SetFittedHeight(window, height, States());
}

void FillEdit(HWND window, ComboState& s) {
  if (s.edit == 0) {
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  s.fillingEdit = true;
  SetWindowText(s.edit, s.items.Valid(s.current) ? s.items.At(s.current).text.c_str() : "");
  SendMessage(s.edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
  s.fillingEdit = false;
  InvalidateRect(window, nullptr, TRUE);
}

void ShowDropDown(HWND window, ComboState& s, bool show) {
  if (TypeOf(window) == CBS_SIMPLE || show == s.dropped) return;
  if (show) NotifyParent(window, CBN_DROPDOWN);
  s.dropped = show;
  if (!FitHeight(window, s)) return;
  InvalidateRect(window, nullptr, TRUE);
  if (!show) NotifyParent(window, CBN_CLOSEUP);
}

void UserSelect(HWND window, ComboState& s, int index) {
  if (!s.items.Valid(index) || index == s.current) return;
  s.current = index;
  FillEdit(window, s);
  NotifyParent(window, CBN_SELCHANGE);
}

void Paint(HWND window, HDC dc, const ComboState& s) {
  const RECT client = ClientRectOf(window);
  const SelectedObject font(dc, ControlFont(s.font));
  const int field = FieldHeight(window, s), button = ButtonWidth(window);
  const HBRUSH background = ControlColours(window, dc, CTLCOLOR_EDIT);
  const COLORREF text = GetTextColor(dc);
  if (s.edit == 0) {
    const RECT box{client.left, client.top, client.right - button, client.top + field};
    FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    const bool highlight = s.focused && !s.dropped;
    FillRect(dc, &inner, highlight ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    if (s.items.Valid(s.current)) {
      const std::string& t = s.items.At(s.current).text;
      TextOut(dc, inner.left + 2, inner.top + 2, t.data(), static_cast<int>(t.size()));
    }
    if (s.focused) DrawFocusDots(dc, inner);
  }
  if (button > 0) {
    const RECT face{client.right - button, client.top, client.right, client.top + field};
    DrawButtonFace(dc, face, s.dropped, 1);
    const int cx = (face.left + face.right) / 2, cy = (face.top + face.bottom) / 2;
    for (int i = 0; i < 4; ++i)
      Line(dc, cx - 3 + i, cy - 2 + i, cx + 3 - i, cy - 2 + i, GetSysColor(COLOR_BTNTEXT));
  }
  if (ListShown(window, s)) {
    const RECT list{client.left, client.top + field, client.right, client.bottom};
    FillRect(dc, &list, background);
    FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
    const int h = ItemHeight(window, s);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0, y = list.top + 1; i < s.items.Count() && y < list.bottom - 1; ++i, y += h) {
      const RECT row{list.left + 1, y, list.right - 1,
                     std::min(static_cast<int>(list.bottom) - 1, y + h)};
      const bool selected = i == s.current;
      if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      const std::string& t = s.items.At(i).text;
      TextOut(dc, row.left + 2, y, t.data(), static_cast<int>(t.size()));
    }
  }
}

int ItemAt(HWND window, const ComboState& s, int y) {
  const int top = FieldHeight(window, s) + 1;
  if (y < top) return -1;
  const int index = (y - top) / ItemHeight(window, s);
  return s.items.Valid(index) ? index : -1;
}

LRESULT CopyText(const ComboState& s, int index, LPARAM lParam) {
  if (!s.items.Valid(index)) return CB_ERR;
  const std::string& text = s.items.At(index).text;
  if (lParam != 0) std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

std::string TextOf(LPARAM lParam) {
  const char* p = reinterpret_cast<const char*>(lParam);
  return p != nullptr ? std::string(p) : std::string();
}

void EditNotification(HWND window, ComboState& s, UINT code) {
  switch (code) {
    case EN_CHANGE:
      if (!s.fillingEdit) NotifyParent(window, CBN_EDITCHANGE);
      break;
    case EN_UPDATE:
      if (!s.fillingEdit) NotifyParent(window, CBN_EDITUPDATE);
      break;
    case EN_SETFOCUS:
      s.focused = true;
      NotifyParent(window, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      s.focused = false;
      ShowDropDown(window, s, false);
      NotifyParent(window, CBN_KILLFOCUS);
      break;
    default: break;
  }
}

void CreateEdit(HWND window, ComboState& s) {
  if (TypeOf(window) == CBS_DROPDOWNLIST) return;
  const RECT client = ClientRectOf(window);
  const DWORD autoScroll = (StyleOf(window) & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0;
  s.edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | autoScroll, 0, 0,
                        client.right - ButtonWidth(window), FieldHeight(window, s), window,
                        static_cast<HMENU>(kEditId),
                        static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)), nullptr);
}

// A message of the window itself: its making and end, painting, size, font
// and its edit's notifications.
std::optional<LRESULT> WindowMessage(HWND window, ComboState& s, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_CREATE: CreateEdit(window, s); return 0;
    case WM_NCDESTROY: return States().Destroy(window, wParam, lParam);
    // While its list is down, Enter and Escape close the list, not the dialog.
    case WM_GETDLGCODE:
      return static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS |
                                  (s.dropped ? DLGC_WANTALLKEYS : 0));
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintControl(window, [&](HDC dc) { Paint(window, dc, s); });
    case WM_COMMAND:
      if (s.edit != 0 && static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))) == s.edit)
        EditNotification(window, s, HIWORD(static_cast<DWORD>(lParam)));
      return 0;
    case WM_SIZE:
      if (s.rows.TakeSize(window)) FitHeight(window, s);
      return 0;
    case WM_SETFONT:
      s.font = static_cast<HFONT>(wParam);
      if (!FitHeight(window, s)) return 0;
      if (s.edit != 0) {
        SendMessage(s.edit, WM_SETFONT, wParam, lParam);
        // The field is as tall as the new font makes it, beside the button.
        MoveWindow(s.edit, 0, 0, ClientRectOf(window).right - ButtonWidth(window),
                   FieldHeight(window, s), FALSE);
      }
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(s.font);
    default: return std::nullopt;
  }
}

// The field's text: the edit's, or the current item's without one.
std::optional<LRESULT> TextMessage(HWND window, ComboState& s, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      if (s.edit != 0) return SendMessage(s.edit, WM_SETTEXT, wParam, lParam);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_GETTEXT:
      if (s.edit != 0) return SendMessage(s.edit, WM_GETTEXT, wParam, lParam);
      if (lParam != 0 && wParam > 0) {
        const std::string text = s.items.Valid(s.current) ? s.items.At(s.current).text : "";
        const size_t n = std::min(text.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      return 0;
    case WM_GETTEXTLENGTH:
      if (s.edit != 0) return SendMessage(s.edit, WM_GETTEXTLENGTH, 0, 0);
      return s.items.Valid(s.current) ? static_cast<LRESULT>(s.items.At(s.current).text.size()) : 0;
    default: return std::nullopt;
  }
}

void Click(HWND window, ComboState& s, UINT message, LPARAM lParam) {
  const POINT at = MousePointOf(lParam);
  if (at.y < FieldHeight(window, s)) {
    if (GetFocus() != window && (s.edit == 0 || GetFocus() != s.edit)) SetFocus(window);
    const bool onButton = at.x >= ClientRectOf(window).right - ButtonWidth(window);
    if (s.edit == 0 || onButton) ShowDropDown(window, s, !s.dropped);
    return;
  }
  if (ListShown(window, s)) {
    const int index = ItemAt(window, s, at.y);
    if (index >= 0) UserSelect(window, s, index);
    if (message == WM_LBUTTONDBLCLK && TypeOf(window) == CBS_SIMPLE)
      NotifyParent(window, CBN_DBLCLK);
    ShowDropDown(window, s, false);
  }
}

void KeyDown(HWND window, ComboState& s, WPARAM key) {
  switch (key) {
    case VK_UP: UserSelect(window, s, std::max(0, s.current - 1)); break;
    case VK_DOWN: UserSelect(window, s, std::min(s.items.Count() - 1, s.current + 1)); break;
    case VK_HOME: UserSelect(window, s, 0); break;
    case VK_END: UserSelect(window, s, s.items.Count() - 1); break;
    case VK_F4: ShowDropDown(window, s, !s.dropped); break;
    case VK_RETURN:
    case VK_ESCAPE: ShowDropDown(window, s, false); break;
    default: break;
  }
}

// The user's input: focus, mouse and keys.
std::optional<LRESULT> InputMessage(HWND window, ComboState& s, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      if (s.edit != 0) {
        SetFocus(s.edit);
      } else {
        s.focused = true;
        InvalidateRect(window, nullptr, TRUE);
        NotifyParent(window, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      if (s.edit == 0) {
        s.focused = false;
        ShowDropDown(window, s, false);
        InvalidateRect(window, nullptr, TRUE);
        NotifyParent(window, CBN_KILLFOCUS);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Click(window, s, message, lParam); return 0;
    case WM_KEYDOWN: KeyDown(window, s, wParam); return 0;
    case WM_CHAR:
      if (s.edit == 0 && wParam >= 0x20) {
        const int index = s.items.Find(s.current, std::string(1, static_cast<char>(wParam)), false);
        if (index >= 0) UserSelect(window, s, index);
      }
      return 0;
    default: return std::nullopt;
  }
}

// The program's calls on the list's items: adding, removing, text, data.
std::optional<LRESULT> ItemMessage(HWND window, ComboState& s, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      int index = static_cast<int16_t>(wParam);
      const AddResult added =
          message == CB_ADDSTRING
              ? s.items.Add(TextOf(lParam), (StyleOf(window) & CBS_SORT) != 0, index)
              : s.items.Insert(index, TextOf(lParam));
      if (added == AddResult::BadIndex) return CB_ERR;
      if (added == AddResult::NoRoom) {
        NotifyParent(window, CBN_ERRSPACE);
        return CB_ERRSPACE;
      }
      if (index < 0) index = s.items.Count() - 1;
      if (s.current >= index) ++s.current;
      InvalidateRect(window, nullptr, TRUE);
      return index;
    }
    case CB_DELETESTRING: {
      const int index = static_cast<int16_t>(wParam);
      if (!s.items.Remove(index)) return CB_ERR;
      if (s.current == index)
        s.current = -1;
      else if (s.current > index)
        --s.current;
      InvalidateRect(window, nullptr, TRUE);
      return s.items.Count();
    }
    case CB_RESETCONTENT:
      s.items.Clear();
      s.current = -1;
      if (s.edit != 0) FillEdit(window, s);
      InvalidateRect(window, nullptr, TRUE);
      return CB_OKAY;
    case CB_GETCOUNT: return s.items.Count();
    case CB_GETLBTEXT: return CopyText(s, static_cast<int16_t>(wParam), lParam);
    case CB_GETLBTEXTLEN: return CopyText(s, static_cast<int16_t>(wParam), 0);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
      const int index =
          s.items.Find(static_cast<int16_t>(wParam), TextOf(lParam), message == CB_FINDSTRINGEXACT);
      return index >= 0 ? index : CB_ERR;
    }
    case CB_GETITEMDATA: {
      const int index = static_cast<int16_t>(wParam);
      return s.items.Valid(index) ? static_cast<LRESULT>(s.items.At(index).data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
      const int index = static_cast<int16_t>(wParam);
      if (!s.items.Valid(index)) return CB_ERR;
      s.items.At(index).data = static_cast<DWORD>(lParam);
      return CB_OKAY;
    }
    default: return std::nullopt;
  }
}

// The program's calls on the selection, the field's edit and the list's
// dropping down.
std::optional<LRESULT> SelectionMessage(HWND window, ComboState& s, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
  switch (message) {
    case CB_GETCURSEL: return s.current >= 0 ? s.current : CB_ERR;
    case CB_SETCURSEL: {
      const int index = static_cast<int16_t>(wParam);
      s.current = s.items.Valid(index) ? index : -1;
      FillEdit(window, s);
      return s.current >= 0 ? s.current : CB_ERR;
    }
    case CB_SELECTSTRING: {
      const int index = s.items.Find(static_cast<int16_t>(wParam), TextOf(lParam), false);
      if (index < 0) return CB_ERR;
      s.current = index;
      FillEdit(window, s);
      return index;
    }
    case CB_LIMITTEXT:
      if (s.edit == 0) return CB_ERR;
      SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (s.edit == 0) return CB_ERR;
      return SendMessage(s.edit, EM_GETSEL, 0, 0);
    case CB_SETEDITSEL:
      if (s.edit == 0) return CB_ERR;
      SendMessage(s.edit, EM_SETSEL, 0, lParam);
      return TRUE;
    case CB_SHOWDROPDOWN: ShowDropDown(window, s, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    States().Create(window);
    TraceStyle("COMBOBOX style", lParam,
               CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE | CBS_DISABLENOSCROLL);
    // CBS_OEMCONVERT, as ES_OEMCONVERT, has nothing to change here.
    // A combo box's scroll bar styles are its drop-down list's, not its own.
    SetWindowLong(window, GWL_STYLE,
                  GetWindowLong(window, GWL_STYLE) & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
  }
  ComboState* s = States().Find(window);
  if (s == nullptr) return DefWindowProc(window, message, wParam, lParam);
  for (auto family : {WindowMessage, TextMessage, InputMessage, ItemMessage, SelectionMessage}) {
    if (const std::optional<LRESULT> result = family(window, *s, message, wParam, lParam))
      return *result;
  }
  TraceClassMessage("COMBOBOX message", message);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace orvanta::detail
