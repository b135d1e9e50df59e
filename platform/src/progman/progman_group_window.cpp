// A group window: the group's items as icons in rows, each with its title
// under it; one is selected, Enter or a double click runs it.
#include <algorithm>
#include <string>

#include "orvanta/scoped.h"
#include "progman/progman_state.h"

namespace orvanta::progman {
namespace {

constexpr int kIconTop = 6;
constexpr int kTitleGap = 3;

struct Cells {
  int width = 0;
  int height = 0;
  int perRow = 1;
};

Cells CellsOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  Cells cells;
  cells.width = std::max(GetSystemMetrics(SM_CXICONSPACING), 76);
  cells.height = std::max(GetSystemMetrics(SM_CYICONSPACING), 72);
  cells.perRow = std::max(1, static_cast<int>(client.right / cells.width));
  return cells;
}

RECT CellRect(const Cells& cells, int index) {
  const int x = (index % cells.perRow) * cells.width;
  const int y = (index / cells.perRow) * cells.height;
  return RECT{x, y, x + cells.width, y + cells.height};
}

int ItemAt(HWND window, const ProgramGroup& group, POINT point) {
  const Cells cells = CellsOf(window);
  if (point.x < 0 || point.y < 0 || point.x >= cells.width * cells.perRow) return -1;
  const int index = (point.y / cells.height) * cells.perRow + point.x / cells.width;
  return index < static_cast<int>(group.items.size()) ? index : -1;
}

bool GroupIsActive(int index) {
  return index == g_ProgmanState.set.active && GetActiveWindow() == g_ProgmanState.frame;
}

void PaintItems(HWND window, int index) {
  PaintDc paint(window);
  const ProgramGroup& group = g_ProgmanState.set.groups[static_cast<size_t>(index)];
  const Cells cells = CellsOf(window);
  const SelectedObject font(paint.Get(), GetStockObject(ANSI_VAR_FONT));
  SetBkMode(paint.Get(), TRANSPARENT);
  for (size_t i = 0; i < group.items.size(); ++i) {
    const ProgramItem& item = group.items[i];
    const RECT cell = CellRect(cells, static_cast<int>(i));
    const int iconSize = GetSystemMetrics(SM_CXICON);
    DrawIcon(paint.Get(), cell.left + (cells.width - iconSize) / 2, cell.top + kIconTop,
             g_ProgmanState.icons[static_cast<int>(IconOfItem(item))]);
    RECT title{cell.left + 2, cell.top + kIconTop + iconSize + kTitleGap, cell.right - 2,
               cell.bottom};
    RECT fitted = title;
    DrawText(paint.Get(), item.title.c_str(), static_cast<int>(item.title.size()), &fitted,
             DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int width = fitted.right - fitted.left;
    fitted.left = title.left + (title.right - title.left - width) / 2;
    fitted.right = fitted.left + width;
    const bool selected = static_cast<int>(i) == SelectedItem(index) && GroupIsActive(index);
    if (selected) {
      const RECT band{fitted.left - 1, fitted.top, fitted.right + 1, fitted.bottom};
      FillRect(paint.Get(), &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(paint.Get(), GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(paint.Get(), item.title.c_str(), static_cast<int>(item.title.size()), &fitted,
             DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
}

void Select(int index, int item) {
  if (index != g_ProgmanState.set.active) ActivateGroup(index);
  if (item < 0 || item == SelectedItem(index)) return;
  SetSelectedItem(index, item);
  InvalidateRect(g_ProgmanState.groupWindows[static_cast<size_t>(index)], nullptr, TRUE);
}

// Arrow keys move the selection through the rows; Ctrl+Tab goes to the
// next group.
void MoveSelection(HWND window, int index, WPARAM key) {
  const ProgramGroup& group = g_ProgmanState.set.groups[static_cast<size_t>(index)];
  const int count = static_cast<int>(group.items.size());
  if (count == 0) return;
  const int perRow = CellsOf(window).perRow;
  int item = std::max(SelectedItem(index), 0);
  switch (key) {
    case VK_LEFT: item = std::max(0, item - 1); break;
    case VK_RIGHT: item = std::min(count - 1, item + 1); break;
    case VK_UP: item = item >= perRow ? item - perRow : item; break;
    case VK_DOWN: item = item + perRow < count ? item + perRow : item; break;
    case VK_HOME: item = 0; break;
    case VK_END: item = count - 1; break;
    default: return;
  }
  Select(index, item);
}

void NextGroup(int index) {
  const auto& groups = g_ProgmanState.set.groups;
  for (size_t step = 1; step < groups.size(); ++step) {
    const size_t next = (static_cast<size_t>(index) + step) % groups.size();
    if (!IsMinimized(groups[next].showCommand)) {
      ActivateGroup(static_cast<int>(next));
      return;
    }
  }
}

}  // namespace

ItemIcon IconOfItem(const ProgramItem& item) {
  auto fileOf = [](const std::string& path) {
    const std::string first = path.substr(0, path.find_first_of(" \t"));
    const size_t slash = first.find_last_of("\\/:");
    std::string name = slash == std::string::npos ? first : first.substr(slash + 1);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
  };
  // Program Manager's own icons for documents: a note pad, a page.
  if (fileOf(item.iconPath) == "PROGMAN.EXE")
    return item.iconIndex % 2 != 0 ? ItemIcon::Notepad : ItemIcon::Document;
  const std::string program = fileOf(item.command);
  if (program == "NOTEPAD.EXE" || program == "NOTEPAD") return ItemIcon::Notepad;
  if (program == "WRITE.EXE" || program == "WRITE") return ItemIcon::Document;
  return ItemIcon::Program;
}

LRESULT CALLBACK GROUPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = GroupOfWindow(window);
  if (index < 0) return DefWindowProc(window, message, wParam, lParam);
  const ProgramGroup& group = g_ProgmanState.set.groups[static_cast<size_t>(index)];
  const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  switch (message) {
    case WM_PAINT: PaintItems(window, index); return 0;
    // The group's caption is active while it is the active group of an
    // active Program Manager.
    case WM_NCPAINT: DefWindowProc(window, WM_NCACTIVATE, GroupIsActive(index), 0); return 0;
    case WM_NCACTIVATE: return DefWindowProc(window, WM_NCACTIVATE, GroupIsActive(index), 0);
    case WM_NCLBUTTONDOWN:
      if (index != g_ProgmanState.set.active) ActivateGroup(index);
      break;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      Select(index, ItemAt(window, group, point));
      return 0;
    case WM_LBUTTONDBLCLK: {
      const int item = ItemAt(window, group, point);
      if (item >= 0) {
        Select(index, item);
        RunItem(index, item);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (SelectedItem(index) >= 0) RunItem(index, SelectedItem(index));
      } else if (wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        NextGroup(index);
      } else {
        MoveSelection(window, index, wParam);
      }
      return 0;
    case WM_SETFOCUS:
      if (index != g_ProgmanState.set.active) ActivateGroup(index);
      return 0;
    // The groups are tiled: they are neither moved nor sized by hand, and
    // closing one puts it among the minimised groups.
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_CLOSE: SetGroupShow(index, kShowMinimized); return 0;
        case SC_MAXIMIZE:
        case SC_RESTORE: SetGroupShow(index, kShowNormal); return 0;
        case SC_MOVE:
        case SC_SIZE: return 0;
        default: break;
      }
      break;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace orvanta::progman
