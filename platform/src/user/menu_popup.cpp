// The user's menu: a modal loop over the queue while a menu is open.
#include "user/menu_popup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvanta/scoped.h"
#include "user/menu_bar.h"
#include "user/menus.h"
#include "user/nonclient.h"
#include "user/update_region.h"
#include "user/window_position.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

constexpr int kCheckColumn = 16;  // room for the check mark
constexpr int kRightMargin = 16;
constexpr int kSeparatorHeight = 8;
constexpr int kColumnGap = 24;  // between an item's text and its accelerator

int ItemHeight() { return GetSystemMetrics(SM_CYMENU) - 1; }

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool Choosable(const MenuItem& item) {
  return (item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0 && item.popup == 0;
}

int Height(const RECT& r) { return r.bottom - r.top; }

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

class MenuSession {
 public:
  MenuSession(HWND window, MenuStart start) : window_(window), mouse_(start.mouse) {
    hasSystem_ = (GetWindowLong(window, GWL_STYLE) & WS_SYSMENU) != 0;
    // An icon shows no bar: its menu is the system menu alone, open.
    const bool iconic = IsIconic(window) != FALSE;
    bar_ = iconic ? 0 : GetMenu(window);
    selected_ = iconic ? kSystemMenuItem : start.item;
    if (selected_ == kSystemMenuItem && !hasSystem_) selected_ = 0;
    if (selected_ >= BarCount()) selected_ = BarCount() - 1;
    open_ = start.open || iconic;
  }

  void Run() {
    if (BarCount() == 0 && !hasSystem_) return;
    if (hasSystem_) PrepareSystemMenu(window_);
    SendMessage(window_, WM_INITMENU,
                selected_ == kSystemMenuItem ? GetSystemMenu(window_, FALSE) : bar_, 0);
    SetCapture(window_);
    // Opened from the keyboard, the popup has its first item highlighted.
    if (open_) OpenPopup(!mouse_);
    DrawBar();
    while (running_ && IsWindow(window_)) {
      MSG msg;
      if (!GetMessage(&msg, 0, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      Handle(msg);
    }
    Close();
    if (chosen_ != 0 && IsWindow(window_))
      PostMessage(window_, chosenSystem_ ? WM_SYSCOMMAND : WM_COMMAND, chosen_, 0);
  }

 private:
  int BarCount() const {
    const Menu* menu = FindMenu(bar_);
    return menu != nullptr ? static_cast<int>(menu->items.size()) : 0;
  }
  int First() const { return hasSystem_ ? kSystemMenuItem : 0; }

  HMENU PopupOf(int item) {
    if (item == kSystemMenuItem) return GetSystemMenu(window_, FALSE);
    const Menu* menu = FindMenu(bar_);
    if (menu == nullptr || item < 0 || item >= BarCount()) return 0;
    return menu->items[static_cast<size_t>(item)].popup;
  }

  RECT BarCellOnScreen(int item) {
    RECT outer;
    GetWindowRect(window_, &outer);
    if (item == kSystemMenuItem) {
      // An icon's system menu opens from the icon itself.
      if (IsIconic(window_)) return outer;
      const int frame = FrameWidth(static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)),
                                   static_cast<DWORD>(GetWindowLong(window_, GWL_EXSTYLE)));
      return RECT{outer.left + frame, outer.top + frame,
                  outer.left + frame + GetSystemMetrics(SM_CXSIZE),
                  outer.top + frame + GetSystemMetrics(SM_CYCAPTION) - 1};
    }
    const std::vector<RECT> cells = MenuBarItemRects(window_);
    if (item < 0 || static_cast<size_t>(item) >= cells.size()) return RECT{0, 0, 0, 0};
    const RECT c = cells[static_cast<size_t>(item)];
    return RECT{outer.left + c.left, outer.top + c.top, outer.left + c.right, outer.top + c.bottom};
  }

  // Lays out the open popup: its rectangle and each item's, on the screen.
  void Layout() {
    rows_.clear();
    const Menu* menu = FindMenu(popup_);
    if (menu == nullptr) return;
    const WindowDc screen(0);
    const HDC dc = screen.Get();
    const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
    int textWidth = 0, acceleratorWidth = 0;
    for (const MenuItem& item : menu->items) {
      const size_t tab = item.text.find('\t');
      textWidth = std::max(textWidth, TextWidth(dc, PlainMenuText(item.text)));
      if (tab != std::string::npos)
        acceleratorWidth = std::max(acceleratorWidth, TextWidth(dc, item.text.substr(tab + 1)));
    }
    const RECT cell = BarCellOnScreen(selected_);
    const int width = kCheckColumn + textWidth + (acceleratorWidth > 0 ? kColumnGap : 0) +
                      acceleratorWidth + kRightMargin + 2;
    int y = cell.bottom + 1;
    popupRect_ = RECT{cell.left, y, cell.left + width, y};
    y += 1;
    for (const MenuItem& item : menu->items) {
      const int h = (item.flags & MF_SEPARATOR) != 0 ? kSeparatorHeight : ItemHeight();
      rows_.push_back(RECT{popupRect_.left + 1, y, popupRect_.right - 1, y + h});
      y += h;
    }
    popupRect_.bottom = y + 1;
    // Kept on the screen: above its cell when there is no room below.
    const int screenBottom = GetSystemMetrics(SM_CYSCREEN);
    if (popupRect_.bottom > screenBottom) {
      const int dy = popupRect_.top - std::max(0, cell.top - 1 - Height(popupRect_));
      popupRect_.top -= dy;
      popupRect_.bottom -= dy;
      for (RECT& r : rows_) {
        r.top -= dy;
        r.bottom -= dy;
      }
    }
    const int screenRight = GetSystemMetrics(SM_CXSCREEN);
    if (popupRect_.right > screenRight) {
      const int dx = popupRect_.right - screenRight;
      popupRect_.left -= dx;
      popupRect_.right -= dx;
      for (RECT& r : rows_) {
        r.left -= dx;
        r.right -= dx;
      }
    }
  }

  void OpenPopup(bool selectFirst) {
    ClosePopup();
    popup_ = PopupOf(selected_);
    if (popup_ == 0) {
      open_ = false;
      return;
    }
    SendMessage(window_, WM_INITMENUPOPUP, popup_,
                MAKELONG(static_cast<WORD>(selected_ < 0 ? 0 : selected_),
                         selected_ == kSystemMenuItem ? 1 : 0));
    if (!IsWindow(window_) || FindMenu(popup_) == nullptr) {
      popup_ = 0;
      open_ = false;
      return;
    }
    open_ = true;
    Layout();
    item_ = -1;
    if (selectFirst) Step(1);
    DrawPopup();
  }

  void ClosePopup() {
    if (popup_ == 0) return;
    popup_ = 0;
    open_ = false;
    item_ = -1;
    InvalidateScreenArea(popupRect_, 0);
    popupRect_ = RECT{0, 0, 0, 0};
  }

  void Close() {
    ClosePopup();
    if (GetCapture() == window_) ReleaseCapture();
    selected_ = -3;
    if (IsWindow(window_)) {
      DrawBar();
      UpdateWindow(GetDesktopWindow());
    }
  }

  void DrawBar() {
    if (!IsWindow(window_)) return;
    const WindowDc dc = WindowDc::Adopt(window_, NewNonClientDC(window_, true));
    PaintMenuBar(window_, dc.Get(), selected_ >= 0 ? selected_ : -1);
  }

  void DrawPopup() {
    const Menu* menu = FindMenu(popup_);
    if (menu == nullptr) return;
    const WindowDc screen(0);
    const HDC dc = screen.Get();
    FillRect(dc, &popupRect_, GetSysColorBrush(COLOR_WINDOWFRAME));
    const RECT inside{popupRect_.left + 1, popupRect_.top + 1, popupRect_.right - 1,
                      popupRect_.bottom - 1};
    FillRect(dc, &inside, GetSysColorBrush(COLOR_MENU));
    const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < menu->items.size() && i < rows_.size(); ++i) {
      const MenuItem& item = menu->items[i];
      const RECT row = rows_[i];
      if ((item.flags & MF_SEPARATOR) != 0) {
        const int y = (row.top + row.bottom) / 2;
        const RECT line{row.left, y, row.right, y + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
        continue;
      }
      const bool selected = static_cast<int>(i) == item_;
      if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      const int ink = MenuTextColour(item, selected);
      SetTextColor(dc, GetSysColor(ink));
      if ((item.flags & MF_CHECKED) != 0) {
        // A check mark: two strokes.
        const int x = row.left + 4, y = (row.top + row.bottom) / 2;
        const GdiObject<HPEN> pen(CreatePen(0, 1, GetSysColor(ink)));
        const SelectedObject stroke(dc, pen.Get());
        for (int d = 0; d < 2; ++d) {
          MoveTo(dc, x, y + d - 1);
          LineTo(dc, x + 3, y + d + 2);
          LineTo(dc, x + 9, y + d - 4);
        }
      }
      const size_t tab = item.text.find('\t');
      const std::string label = item.text.substr(0, tab);
      RECT textRect{row.left + kCheckColumn, row.top, row.right - kRightMargin, row.bottom};
      DrawText(dc, label.c_str(), static_cast<int>(label.size()), &textRect,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      if (tab != std::string::npos) {
        const std::string keys = item.text.substr(tab + 1);
        DrawText(dc, keys.c_str(), static_cast<int>(keys.size()), &textRect,
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
  }

  // Moves the popup's selection to the next item that is not a separator.
  void Step(int direction) {
    const Menu* menu = FindMenu(popup_);
    if (menu == nullptr || menu->items.empty()) return;
    const int count = static_cast<int>(menu->items.size());
    int i = item_;
    for (int tries = 0; tries < count; ++tries) {
      i = i < 0 ? (direction > 0 ? 0 : count - 1) : (i + direction + count) % count;
      if ((menu->items[static_cast<size_t>(i)].flags & MF_SEPARATOR) == 0) {
        item_ = i;
        return;
      }
    }
  }

  void MoveBar(int direction) {
    const int first = First();
    const int span = BarCount() - first;
    if (span <= 0) return;
    selected_ = (selected_ - first + direction + span) % span + first;
    const bool wasOpen = open_;
    ClosePopup();
    if (wasOpen) OpenPopup(true);
    DrawBar();
  }

  void Choose(int index) {
    const Menu* menu = FindMenu(popup_);
    if (menu == nullptr || index < 0 || static_cast<size_t>(index) >= menu->items.size()) return;
    const MenuItem& item = menu->items[static_cast<size_t>(index)];
    if (Choosable(item)) {
      chosen_ = item.id;
      chosenSystem_ = selected_ == kSystemMenuItem;
    }
    running_ = false;
  }

  void Key(WPARAM key) {
    switch (key) {
      case VK_LEFT: MoveBar(-1); break;
      case VK_RIGHT: MoveBar(1); break;
      case VK_DOWN:
      case VK_UP:
        if (!open_) {
          OpenPopup(true);
        } else {
          Step(key == VK_DOWN ? 1 : -1);
          DrawPopup();
        }
        break;
      case VK_RETURN:
        if (!open_) {
          OpenPopup(true);
        } else {
          Choose(item_);
        }
        break;
      case VK_ESCAPE:
        if (open_) {
          ClosePopup();
          UpdateWindow(GetDesktopWindow());
          DrawBar();
        } else {
          running_ = false;
        }
        break;
      case VK_MENU:
      case VK_F10: running_ = false; break;
      default: break;
    }
  }

  void Character(char c) {
    const char key = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (open_) {
      const Menu* menu = FindMenu(popup_);
      for (size_t i = 0; menu != nullptr && i < menu->items.size(); ++i) {
        if (AccessKeyOf(menu->items[i].text) == key) {
          Choose(static_cast<int>(i));
          return;
        }
      }
      MessageBeep(0);
      return;
    }
    const int item = BarItemForKey(window_, key);
    if (item == kNoBarItem) {
      MessageBeep(0);
      return;
    }
    selected_ = item;
    OpenPopup(true);
    DrawBar();
  }

  int BarItemAt(POINT screen) {
    if (hasSystem_ && Inside(BarCellOnScreen(kSystemMenuItem), screen)) return kSystemMenuItem;
    const int i = MenuBarItemAt(window_, screen);
    return i >= 0 ? i : kNoBarItem;
  }

  int PopupItemAt(POINT screen) const {
    if (!open_) return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (Inside(rows_[i], screen)) return static_cast<int>(i);
    return -1;
  }

  void Mouse(UINT message, POINT screen) {
    const int bar = BarItemAt(screen);
    const int item = PopupItemAt(screen);
    if (message == WM_LBUTTONDOWN) {
      mouse_ = true;
      if (bar != kNoBarItem) {
        if (bar == selected_ && open_) return;
        selected_ = bar;
        OpenPopup(false);
        DrawBar();
      } else if (item < 0) {
        running_ = false;
      }
      return;
    }
    if (message == WM_LBUTTONUP) {
      mouse_ = false;
      if (item >= 0) {
        const Menu* menu = FindMenu(popup_);
        if (menu != nullptr && Choosable(menu->items[static_cast<size_t>(item)])) Choose(item);
      }
      return;
    }
    // Moving: over the bar another popup opens; over the popup an item lights.
    if (bar != kNoBarItem && bar != selected_ && (open_ || mouse_)) {
      selected_ = bar;
      OpenPopup(false);
      DrawBar();
    } else if (item != item_ && (item >= 0 || open_)) {
      item_ = item;
      DrawPopup();
    }
  }

  void Handle(const MSG& msg) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // A letter or digit pressed comes back as the character that picks
        // an item by its access key.
        if ((msg.wParam >= 'A' && msg.wParam <= 'Z') || (msg.wParam >= '0' && msg.wParam <= '9'))
          TranslateMessage(&msg);
        Key(msg.wParam);
        return;
      case WM_KEYUP:
      case WM_SYSKEYUP: return;
      case WM_CHAR:
      case WM_SYSCHAR: Character(static_cast<char>(msg.wParam)); return;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP: {
        POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(msg.lParam))),
                static_cast<int16_t>(HIWORD(static_cast<DWORD>(msg.lParam)))};
        if (msg.hwnd != 0) ClientToScreen(msg.hwnd, &p);
        Mouse(msg.message, p);
        return;
      }
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: running_ = false; return;
      default:
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // What was painted may have covered the popup.
        if (msg.message == WM_PAINT && open_) DrawPopup();
        return;
    }
  }

  HWND window_;
  HMENU bar_ = 0;
  bool hasSystem_ = false;
  int selected_ = 0;  // the bar item, or kSystemMenuItem
  bool open_ = false;
  bool mouse_ = false;
  HMENU popup_ = 0;
  int item_ = -1;
  RECT popupRect_{0, 0, 0, 0};
  std::vector<RECT> rows_;
  bool running_ = true;
  UINT chosen_ = 0;
  bool chosenSystem_ = false;
};

struct AltKey {
  HWND window = 0;
  bool alone = false;
};

AltKey& TheAltKey() {
  static AltKey alt;
  return alt;
}

}  // namespace

void TrackWindowMenu(HWND window, MenuStart start) {
  // The keys of the session are its own: the Alt key starts afresh after it.
  TheAltKey() = AltKey{};
  MenuSession session(TopLevelOf(window), start);
  session.Run();
  TheAltKey() = AltKey{};
}

int BarItemForKey(HWND window, char key) {
  if (key == ' ' && (GetWindowLong(window, GWL_STYLE) & WS_SYSMENU) != 0) return kSystemMenuItem;
  const Menu* menu = FindMenu(GetMenu(window));
  const char upper = key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
  for (size_t i = 0; menu != nullptr && i < menu->items.size(); ++i)
    if (AccessKeyOf(menu->items[i].text) == upper) return static_cast<int>(i);
  return kNoBarItem;
}

void NoteSystemKey(HWND window, UINT message, WPARAM key) {
  AltKey& alt = TheAltKey();
  const bool down = message == WM_SYSKEYDOWN || message == WM_KEYDOWN;
  if (down) {
    // A held Alt repeats: it stays what it was.
    if (key != static_cast<WPARAM>(VK_MENU)) {
      alt.alone = false;
    } else if (alt.window != window) {
      alt.window = window;
      alt.alone = true;
    }
    return;
  }
  if (key == static_cast<WPARAM>(VK_MENU)) {
    const bool alone = alt.alone && alt.window == window;
    alt = AltKey{};
    if (alone) SendMessage(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
  }
}

}  // namespace orvanta::detail
