// "LISTBOX": a list of strings to pick one or several from.
#include <algorithm>
#include <cstring>
#include <optional>

#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_state.h"
#include "user/controls/integral_height.h"
#include "user/controls/item_list.h"
#include "user/scroll_bars.h"

namespace orvanta::detail {
namespace {

struct ListBoxState {
  ItemList items;
  int current = -1;  // the selection of a single-selection box
  int caret = 0;     // the focus item of a multiple-selection box
  int anchor = 0;    // where an extended selection started
  int top = 0;
  bool focused = false;
  bool tracking = false;
  HFONT font = 0;
  std::vector<int> tabStops;  // dialog units; empty: every 8 characters
  bool hasScrollBar = false;  // made with WS_VSCROLL
  IntegralHeight rows;        // whole rows: the height it was given
  // WM_SETREDRAW (LBS_NOREDRAW: off from the start): while off, changes
  // are neither drawn nor shown on the scroll bar until it is on again.
  bool redraw = true;
};

ControlStates<ListBoxState>& States() {
  static ControlStates<ListBoxState> states;
  return states;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
bool IsMulti(HWND window) { return (StyleOf(window) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

int ItemHeight(HWND window, const ListBoxState& state) {
  return ControlFontHeight(window, state.font);
}

int VisibleCount(HWND window, const ListBoxState& state) {
  const RECT r = ClientRectOf(window);
  return std::max(1, (r.bottom - r.top) / std::max(1, ItemHeight(window, state)));
}

// Without LBS_NOINTEGRALHEIGHT the box is made shorter than it was given so
// that its client area holds whole rows. A box shorter than one row stays
// so. False when the box is gone.
bool FitHeight(HWND window, ListBoxState& state) {
  if ((StyleOf(window) & LBS_NOINTEGRALHEIGHT) != 0 || state.rows.fitting ||
      state.rows.askedHeight < 0)
    return true;
  RECT outer{};
  GetWindowRect(window, &outer);
  const RECT client = ClientRectOf(window);
  const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
  const int room = state.rows.askedHeight - frame;
  const int row = std::max(1, ItemHeight(window, state));
  const int height = room < row ? state.rows.askedHeight : room / row * row + frame;
  return SetFittedHeight(window, height, States());
}

void UpdateScrollBar(HWND window, ListBoxState& state) {
  if (!state.redraw) return;
  // An empty range hides the bar; it comes back when the items overflow.
  // With LBS_DISABLENOSCROLL it stays, shown disabled, while they fit.
  const int extra = std::max(0, state.items.Count() - VisibleCount(window, state));
  if ((StyleOf(window) & LBS_DISABLENOSCROLL) != 0)
    SetScrollRangeKeptShown(window, SB_VERT, 0, extra);
  else
    SetScrollRange(window, SB_VERT, 0, extra, FALSE);
  SetScrollPos(window, SB_VERT, state.top, TRUE);
}

void SetTop(HWND window, ListBoxState& state, int top) {
  const int limit = std::max(0, state.items.Count() - VisibleCount(window, state));
  top = std::clamp(top, 0, limit);
  if (top == state.top) return;
  state.top = top;
  InvalidateRect(window, nullptr, TRUE);
  if (state.hasScrollBar) UpdateScrollBar(window, state);
}

void MakeVisible(HWND window, ListBoxState& state, int index) {
  if (!state.items.Valid(index)) return;
  const int visible = VisibleCount(window, state);
  if (index < state.top)
    SetTop(window, state, index);
  else if (index >= state.top + visible)
    SetTop(window, state, index - visible + 1);
}

void Changed(HWND window, ListBoxState& state) {
  if (!state.redraw) return;
  if (state.hasScrollBar) UpdateScrollBar(window, state);
  InvalidateRect(window, nullptr, TRUE);
}

void Notify(HWND window, UINT code) {
  if ((StyleOf(window) & LBS_NOTIFY) != 0) NotifyParent(window, code);
}

// Pixels of a tab stop in dialog units with this font.
int TabPixels(int units, int charWidth) { return units * charWidth / 4; }

void DrawItemText(HDC dc, const std::string& text, int x, int y, bool tabs,
                  const std::vector<int>& stops, int charWidth) {
  if (!tabs) {
    TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
    return;
  }
  int pen = 0;
  size_t from = 0, stop = 0;
  while (from <= text.size()) {
    const size_t tab = text.find('\t', from);
    const std::string piece =
        text.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
    TextOut(dc, x + pen, y, piece.data(), static_cast<int>(piece.size()));
    if (tab == std::string::npos) break;
    pen += TextWidth(dc, piece);
    // The next stop to the right of the pen.
    int next = 0;
    if (stops.empty()) {
      const int every = std::max(1, TabPixels(32, charWidth));
      next = (pen / every + 1) * every;
    } else if (stops.size() == 1) {
      const int every = std::max(1, TabPixels(stops[0], charWidth));
      next = (pen / every + 1) * every;
    } else {
      while (stop < stops.size() && TabPixels(stops[stop], charWidth) <= pen) ++stop;
      next = stop < stops.size() ? TabPixels(stops[stop], charWidth) : pen + TextWidth(dc, " ");
    }
    pen = next;
    from = tab + 1;
  }
}

void Paint(HWND window, HDC dc, const ListBoxState& state) {
  const RECT client = ClientRectOf(window);
  const SelectedObject font(dc, ControlFont(state.font));
  const HBRUSH background = ControlColours(window, dc, CTLCOLOR_LISTBOX);
  FillRect(dc, &client, background);
  const COLORREF text = GetTextColor(dc);
  const int h = FontHeight(dc), charWidth = AverageCharWidth(dc);
  const bool multi = IsMulti(window);
  const bool tabs = (StyleOf(window) & LBS_USETABSTOPS) != 0;
  SetBkMode(dc, TRANSPARENT);
  for (int i = state.top, y = client.top; i < state.items.Count() && y < client.bottom;
       ++i, y += h) {
    const RECT row{client.left, y, client.right, y + h};
    const bool selected = multi ? state.items.At(i).selected : i == state.current;
    if (selected) {
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, IsWindowEnabled(window) ? text : GetSysColor(COLOR_GRAYTEXT));
    }
    DrawItemText(dc, state.items.At(i).text, row.left + 2, y, tabs, state.tabStops, charWidth);
    const int focusItem = multi ? state.caret : state.current;
    if (state.focused && i == focusItem) DrawFocusDots(dc, row);
  }
}

// Single selection: the one item (or none for -1).
void SelectOnly(HWND window, ListBoxState& state, int index) {
  if (IsMulti(window)) {
    for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).selected = i == index;
    state.caret = std::max(0, index);
    state.anchor = state.caret;
  } else {
    state.current = index;
  }
  MakeVisible(window, state, index);
  InvalidateRect(window, nullptr, TRUE);
}

LRESULT CopyText(const ListBoxState& state, int index, LPARAM lParam) {
  if (!state.items.Valid(index)) return LB_ERR;
  const std::string& text = state.items.At(index).text;
  if (lParam != 0) {
    char* out = reinterpret_cast<char*>(lParam);
    std::memcpy(out, text.c_str(), text.size() + 1);
  }
  return static_cast<LRESULT>(text.size());
}

std::string TextOf(LPARAM lParam) {
  const char* s = reinterpret_cast<const char*>(lParam);
  return s != nullptr ? std::string(s) : std::string();
}

// A user's move to `index` with the keyboard or a click.
void UserSelect(HWND window, ListBoxState& state, int index, bool shift, bool control) {
  if (!state.items.Valid(index)) return;
  const DWORD style = StyleOf(window);
  if ((style & LBS_MULTIPLESEL) != 0) {
    state.caret = index;
    MakeVisible(window, state, index);
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  if ((style & LBS_EXTENDEDSEL) != 0) {
    if (shift) {
      const int lo = std::min(state.anchor, index), hi = std::max(state.anchor, index);
      for (int i = 0; i < state.items.Count(); ++i)
        state.items.At(i).selected =
            (i >= lo && i <= hi) || (control && state.items.At(i).selected);
    } else if (control) {
      state.items.At(index).selected = !state.items.At(index).selected;
      state.anchor = index;
    } else {
      for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).selected = i == index;
      state.anchor = index;
    }
    state.caret = index;
    MakeVisible(window, state, index);
    InvalidateRect(window, nullptr, TRUE);
    Notify(window, LBN_SELCHANGE);
    return;
  }
  const bool moved = index != state.current;
  SelectOnly(window, state, index);
  if (moved) Notify(window, LBN_SELCHANGE);
}

int ItemAt(HWND window, const ListBoxState& state, LPARAM lParam) {
  const int y = MousePointOf(lParam).y;
  if (y < 0) return -1;
  const int index = state.top + y / std::max(1, ItemHeight(window, state));
  return state.items.Valid(index) ? index : -1;
}

void KeyDown(HWND window, ListBoxState& state, WPARAM key) {
  const int n = state.items.Count();
  if (n == 0) return;
  const bool multi = IsMulti(window);
  const int from = multi ? state.caret : state.current;
  const int page = std::max(1, VisibleCount(window, state) - 1);
  int to = from;
  switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_SPACE:
      if ((StyleOf(window) & LBS_MULTIPLESEL) != 0 && state.items.Valid(state.caret)) {
        state.items.At(state.caret).selected = !state.items.At(state.caret).selected;
        InvalidateRect(window, nullptr, TRUE);
        Notify(window, LBN_SELCHANGE);
      }
      return;
    default: return;
  }
  if (from < 0) to = key == VK_UP || key == VK_PRIOR ? 0 : std::max(0, to);
  to = std::clamp(to, 0, n - 1);
  UserSelect(window, state, to, GetKeyState(VK_SHIFT) < 0, false);
}

LRESULT SetSel(HWND window, ListBoxState& state, bool select, int index) {
  if (!IsMulti(window)) return LB_ERR;
  if (index == -1) {
    for (int i = 0; i < state.items.Count(); ++i) state.items.At(i).selected = select;
  } else {
    if (!state.items.Valid(index)) return LB_ERR;
    state.items.At(index).selected = select;
    state.caret = index;
  }
  InvalidateRect(window, nullptr, TRUE);
  return LB_OKAY;
}

// A message of the window itself: its making and end, painting, size and
// font.
std::optional<LRESULT> WindowMessage(HWND window, ListBoxState& state, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (state.hasScrollBar) UpdateScrollBar(window, state);
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = States().Destroy(window, wParam, lParam);
      ForgetScrollBars(window);
      return result;
    }
    case WM_GETDLGCODE: return static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintControl(window, [&](HDC dc) { Paint(window, dc, state); });
    case WM_SIZE:
      if (state.rows.TakeSize(window) && !FitHeight(window, state)) return 0;
      if (state.hasScrollBar) UpdateScrollBar(window, state);
      return 0;
    case WM_SETFONT:
      state.font = static_cast<HFONT>(wParam);
      // Rows of the new font: fitted again from the height the box was given.
      if (!FitHeight(window, state)) return 0;
      if (state.hasScrollBar) UpdateScrollBar(window, state);
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(state.font);
    case WM_SETREDRAW:
      state.redraw = wParam != 0;
      Changed(window, state);
      return 0;
    default: return std::nullopt;
  }
}

void ScrollCommand(HWND window, ListBoxState& state, WPARAM code, LPARAM lParam) {
  const int visible = VisibleCount(window, state);
  switch (code) {
    case SB_LINEUP: SetTop(window, state, state.top - 1); break;
    case SB_LINEDOWN: SetTop(window, state, state.top + 1); break;
    case SB_PAGEUP: SetTop(window, state, state.top - std::max(1, visible - 1)); break;
    case SB_PAGEDOWN: SetTop(window, state, state.top + std::max(1, visible - 1)); break;
    case SB_TOP: SetTop(window, state, 0); break;
    case SB_BOTTOM: SetTop(window, state, state.items.Count()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      SetTop(window, state, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      break;
    default: break;
  }
}

// The user's input: focus, mouse, keys and the scroll bar.
std::optional<LRESULT> InputMessage(HWND window, ListBoxState& state, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      state.focused = true;
      InvalidateRect(window, nullptr, TRUE);
      Notify(window, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      InvalidateRect(window, nullptr, TRUE);
      Notify(window, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != window) SetFocus(window);
      const int index = ItemAt(window, state, lParam);
      if (index < 0) return 0;
      if ((StyleOf(window) & LBS_MULTIPLESEL) != 0) {
        state.items.At(index).selected = !state.items.At(index).selected;
        state.caret = index;
        InvalidateRect(window, nullptr, TRUE);
        Notify(window, LBN_SELCHANGE);
      } else {
        UserSelect(window, state, index, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (ItemAt(window, state, lParam) >= 0) Notify(window, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN: KeyDown(window, state, wParam); return 0;
    case WM_CHAR: {
      // Type-ahead: the next item starting with the letter.
      if (wParam < 0x20) return 0;
      const int from = IsMulti(window) ? state.caret : state.current;
      const int index = state.items.Find(from, std::string(1, static_cast<char>(wParam)), false);
      if (index >= 0) UserSelect(window, state, index, false, false);
      return 0;
    }
    case WM_VSCROLL: ScrollCommand(window, state, wParam, lParam); return 0;
    default: return std::nullopt;
  }
}

// The program's calls on the items: adding, removing, their text and data.
std::optional<LRESULT> ItemMessage(HWND window, ListBoxState& state, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      int index = static_cast<int16_t>(wParam);
      const AddResult added =
          message == LB_ADDSTRING
              ? state.items.Add(TextOf(lParam), (StyleOf(window) & LBS_SORT) != 0, index)
              : state.items.Insert(index, TextOf(lParam));
      if (added == AddResult::BadIndex) return LB_ERR;
      if (added == AddResult::NoRoom) {
        NotifyParent(window, LBN_ERRSPACE);
        return LB_ERRSPACE;
      }
      if (index < 0) index = state.items.Count() - 1;
      if (!IsMulti(window) && state.current >= index) ++state.current;
      Changed(window, state);
      return index;
    }
    case LB_DELETESTRING: {
      const int index = static_cast<int16_t>(wParam);
      if (!state.items.Remove(index)) return LB_ERR;
      if (state.current == index)
        state.current = -1;
      else if (state.current > index)
        --state.current;
      state.caret = std::clamp(state.caret, 0, std::max(0, state.items.Count() - 1));
      state.top = std::clamp(state.top, 0, std::max(0, state.items.Count() - 1));
      Changed(window, state);
      return state.items.Count();
    }
    case LB_RESETCONTENT:
      state.items.Clear();
      state.current = -1;
      state.caret = state.anchor = state.top = 0;
      Changed(window, state);
      return 0;
    case LB_GETCOUNT: return state.items.Count();
    case LB_GETTEXT: return CopyText(state, static_cast<int16_t>(wParam), lParam);
    case LB_GETTEXTLEN: return CopyText(state, static_cast<int16_t>(wParam), 0);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      const int index = state.items.Find(static_cast<int16_t>(wParam), TextOf(lParam),
                                         message == LB_FINDSTRINGEXACT);
      return index >= 0 ? index : LB_ERR;
    }
    case LB_GETITEMDATA: {
      const int index = static_cast<int16_t>(wParam);
      return state.items.Valid(index) ? static_cast<LRESULT>(state.items.At(index).data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      const int index = static_cast<int16_t>(wParam);
      if (!state.items.Valid(index)) return LB_ERR;
      state.items.At(index).data = static_cast<DWORD>(lParam);
      return LB_OKAY;
    }
    case LB_SETTABSTOPS: {
      const int count = static_cast<int16_t>(wParam);
      const int* stops = reinterpret_cast<const int*>(lParam);
      if (count < 0 || (count > 0 && stops == nullptr)) return FALSE;
      state.tabStops.assign(stops, stops + count);
      if (count == 0) state.tabStops.clear();
      InvalidateRect(window, nullptr, TRUE);
      return TRUE;
    }
    case LB_GETITEMHEIGHT: return ItemHeight(window, state);
    default: return std::nullopt;
  }
}

LRESULT SelectionCount(HWND window, const ListBoxState& state) {
  if (!IsMulti(window)) return LB_ERR;
  int count = 0;
  for (int i = 0; i < state.items.Count(); ++i) count += state.items.At(i).selected ? 1 : 0;
  return count;
}

LRESULT SelectedItems(HWND window, const ListBoxState& state, WPARAM room, LPARAM lParam) {
  if (!IsMulti(window)) return LB_ERR;
  int* out = reinterpret_cast<int*>(lParam);
  int count = 0;
  for (int i = 0; i < state.items.Count() && count < static_cast<int>(room); ++i) {
    if (!state.items.At(i).selected) continue;
    if (out != nullptr) out[count] = i;
    ++count;
  }
  return count;
}

// The program's calls on the selection, the caret and the top item.
std::optional<LRESULT> SelectionMessage(HWND window, ListBoxState& state, UINT message,
                                        WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETCURSEL: {
      if (IsMulti(window)) return LB_ERR;
      const int index = static_cast<int16_t>(wParam);
      if (!state.items.Valid(index)) {
        SelectOnly(window, state, -1);
        return LB_ERR;
      }
      SelectOnly(window, state, index);
      return index;
    }
    case LB_GETCURSEL:
      if (IsMulti(window)) return state.items.Valid(state.caret) ? state.caret : LB_ERR;
      return state.current >= 0 ? state.current : LB_ERR;
    case LB_SETSEL:
      return SetSel(window, state, wParam != 0,
                    static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
    case LB_GETSEL: {
      const int index = static_cast<int16_t>(wParam);
      if (!state.items.Valid(index)) return LB_ERR;
      return IsMulti(window) ? (state.items.At(index).selected ? 1 : 0)
                             : (index == state.current ? 1 : 0);
    }
    case LB_GETSELCOUNT: return SelectionCount(window, state);
    case LB_GETSELITEMS: return SelectedItems(window, state, wParam, lParam);
    case LB_SELECTSTRING: {
      const int index = state.items.Find(static_cast<int16_t>(wParam), TextOf(lParam), false);
      if (index < 0) return LB_ERR;
      if (IsMulti(window)) {
        state.items.At(index).selected = true;
        state.caret = index;
        MakeVisible(window, state, index);
        InvalidateRect(window, nullptr, TRUE);
      } else {
        SelectOnly(window, state, index);
      }
      return index;
    }
    case LB_SETTOPINDEX: {
      const int index = static_cast<int16_t>(wParam);
      if (!state.items.Valid(index)) return LB_ERR;
      SetTop(window, state, index);
      return LB_OKAY;
    }
    case LB_GETTOPINDEX: return state.top;
    case LB_GETCARETINDEX: return IsMulti(window) ? state.caret : state.current;
    case LB_SETCARETINDEX: {
      const int index = static_cast<int16_t>(wParam);
      if (!state.items.Valid(index)) return LB_ERR;
      if (IsMulti(window)) state.caret = index;
      MakeVisible(window, state, index);
      InvalidateRect(window, nullptr, TRUE);
      return LB_OKAY;
    }
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    const DWORD style = create != nullptr ? static_cast<DWORD>(create->style) : 0;
    ListBoxState& made = States().Create(window);
    made.hasScrollBar = (style & WS_VSCROLL) != 0;
    made.redraw = (style & LBS_NOREDRAW) == 0;
    TraceStyle(
        "LISTBOX style", lParam,
        LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_MULTICOLUMN | LBS_WANTKEYBOARDINPUT);
  }
  ListBoxState* state = States().Find(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  for (auto family : {WindowMessage, InputMessage, ItemMessage, SelectionMessage}) {
    if (const std::optional<LRESULT> result = family(window, *state, message, wParam, lParam))
      return *result;
  }
  TraceClassMessage("LISTBOX message", message);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace orvanta::detail
