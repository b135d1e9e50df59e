// "EDIT": a line of text to type into (several lines are drawn wrapped but
// edited as one run of text).
#include <algorithm>
#include <cstring>
#include <optional>

#include "user/controls/control_classes.h"
#include "user/controls/control_drawing.h"
#include "user/controls/control_state.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 2;

struct EditState {
  std::string text;
  int anchor = 0;
  int caret = 0;
  int limit = kDefaultLimit;
  int firstVisible = 0;
  bool modified = false;
  bool focused = false;
  bool tracking = false;
  char passwordChar = '*';
  HFONT font = 0;
};

ControlStates<EditState>& States() {
  static ControlStates<EditState> states;
  return states;
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
bool MultiLine(HWND window) { return (StyleOf(window) & ES_MULTILINE) != 0; }

int SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
int SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// The text as shown: password characters instead of the letters.
std::string Shown(HWND window, const EditState& s) {
  if ((StyleOf(window) & ES_PASSWORD) != 0 && !MultiLine(window))
    return std::string(s.text.size(), s.passwordChar);
  return s.text;
}

int Room(HWND window) {
  const RECT r = ClientRectOf(window);
  return std::max(0, r.right - r.left - 2 * kMargin);
}

void ScrollToCaret(HWND window, EditState& s) {
  if (MultiLine(window)) {
    s.firstVisible = 0;
    return;
  }
  s.firstVisible = std::clamp(s.firstVisible, 0, static_cast<int>(s.text.size()));
  if (s.caret < s.firstVisible) s.firstVisible = s.caret;
  const WindowDc dc(window);
  const SelectedObject font(dc.Get(), ControlFont(s.font));
  const std::string shown = Shown(window, s);
  const int room = Room(window);
  while (s.firstVisible < s.caret &&
         TextWidth(dc.Get(), shown.substr(static_cast<size_t>(s.firstVisible),
                                          static_cast<size_t>(s.caret - s.firstVisible))) > room)
    ++s.firstVisible;
}

int CharAt(HWND window, EditState& s, int x) {
  const WindowDc dc(window);
  const SelectedObject font(dc.Get(), ControlFont(s.font));
  const std::string shown = Shown(window, s);
  const int n = static_cast<int>(shown.size());
  int i = s.firstVisible;
  int pen = kMargin;
  while (i < n) {
    const int w = TextWidth(dc.Get(), shown.substr(static_cast<size_t>(i), 1));
    if (x < pen + w / 2) break;
    pen += w;
    ++i;
  }
  return i;
}

void Changed(HWND window, EditState& s) {
  ScrollToCaret(window, s);
  NotifyParent(window, EN_UPDATE);
  InvalidateRect(window, nullptr, TRUE);
  NotifyParent(window, EN_CHANGE);
}

// Text as a box of `style` takes it: its first line unless it has several,
// in upper or lower case when it asks.
void Filter(std::string& text, DWORD style) {
  if ((style & ES_MULTILINE) == 0) {
    const size_t newline = text.find_first_of("\r\n");
    if (newline != std::string::npos) text.resize(newline);
  }
  if ((style & ES_UPPERCASE) != 0)
    AnsiUpper(text.data());
  else if ((style & ES_LOWERCASE) != 0)
    AnsiLower(text.data());
}

// Puts `insert` in place of the selection, cut to the limit (and, without
// ES_AUTOHSCROLL, to what fits); EN_MAXTEXT when it had to be cut.
void ReplaceSelection(HWND window, EditState& s, std::string insert) {
  Filter(insert, StyleOf(window));
  const int start = SelStart(s), end = SelEnd(s);
  const int kept = static_cast<int>(s.text.size()) - (end - start);
  bool cut = false;
  const int room = std::max(0, s.limit - kept);
  if (static_cast<int>(insert.size()) > room) {
    insert.resize(static_cast<size_t>(room));
    cut = true;
  }
  if ((StyleOf(window) & ES_AUTOHSCROLL) == 0 && !MultiLine(window) && !insert.empty()) {
    const WindowDc dc(window);
    const SelectedObject font(dc.Get(), ControlFont(s.font));
    const std::string rest =
        s.text.substr(0, static_cast<size_t>(start)) + s.text.substr(static_cast<size_t>(end));
    auto fits = [&](const std::string& piece) {
      std::string candidate = rest;
      candidate.insert(static_cast<size_t>(start), piece);
      if ((StyleOf(window) & ES_PASSWORD) != 0) candidate.assign(candidate.size(), s.passwordChar);
      return TextWidth(dc.Get(), candidate) <= Room(window);
    };
    while (!insert.empty() && !fits(insert)) {
      insert.pop_back();
      cut = true;
    }
  }
  if (cut) NotifyParent(window, EN_MAXTEXT);
  if (insert.empty() && start == end) return;
  s.text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  s.anchor = s.caret = start + static_cast<int>(insert.size());
  s.modified = true;
  Changed(window, s);
}

void CopySelection(HWND window, const EditState& s) {
  const int start = SelStart(s), end = SelEnd(s);
  if (start == end || (StyleOf(window) & ES_PASSWORD) != 0) return;
  if (!OpenClipboard(window)) return;
  EmptyClipboard();
  const size_t n = static_cast<size_t>(end - start);
  GlobalBlock memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(n + 1)));
  if (GlobalLockGuard<char> p(memory.Get()); p) {
    std::memcpy(p.Get(), s.text.data() + start, n);
    p.Get()[n] = '\0';
    p.Unlock();
    SetClipboardData(CF_TEXT, memory.Release());
  }
  CloseClipboard();
}

void Paste(HWND window, EditState& s) {
  if ((StyleOf(window) & ES_READONLY) != 0 || !OpenClipboard(window)) return;
  std::string text;
  const HANDLE memory = GetClipboardData(CF_TEXT);
  if (const GlobalLockGuard<const char> p(memory); p)
    text.assign(p.Get(), strnlen(p.Get(), GlobalSize(memory)));
  CloseClipboard();
  if (!text.empty()) ReplaceSelection(window, s, text);
}

void Clear(HWND window, EditState& s) {
  if ((StyleOf(window) & ES_READONLY) == 0 && SelStart(s) != SelEnd(s))
    ReplaceSelection(window, s, "");
}

void MoveCaret(HWND window, EditState& s, int to, bool extend) {
  s.caret = std::clamp(to, 0, static_cast<int>(s.text.size()));
  if (!extend) s.anchor = s.caret;
  ScrollToCaret(window, s);
  InvalidateRect(window, nullptr, TRUE);
}

void KeyDown(HWND window, EditState& s, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  const int n = static_cast<int>(s.text.size());
  switch (key) {
    case VK_LEFT:
      MoveCaret(window, s, (!shift && SelStart(s) != SelEnd(s)) ? SelStart(s) : s.caret - 1, shift);
      break;
    case VK_RIGHT:
      MoveCaret(window, s, (!shift && SelStart(s) != SelEnd(s)) ? SelEnd(s) : s.caret + 1, shift);
      break;
    case VK_HOME: MoveCaret(window, s, 0, shift); break;
    case VK_END: MoveCaret(window, s, n, shift); break;
    case VK_DELETE:
      if ((StyleOf(window) & ES_READONLY) != 0) break;
      if (shift) {
        CopySelection(window, s);
        Clear(window, s);
      } else if (SelStart(s) != SelEnd(s)) {
        Clear(window, s);
      } else if (s.caret < n) {
        s.anchor = s.caret + 1;
        Clear(window, s);
      }
      break;
    case VK_INSERT:
      if (shift)
        Paste(window, s);
      else if (control)
        CopySelection(window, s);
      break;
    default: break;
  }
}

void Char(HWND window, EditState& s, WPARAM ch) {
  const bool readOnly = (StyleOf(window) & ES_READONLY) != 0;
  switch (ch) {
    case 0x03: CopySelection(window, s); return;
    case 0x16: Paste(window, s); return;
    case 0x18:
      if (readOnly) return;
      CopySelection(window, s);
      Clear(window, s);
      return;
    case VK_BACK:
      if (readOnly) return;
      if (SelStart(s) == SelEnd(s)) {
        if (s.caret == 0) return;
        s.anchor = s.caret - 1;
      }
      Clear(window, s);
      return;
    case VK_RETURN:
      if (!readOnly && MultiLine(window)) ReplaceSelection(window, s, "\r\n");
      return;
    default:
      if (ch < 0x20 || ch > 0xFF || readOnly) return;
      ReplaceSelection(window, s, std::string(1, static_cast<char>(ch)));
  }
}

void Paint(HWND window, HDC dc, const EditState& s) {
  const RECT client = ClientRectOf(window);
  const SelectedObject font(dc, ControlFont(s.font));
  const HBRUSH background = ControlColours(window, dc, CTLCOLOR_EDIT);
  FillRect(dc, &client, background);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  if (MultiLine(window)) {
    RECT area{client.left + kMargin, client.top, client.right - kMargin, client.bottom};
    DrawText(dc, s.text.c_str(), static_cast<int>(s.text.size()), &area,
             DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    return;
  }
  const std::string shown = Shown(window, s);
  const int first = std::clamp(s.firstVisible, 0, static_cast<int>(shown.size()));
  const int h = FontHeight(dc);
  const int y = client.top + std::max(0, (client.bottom - client.top - h) / 2);
  auto xOf = [&](int index) {
    index = std::max(index, first);
    return client.left + kMargin +
           TextWidth(dc,
                     shown.substr(static_cast<size_t>(first), static_cast<size_t>(index - first)));
  };
  const std::string visible = shown.substr(static_cast<size_t>(first));
  TextOut(dc, client.left + kMargin, y, visible.data(), static_cast<int>(visible.size()));
  const bool showSelection = s.focused || (StyleOf(window) & ES_NOHIDESEL) != 0;
  const int start = std::max(SelStart(s), first), end = SelEnd(s);
  if (showSelection && start < end) {
    const RECT sel{xOf(start), y, xOf(end), y + h};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    const std::string piece =
        shown.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    TextOut(dc, sel.left, y, piece.data(), static_cast<int>(piece.size()));
  }
  if (s.focused) {
    const int x = xOf(s.caret);
    Line(dc, x, y, x, y + h - 1, GetSysColor(COLOR_WINDOWTEXT));
  }
}

LRESULT GetText(const EditState& s, WPARAM size, LPARAM lParam) {
  char* out = reinterpret_cast<char*>(lParam);
  if (out == nullptr || size == 0) return 0;
  const size_t n = std::min(s.text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(out, s.text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

void SetSelection(HWND window, EditState& s, int start, int end) {
  const int n = static_cast<int>(s.text.size());
  if (start == -1) {
    s.anchor = s.caret;  // no selection, the caret stays
  } else {
    if (end == -1 || end > n) end = n;
    s.anchor = std::clamp(start, 0, n);
    s.caret = std::clamp(end, 0, n);
  }
  ScrollToCaret(window, s);
  InvalidateRect(window, nullptr, TRUE);
}

void SetText(HWND window, EditState& s, LPARAM lParam) {
  std::string text = lParam != 0 ? std::string(reinterpret_cast<const char*>(lParam)) : "";
  Filter(text, StyleOf(window));
  DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  s.text = std::move(text);
  s.anchor = s.caret = 0;
  s.firstVisible = 0;
  s.modified = false;
  Changed(window, s);
}

// A message of the window itself: its end, painting, text, font and size.
std::optional<LRESULT> WindowMessage(HWND window, EditState& s, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY: return States().Destroy(window, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (MultiLine(window)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return PaintControl(window, [&](HDC dc) { Paint(window, dc, s); });
    case WM_SETTEXT: SetText(window, s, lParam); return TRUE;
    case WM_GETTEXT: return GetText(s, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s.text.size());
    case WM_SETFONT: TakeControlFont(window, s.font, wParam, lParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(s.font);
    case WM_SIZE: ScrollToCaret(window, s); return 0;
    case WM_ENABLE: InvalidateRect(window, nullptr, TRUE); return 0;
    default: return std::nullopt;
  }
}

// The user's input: focus, mouse and keys.
std::optional<LRESULT> InputMessage(HWND window, EditState& s, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      s.focused = true;
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      InvalidateRect(window, nullptr, TRUE);
      NotifyParent(window, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
      if (GetFocus() != window) SetFocus(window);
      MoveCaret(window, s, CharAt(window, s, MousePointOf(lParam).x), (wParam & MK_SHIFT) != 0);
      s.tracking = true;
      SetCapture(window);
      return 0;
    case WM_LBUTTONDBLCLK: SetSelection(window, s, 0, -1); return 0;
    case WM_MOUSEMOVE:
      if (s.tracking) MoveCaret(window, s, CharAt(window, s, MousePointOf(lParam).x), true);
      return 0;
    case WM_LBUTTONUP:
      if (s.tracking) {
        s.tracking = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: KeyDown(window, s, wParam); return 0;
    case WM_CHAR: Char(window, s, wParam); return 0;
    default: return std::nullopt;
  }
}

// Cut, copy, paste and clear, asked by the program.
std::optional<LRESULT> ClipboardMessage(HWND window, EditState& s, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_CUT:
      if ((StyleOf(window) & ES_READONLY) != 0) return 0;
      CopySelection(window, s);
      Clear(window, s);
      return 0;
    case WM_COPY: CopySelection(window, s); return 0;
    case WM_PASTE: Paste(window, s); return 0;
    case WM_CLEAR: Clear(window, s); return 0;
    default: return std::nullopt;
  }
}

// The program's EM_ calls: the selection, the limit, the modified flag.
std::optional<LRESULT> EditMessage(HWND window, EditState& s, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  switch (message) {
    case EM_GETSEL:
      return static_cast<LRESULT>(
          MAKELONG(static_cast<WORD>(SelStart(s)), static_cast<WORD>(SelEnd(s))));
    case EM_SETSEL:
      SetSelection(window, s, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                   static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam))));
      return 0;
    case EM_REPLACESEL:
      ReplaceSelection(window, s,
                       lParam != 0 ? std::string(reinterpret_cast<const char*>(lParam)) : "");
      return 0;
    case EM_LIMITTEXT: s.limit = wParam == 0 ? 0xFFFF : static_cast<int>(wParam); return 0;
    case EM_GETMODIFY: return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY: s.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT:
      return MultiLine(window)
                 ? 1 + static_cast<LRESULT>(std::count(s.text.begin(), s.text.end(), '\n'))
                 : 1;
    case EM_LINELENGTH: return static_cast<LRESULT>(s.text.size());
    case EM_CANUNDO: return FALSE;
    case EM_SETPASSWORDCHAR:
      s.passwordChar = wParam != 0 ? static_cast<char>(wParam) : '*';
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case EM_SETREADONLY: {
      const LONG style = GetWindowLong(window, GWL_STYLE);
      SetWindowLong(window, GWL_STYLE,
                    wParam != 0 ? (style | static_cast<LONG>(ES_READONLY))
                                : (style & ~static_cast<LONG>(ES_READONLY)));
      return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE: return 0;
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    EditState& s = States().Create(window);
    // ES_OEMCONVERT kept a name to what the OEM character set of a DOS
    // disk could store. Names here are stored on the host in UTF-8, which
    // holds every Windows-1252 character that can be typed: nothing to
    // change, so the style is taken as done.
    TraceStyle("EDIT style", lParam, ES_CENTER | ES_RIGHT | ES_AUTOVSCROLL);
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
      s.text = create->lpszName;
      Filter(s.text, static_cast<DWORD>(create->style));
    }
  }
  EditState* s = States().Find(window);
  if (s == nullptr) return DefWindowProc(window, message, wParam, lParam);
  for (auto family : {WindowMessage, InputMessage, ClipboardMessage, EditMessage}) {
    if (const std::optional<LRESULT> result = family(window, *s, message, wParam, lParam))
      return *result;
  }
  TraceClassMessage("EDIT message", message);
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace orvanta::detail
