// Menus: items, their states, menu resources and the window's bar menu.
#include "user/menus.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "handle_space.h"
#include "kernel/modules.h"
#include "user/send_message.h"
#include "user/window.h"
#include "user/window_tree.h"

namespace orvanta::detail {
namespace {

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                             MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MF_HILITE;

HandleTable<Menu>& Menus() {
  static HandleTable<Menu> table(HandleKind::Menu);
  return table;
}

// Each window's own system menu.
std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameTextAnyCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

HMENU NewMenu(bool popup) {
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  return Menus().Add(std::move(menu));
}

HMENU BuildMenu(const MenuItemTemplate* items, int count, bool popup, int depth) {
  const HMENU handle = NewMenu(popup);
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return 0;
  for (int i = 0; items != nullptr && i < count; ++i) {
    const MenuItemTemplate& t = items[i];
    MenuItem item;
    item.text = t.text != nullptr ? t.text : "";
    item.flags = t.flags & kStateFlags;
    if ((t.flags & MF_POPUP) != 0) {
      // Resources are program data: a runaway nesting is cut off.
      item.popup = depth < 16 ? BuildMenu(t.items, t.count, true, depth + 1) : 0;
      if (item.popup == 0) {
        DestroyMenu(handle);
        return 0;
      }
    } else {
      item.id = t.id;
    }
    menu = FindMenu(handle);
    menu->items.push_back(std::move(item));
  }
  return handle;
}

// The item by command (searching popups) or by position.
MenuItem* Locate(HMENU handle, UINT item, UINT flags) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return nullptr;
  if ((flags & MF_BYPOSITION) != 0) {
    return item < menu->items.size() ? &menu->items[item] : nullptr;
  }
  return FindCommand(handle, item);
}

UINT StateOf(const MenuItem& item) {
  UINT state = item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP |
                             MF_HILITE | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
  if (item.popup != 0) {
    const Menu* popup = FindMenu(item.popup);
    const UINT count = popup != nullptr ? static_cast<UINT>(popup->items.size()) : 0;
    state = (state & 0xFF) | (count << 8);
  }
  return state;
}

bool AddItem(HMENU handle, int at, UINT flags, UINT newItem, LPCSTR text) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return false;
  MenuItem item;
  item.flags = flags & kStateFlags;
  if ((flags & MF_POPUP) != 0) {
    if (FindMenu(static_cast<HMENU>(newItem)) == nullptr) return false;
    item.popup = static_cast<HMENU>(newItem);
  } else {
    item.id = newItem;
  }
  if ((flags & MF_SEPARATOR) == 0 && text != nullptr) item.text = text;
  if (at < 0 || static_cast<size_t>(at) >= menu->items.size()) {
    menu->items.push_back(std::move(item));
  } else {
    menu->items.insert(menu->items.begin() + at, std::move(item));
  }
  return true;
}

HMENU NewSystemMenu() {
  const HMENU handle = NewMenu(true);
  AppendMenu(handle, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(handle, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(handle, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(handle, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(handle, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(handle, MF_SEPARATOR, 0, nullptr);
  AppendMenu(handle, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return handle;
}

}  // namespace

Menu* FindMenu(HMENU menu) { return Menus().Find(menu); }

std::string PlainMenuText(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') plain += '&';
      if (i + 1 < text.size() && text[i + 1] == '&') ++i;
      continue;
    }
    plain += text[i];
  }
  return plain;
}

std::string AcceleratorText(const std::string& text) {
  const size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

char AccessKeyOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return Upper(text[i + 1]);
  }
  return 0;
}

int MenuTextColour(const MenuItem& item, bool highlighted) {
  if ((item.flags & MF_GRAYED) != 0) return COLOR_GRAYTEXT;
  return highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
}

MenuItem* FindCommand(HMENU handle, UINT id, HMENU* owner) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return nullptr;
  for (MenuItem& item : menu->items) {
    if (item.popup == 0 && (item.flags & MF_SEPARATOR) == 0 && item.id == id) {
      if (owner != nullptr) *owner = handle;
      return &item;
    }
  }
  for (MenuItem& item : menu->items) {
    if (item.popup == 0) continue;
    if (MenuItem* found = FindCommand(item.popup, id, owner)) return found;
  }
  return nullptr;
}

void PrepareSystemMenu(HWND handle) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & WS_SYSMENU) == 0) return;
  const HMENU menu = GetSystemMenu(handle, FALSE);
  const bool iconic = window->minimized;
  const bool zoomed = window->maximized;
  const DWORD style = window->style;
  const struct {
    UINT command;
    bool applies;
  } items[] = {
      {SC_RESTORE, iconic || zoomed},
      {SC_MOVE, !zoomed},
      {SC_SIZE, !iconic && !zoomed && (style & WS_THICKFRAME) != 0},
      {SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX) != 0},
      {SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX) != 0},
  };
  for (const auto& item : items)
    EnableMenuItem(menu, item.command, MF_BYCOMMAND | (item.applies ? MF_ENABLED : MF_GRAYED));
}

std::string ChooseMenuPath(HWND window, const std::vector<std::string>& path) {
  if (path.empty()) return "empty menu path";
  const bool system = path.size() > 1 && (path[0] == "-" || SameTextAnyCase(path[0], "System"));
  const HMENU bar = system ? GetSystemMenu(window, FALSE) : GetMenu(window);
  if (FindMenu(bar) == nullptr) return "the window has no menu";
  SendMessage(window, WM_INITMENU, bar, 0);
  HMENU current = bar;
  const size_t first = system ? 1 : 0;
  for (size_t i = first; i < path.size(); ++i) {
    Menu* menu = FindMenu(current);
    if (menu == nullptr) return "the menu went away";
    int position = -1;
    for (size_t p = 0; p < menu->items.size(); ++p) {
      if ((menu->items[p].flags & MF_SEPARATOR) == 0 &&
          SameTextAnyCase(PlainMenuText(menu->items[p].text), path[i])) {
        position = static_cast<int>(p);
        break;
      }
    }
    if (position < 0) return "no menu item \"" + path[i] + "\"";
    const MenuItem item = menu->items[static_cast<size_t>(position)];
    if ((item.flags & (MF_GRAYED | MF_DISABLED)) != 0)
      return "menu item \"" + path[i] + "\" is not enabled";
    if (item.popup != 0) {
      if (i + 1 == path.size()) return "menu item \"" + path[i] + "\" is a popup";
      SendMessage(window, WM_INITMENUPOPUP, item.popup,
                  MAKELONG(static_cast<WORD>(position), system ? 1 : 0));
      current = item.popup;
      continue;
    }
    if (i + 1 != path.size()) return "menu item \"" + path[i] + "\" has no popup";
    SendMessage(window, system ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(item.id), 0);
    return std::string();
  }
  return "empty menu path";
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const MenuResource* resource = FindMenuResource(instance, name);
  if (resource == nullptr) return 0;
  return BuildMenu(resource->items, resource->count, false, 0);
}

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }
BOOL IsMenu(HMENU menu) { return FindMenu(menu) != nullptr ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU handle) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return FALSE;
  std::vector<HMENU> popups;
  for (const MenuItem& item : menu->items)
    if (item.popup != 0) popups.push_back(item.popup);
  Menus().Remove(handle);
  for (HMENU popup : popups) DestroyMenu(popup);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text) {
  return AddItem(menu, -1, flags, newItem, text) ? TRUE : FALSE;
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT newItem, LPCSTR text) {
  Menu* menu = FindMenu(handle);
  if (menu == nullptr) return FALSE;
  int at = -1;
  if ((flags & MF_BYPOSITION) != 0) {
    at = position == static_cast<UINT>(-1) ? -1 : static_cast<int>(position);
  } else {
    for (size_t i = 0; i < menu->items.size(); ++i)
      if (menu->items[i].popup == 0 && menu->items[i].id == position) at = static_cast<int>(i);
    if (at < 0) return FALSE;
  }
  return AddItem(handle, at, flags & ~MF_BYPOSITION, newItem, text) ? TRUE : FALSE;
}

BOOL DeleteMenu(HMENU handle, UINT position, UINT flags) {
  HMENU owner = handle;
  if ((flags & MF_BYPOSITION) == 0 && FindCommand(handle, position, &owner) == nullptr)
    return FALSE;
  Menu* menu = FindMenu(owner);
  if (menu == nullptr) return FALSE;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    const bool match =
        (flags & MF_BYPOSITION) != 0 ? i == position : item.popup == 0 && item.id == position;
    if (!match) continue;
    const HMENU popup = item.popup;
    menu->items.erase(menu->items.begin() + static_cast<long>(i));
    if (popup != 0) DestroyMenu(popup);
    return TRUE;
  }
  return FALSE;
}

BOOL SetMenu(HWND handle, HMENU menu) {
  Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & WS_CHILD) != 0) return FALSE;
  if (menu != 0 && FindMenu(menu) == nullptr) return FALSE;
  window->menu = menu;
  // The bar takes or gives back client space.
  SetWindowPos(handle, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  DrawMenuBar(handle);
  return TRUE;
}

HMENU GetMenu(HWND handle) {
  const Window* window = FindWindowObject(handle);
  if (window == nullptr || (window->style & WS_CHILD) != 0) return 0;
  return window->menu;
}

void DrawMenuBar(HWND handle) {
  if (Window* window = FindWindowObject(handle)) {
    window->ncPaint = true;
    SendToWindow(handle, WM_NCPAINT, 1, 0);
    window = FindWindowObject(handle);
    if (window != nullptr) window->ncPaint = false;
  }
}

HMENU GetSubMenu(HMENU handle, int position) {
  const Menu* menu = FindMenu(handle);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return 0;
  return menu->items[static_cast<size_t>(position)].popup;
}

int GetMenuItemCount(HMENU handle) {
  const Menu* menu = FindMenu(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
  const Menu* menu = FindMenu(handle);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return static_cast<UINT>(-1);
  const MenuItem& item = menu->items[static_cast<size_t>(position)];
  return item.popup != 0 ? static_cast<UINT>(-1) : item.id;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
  const MenuItem* item = Locate(menu, id, flags);
  if (item == nullptr || buffer == nullptr || size <= 0) return 0;
  const size_t n = std::min(item->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, item->text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable) {
  MenuItem* item = Locate(menu, id, enable);
  if (item == nullptr) return -1;
  const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
  MenuItem* item = Locate(menu, id, check);
  if (item == nullptr) return static_cast<DWORD>(-1);
  const UINT previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  const MenuItem* item = Locate(menu, id, flags);
  return item != nullptr ? StateOf(*item) : static_cast<UINT>(-1);
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  auto& menus = SystemMenus();
  // Copies of windows that are gone are dropped as they are met.
  for (auto it = menus.begin(); it != menus.end();) {
    if (!IsWindow(it->first)) {
      DestroyMenu(it->second);
      it = menus.erase(it);
    } else {
      ++it;
    }
  }
  if (!IsWindow(window)) return 0;
  auto it = menus.find(window);
  if (revert) {
    if (it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return 0;
  }
  if (it != menus.end() && FindMenu(it->second) != nullptr) return it->second;
  const HMENU menu = NewSystemMenu();
  menus[window] = menu;
  return menu;
}
