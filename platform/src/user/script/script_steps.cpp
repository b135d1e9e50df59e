// Script steps: each does what a user at the keyboard and mouse would.
#include "user/script/script_steps.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "orvanta/display.h"
#include "orvanta/input.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "user/menus.h"
#include "user/message_box.h"
#include "win16/user.h"

namespace orvanta::detail::script {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameAnyCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Whole-number words; false when a word is not one.
bool Numbers(const std::string& text, std::vector<int>& out, size_t want) {
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0' || value < -32768 || value > 65535) return false;
    out.push_back(static_cast<int>(value));
  }
  return out.size() == want;
}

// How many message box records the script has already looked at.
size_t& SeenMessageBoxes() {
  static size_t seen = 0;
  return seen;
}

HWND ActiveWindow() {
  if (HWND active = GetActiveWindow()) return active;
  for (HWND w = GetTopWindow(GetDesktopWindow()); w != 0; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w)) return w;
  return 0;
}

std::string TextOf(HWND window) {
  char buffer[512];
  const int n = GetWindowText(window, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

// A control of the active window by id, searched below its children too.
HWND ControlById(int id) {
  const HWND active = ActiveWindow();
  if (active == 0) return 0;
  if (HWND direct = GetDlgItem(active, id)) return direct;
  struct Search {
    int id;
    HWND found;
  } search{id, 0};
  EnumChildWindows(
      active,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int VirtualKeyOf(const std::string& name) {
  struct Named {
    const char* name;
    int key;
  };
  static constexpr Named kKeys[] = {
      {"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Esc", VK_ESCAPE},     {"Escape", VK_ESCAPE},
      {"Tab", VK_TAB},      {"Space", VK_SPACE},   {"Backspace", VK_BACK}, {"Delete", VK_DELETE},
      {"Del", VK_DELETE},   {"Insert", VK_INSERT}, {"Ins", VK_INSERT},     {"Home", VK_HOME},
      {"End", VK_END},      {"PageUp", VK_PRIOR},  {"PgUp", VK_PRIOR},     {"PageDown", VK_NEXT},
      {"PgDn", VK_NEXT},    {"Up", VK_UP},         {"Down", VK_DOWN},      {"Left", VK_LEFT},
      {"Right", VK_RIGHT},  {"Plus", VK_ADD},      {"Minus", VK_SUBTRACT}, {"Alt", VK_MENU},
      {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT},
  };
  for (const Named& k : kKeys)
    if (SameAnyCase(name, k.name)) return k.key;
  if (name.size() == 1) {
    const char c = Upper(name[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  if (name.size() >= 2 && Upper(name[0]) == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12 && name.find_first_not_of("0123456789", 1) == std::string::npos)
      return VK_F1 + n - 1;
  }
  return 0;
}

std::string PressKey(const std::string& chord) {
  std::vector<int> modifiers;
  std::string rest = chord;
  for (;;) {
    const size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string word = rest.substr(0, plus);
    if (SameAnyCase(word, "Ctrl") || SameAnyCase(word, "Control")) {
      modifiers.push_back(VK_CONTROL);
    } else if (SameAnyCase(word, "Shift")) {
      modifiers.push_back(VK_SHIFT);
    } else if (SameAnyCase(word, "Alt")) {
      modifiers.push_back(VK_MENU);
    } else {
      return "unknown modifier \"" + word + "\"";
    }
    rest = rest.substr(plus + 1);
  }
  const int key = VirtualKeyOf(rest);
  if (key == 0) return "unknown key \"" + rest + "\"";
  for (int m : modifiers) input::Key(m, true);
  input::Key(key, true);
  input::Key(key, false);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) input::Key(*it, false);
  return std::string();
}

void ClickAt(int x, int y) {
  input::MouseMove(x, y);
  input::MouseButton(input::Button::Left, true);
  input::MouseButton(input::Button::Left, false);
}

std::string Click(const std::string& rest) {
  std::vector<int> n;
  if (Numbers(rest, n, 2)) {
    ClickAt(n[0], n[1]);
    return std::string();
  }
  n.clear();
  if (!Numbers(rest, n, 1)) return "click needs an id or a point";
  const HWND control = ControlById(n[0]);
  if (control == 0) return "no control " + std::to_string(n[0]);
  RECT r;
  GetWindowRect(control, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  const HWND hit = WindowFromPoint(centre);
  if (hit != control && !IsChild(control, hit))
    return "control " + std::to_string(n[0]) + " is covered by another window";
  ClickAt(centre.x, centre.y);
  return std::string();
}

std::string Drag(const std::string& rest, LaterParts* later) {
  std::vector<int> n;
  if (!Numbers(rest, n, 4)) return "drag needs two points";
  const POINT from{n[0], n[1]};
  const POINT to{n[2], n[3]};
  const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  LaterParts parts = {
      [from] {
        input::MouseMove(from.x, from.y);
        input::MouseButton(input::Button::Left, true);
      },
      [middle] { input::MouseMove(middle.x, middle.y); },
      [to] { input::MouseMove(to.x, to.y); },
      [] { input::MouseButton(input::Button::Left, false); },
  };
  if (later == nullptr) {
    for (const auto& part : parts) part();
    return std::string();
  }
  parts.front()();
  later->assign(parts.begin() + 1, parts.end());
  return std::string();
}

// Splits "ID TEXT".
bool IdAndText(const std::string& rest, int& id, std::string& text) {
  const size_t space = rest.find(' ');
  std::vector<int> n;
  if (!Numbers(rest.substr(0, space), n, 1)) return false;
  id = n[0];
  text = space == std::string::npos ? std::string() : Trim(rest.substr(space + 1));
  return true;
}

// The item a user means by `text`: the one with that text, else the first
// whose text up to a TAB, blanks that pad it to the column left out, is it
// (lists laid out in columns), any case.
LRESULT ItemIndex(HWND control, bool combo, const std::string& text) {
  const LRESULT exact =
      SendMessage(control, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(text.c_str()));
  if (exact >= 0) return exact;
  const LRESULT count = SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length =
        SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    std::string item(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT,
                                    static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(got > 0 && got <= length ? static_cast<size_t>(got) : 0);
    const size_t tab = item.find('\t');
    if (tab != std::string::npos && SameAnyCase(Trim(item.substr(0, tab)), text)) return i;
  }
  return -1;
}

// A list of several selections has no current item to set: the item is
// scrolled into view and clicked, as a user picks it (an extended list then
// holds it alone; a list of toggles is clicked only when it is not on yet).
std::string ClickListItem(HWND control, int id, LRESULT index) {
  const auto style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  if ((style & LBS_MULTIPLESEL) != 0 &&
      SendMessage(control, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0)
    return std::string();
  RECT client;
  GetClientRect(control, &client);
  const int height = std::max(1, static_cast<int>(SendMessage(control, LB_GETITEMHEIGHT, 0, 0)));
  const int visible = std::max(1, static_cast<int>(client.bottom / height));
  LRESULT top = SendMessage(control, LB_GETTOPINDEX, 0, 0);
  if (index < top || index >= top + visible) {
    SendMessage(control, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    top = SendMessage(control, LB_GETTOPINDEX, 0, 0);
  }
  POINT point{client.right / 2, static_cast<int>(index - top) * height + height / 2};
  if (index < top || point.y >= client.bottom)
    return "item " + std::to_string(index) + " of control " + std::to_string(id) +
           " cannot be shown";
  ClientToScreen(control, &point);
  const HWND hit = WindowFromPoint(point);
  if (hit != control && !IsChild(control, hit))
    return "control " + std::to_string(id) + " is covered by another window";
  ClickAt(point.x, point.y);
  return std::string();
}

std::string Select(const std::string& rest) {
  int id = 0;
  std::string text;
  if (!IdAndText(rest, id, text)) return "select needs an id and a text";
  const HWND control = ControlById(id);
  if (control == 0) return "no control " + std::to_string(id);
  char className[64];
  GetClassName(control, className, sizeof className);
  const bool combo = SameAnyCase(className, "ComboBox");
  const LRESULT index = ItemIndex(control, combo, text);
  if (index < 0) return "no item \"" + text + "\" in control " + std::to_string(id);
  const auto style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
  if (!combo && (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0)
    return ClickListItem(control, id, index);
  SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(GetParent(control), WM_COMMAND, static_cast<WPARAM>(id),
              MAKELONG(control, combo ? CBN_SELCHANGE : LBN_SELCHANGE));
  return std::string();
}

// A static text of a box that is up now.
bool BoxShows(HWND box, const std::string& text) {
  for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
    if (TextOf(c) == text) return true;
  return false;
}

// A step's text with "\\n" for a line feed and "\\\\" for one backslash;
// every other backslash stands for itself.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ExpectMessage(const std::string& escaped) {
  const std::string text = Unescaped(escaped);
  const std::vector<testing::MessageBoxRecord> records = testing::MessageBoxes();
  size_t& seen = SeenMessageBoxes();
  if (seen > records.size()) seen = 0;  // the records were cleared
  for (size_t i = seen; i < records.size(); ++i) {
    if (records[i].text == text) {
      seen = i + 1;
      return std::string();
    }
  }
  if (HWND box = GetActiveWindow(); box != 0 && BoxShows(box, text)) return std::string();
  return "no message box \"" + text + "\"";
}

// Clicks the button of a box that is still up; a recorded box was answered
// already from the queue.
std::string Answer(const std::string& word) {
  if (AnswerId(word) == 0) return "unknown answer \"" + word + "\"";
  // Anything else active (the dialog the box was shown for) has buttons of
  // its own that must not be pressed.
  const HWND box = GetActiveWindow();
  if (!IsMessageBoxWindow(box)) return std::string();
  for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    if (SameAnyCase(PlainMenuText(TextOf(c)), word)) {
      SendMessage(box, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(c)), MAKELONG(c, BN_CLICKED));
      return std::string();
    }
  }
  return std::string();
}

std::vector<std::string> MenuPath(const std::string& rest) {
  std::vector<std::string> path;
  size_t start = 0;
  for (;;) {
    const size_t mark = rest.find('>', start);
    path.push_back(Trim(rest.substr(start, mark == std::string::npos ? mark : mark - start)));
    if (mark == std::string::npos) break;
    start = mark + 1;
  }
  return path;
}

// Chooses a menu item like a user: the popups are initialised on the way,
// then the command is delivered.
std::string ChooseMenu(HWND window, const std::vector<std::string>& path, Delivery delivery) {
  if (path.empty()) return "empty menu path";
  const bool system = path.size() > 1 && (path[0] == "-" || SameAnyCase(path[0], "System"));
  const HMENU bar = system ? GetSystemMenu(window, FALSE) : GetMenu(window);
  if (!IsMenu(bar)) return "the window has no menu";
  if (system) PrepareSystemMenu(window);
  SendMessage(window, WM_INITMENU, bar, 0);
  HMENU current = bar;
  for (size_t i = system ? 1 : 0; i < path.size(); ++i) {
    if (!IsMenu(current)) return "the menu went away";
    const int count = GetMenuItemCount(current);
    int position = -1;
    for (int p = 0; p < count && position < 0; ++p) {
      const UINT state = GetMenuState(current, static_cast<UINT>(p), MF_BYPOSITION);
      // A popup's high byte is its item count, which may look like MF_SEPARATOR.
      if ((state & MF_POPUP) == 0 && (state & MF_SEPARATOR) != 0) continue;
      char text[256];
      const int n = GetMenuString(current, static_cast<UINT>(p), text, sizeof text, MF_BYPOSITION);
      if (SameAnyCase(PlainMenuText(std::string(text, static_cast<size_t>(n > 0 ? n : 0))),
                      path[i]))
        position = p;
    }
    if (position < 0) return "no menu item \"" + path[i] + "\"";
    const UINT state = GetMenuState(current, static_cast<UINT>(position), MF_BYPOSITION);
    if ((state & (MF_GRAYED | MF_DISABLED)) != 0)
      return "menu item \"" + path[i] + "\" is not enabled";
    const HMENU popup = GetSubMenu(current, position);
    if (popup != 0) {
      if (i + 1 == path.size()) return "menu item \"" + path[i] + "\" is a popup";
      SendMessage(window, WM_INITMENUPOPUP, popup,
                  MAKELONG(static_cast<WORD>(position), system ? 1 : 0));
      current = popup;
      continue;
    }
    if (i + 1 != path.size()) return "menu item \"" + path[i] + "\" has no popup";
    const UINT id = GetMenuItemID(current, position);
    const UINT message = system ? WM_SYSCOMMAND : WM_COMMAND;
    if (delivery == Delivery::Post)
      PostMessage(window, message, static_cast<WPARAM>(id), 0);
    else
      SendMessage(window, message, static_cast<WPARAM>(id), 0);
    return std::string();
  }
  return "empty menu path";
}

}  // namespace

int AnswerId(const std::string& word) {
  if (SameAnyCase(word, "OK")) return IDOK;
  if (SameAnyCase(word, "Cancel")) return IDCANCEL;
  if (SameAnyCase(word, "Yes")) return IDYES;
  if (SameAnyCase(word, "No")) return IDNO;
  return 0;
}

std::vector<Step> ParseScript(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') continue;
    const size_t space = s.find_first_of(" \t");
    Step step;
    step.line = line;
    step.verb = s.substr(0, space);
    if (space != std::string::npos) {
      // What `type` types is everything after the blank that ends the
      // verb, blanks too; a line's CR is no part of it.
      std::string after = raw.substr(raw.find_first_not_of(" \t\r") + space + 1);
      if (!after.empty() && after.back() == '\r') after.pop_back();
      step.rest = step.verb == "type" ? after : Trim(after);
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

std::string RunParsedStep(const Step& step, Delivery delivery, LaterParts* later) {
  const std::string& verb = step.verb;
  const std::string& rest = step.rest;
  if (verb == "wait") return rest == "idle" ? std::string() : "wait takes \"idle\"";
  if (verb == "menu") {
    const HWND window = ActiveWindow();
    if (window == 0) return "no active window";
    return ChooseMenu(window, MenuPath(rest), delivery);
  }
  if (verb == "key") return PressKey(rest);
  if (verb == "type") {
    for (char c : rest) input::Char(static_cast<BYTE>(c));
    return std::string();
  }
  if (verb == "click") return Click(rest);
  if (verb == "drag") return Drag(rest, later);
  if (verb == "select") return Select(rest);
  if (verb == "expect-message") return ExpectMessage(rest);
  if (verb == "answer") return Answer(rest);
  if (verb == "expect-title") {
    const std::string title = TextOf(ActiveWindow());
    return title == rest ? std::string() : "title is \"" + title + "\", not \"" + rest + "\"";
  }
  if (verb == "expect-text") {
    int id = 0;
    std::string text;
    if (!IdAndText(rest, id, text)) return "expect-text needs an id and a text";
    const HWND control = ControlById(id);
    if (control == 0) return "no control " + std::to_string(id);
    const std::string actual = TextOf(control);
    return actual == text ? std::string()
                          : "control " + std::to_string(id) + " shows \"" + actual + "\"";
  }
  if (verb == "snapshot") {
    if (rest.empty()) return "snapshot needs a file";
    // The step's text is the session's; the file is named on the host.
    return orvanta::script::WriteDesktopPng(orvanta::display::Utf8FromWindows1252(rest))
               ? std::string()
               : "cannot write " + rest;
  }
  if (verb == "close") {
    const HWND window = ActiveWindow();
    if (window == 0) return "no active window";
    PostMessage(window, WM_CLOSE, 0, 0);
    return std::string();
  }
  return "unknown step \"" + verb + "\"";
}

}  // namespace orvanta::detail::script
