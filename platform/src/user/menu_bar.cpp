// The menu bar: a row of the top items' texts below the caption.
#include "user/menu_bar.h"

#include "orvanta/scoped.h"
#include "user/menus.h"
#include "user/window_position.h"
#include "user/window_tree.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

constexpr int kItemPadding = 7;  // on each side of an item's text

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  const std::string plain = PlainMenuText(text);
  GetTextExtentPoint(dc, plain.c_str(), static_cast<int>(plain.size()), &size);
  return size.cx;
}

}  // namespace

RECT MenuBarRect(HWND handle) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & WS_CHILD) != 0 || FindMenu(window->menu) == nullptr ||
      window->minimized)
    return RECT{0, 0, 0, 0};
  const int frame = FrameWidth(window->style, window->exStyle);
  const int width = window->windowRect.right - window->windowRect.left;
  const int top = frame + (HasCaption(window->style) ? GetSystemMetrics(SM_CYCAPTION) : 0);
  return RECT{frame, top, width - frame, top + GetSystemMetrics(SM_CYMENU)};
}

std::vector<RECT> MenuBarItemRects(HWND handle) {
  std::vector<RECT> cells;
  const RECT bar = MenuBarRect(handle);
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || bar.right <= bar.left) return cells;
  const Menu* menu = FindMenu(window->menu);
  const WindowDc screen(0);
  const SelectedObject font(screen.Get(), GetStockObject(SYSTEM_FONT));
  int x = bar.left;
  for (const MenuItem& item : menu->items) {
    const int width = TextWidth(screen.Get(), item.text) + 2 * kItemPadding;
    cells.push_back(RECT{x, bar.top, x + width, bar.bottom - 1});
    x += width;
  }
  return cells;
}

int MenuBarItemAt(HWND handle, POINT screen) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr) return -1;
  const RECT outer = WindowRectOnScreen(*window);
  const POINT p{screen.x - outer.left, screen.y - outer.top};
  const std::vector<RECT> cells = MenuBarItemRects(handle);
  for (size_t i = 0; i < cells.size(); ++i) {
    const RECT& r = cells[i];
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

void PaintMenuBar(HWND handle, HDC dc, int highlighted) {
  const RECT bar = MenuBarRect(handle);
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || bar.right <= bar.left) return;
  const RECT fill{bar.left, bar.top, bar.right, bar.bottom - 1};
  FillRect(dc, &fill, GetSysColorBrush(COLOR_MENU));
  const RECT line{bar.left, bar.bottom - 1, bar.right, bar.bottom};
  FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
  const std::vector<RECT> cells = MenuBarItemRects(handle);
  const Menu* menu = FindMenu(window->menu);
  const SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < cells.size() && i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    RECT cell = cells[i];
    const bool selected = static_cast<int>(i) == highlighted;
    if (selected) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(MenuTextColour(item, selected)));
    const size_t tab = item.text.find('\t');
    const std::string shown = item.text.substr(0, tab);
    DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &cell,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

}  // namespace orvanta::detail
