#include "commdlg/directory_tree.h"

#include <algorithm>
#include <map>
#include <utility>

#include "commdlg/file_patterns.h"
#include "orvanta/scoped.h"
#include "user/controls/control_drawing.h"
#include "win16/win16.h"

namespace orvanta::detail::commdlg {
namespace {

// Pictures of 16 x 12 pixels: 'X' the outline, 'y' the folder's face,
// 'd' its darker back, '.' the list's background.
constexpr int kPictureWidth = 16;
constexpr int kPictureHeight = 12;
constexpr const char* kClosedFolder[kPictureHeight] = {
    "................", ".XXXX...........", "XyyyyX..........", "XXXXXXXXXXXXXXX.",
    "XyyyyyyyyyyyyyX.", "XyyyyyyyyyyyyyX.", "XyyyyyyyyyyyyyX.", "XyyyyyyyyyyyyyX.",
    "XyyyyyyyyyyyyyX.", "XyyyyyyyyyyyyyX.", "XXXXXXXXXXXXXXX.", "................",
};
constexpr const char* kOpenFolder[kPictureHeight] = {
    "................", ".XXXX...........", "XddddX..........", "XddddXXXXXXXX...",
    "XddddddddddddX..", "XddXXXXXXXXXXXXX", "XdXyyyyyyyyyyyX.", "XdXyyyyyyyyyyyX.",
    "XXyyyyyyyyyyyX..", "XXyyyyyyyyyyyX..", "XXXXXXXXXXXXX...", "................",
};

constexpr int kLeft = 2;    // from the list's left edge to the root's picture
constexpr int kIndent = 8;  // one step of depth
constexpr int kGap = 3;     // from a picture to its name

struct TreeList {
  std::vector<DirectoryEntry> rows;
  WNDPROC base = nullptr;  // the list box's own procedure
};

std::map<HWND, TreeList>& Lists() {
  static std::map<HWND, TreeList> lists;
  return lists;
}

WNDPROC ListBoxProcedure() {
  WNDCLASS list{};
  return GetClassInfo(0, "LISTBOX", &list) ? list.lpfnWndProc : DefWindowProc;
}

void DrawFolder(HDC dc, int x, int y, bool open) {
  const char* const* art = open ? kOpenFolder : kClosedFolder;
  for (int row = 0; row < kPictureHeight; ++row) {
    for (int column = 0; column < kPictureWidth; ++column) {
      COLORREF colour = 0;
      switch (art[row][column]) {
        case 'X': colour = RGB(0, 0, 0); break;
        case 'y': colour = RGB(255, 255, 0); break;
        case 'd': colour = RGB(128, 128, 0); break;
        default: continue;
      }
      SetPixel(dc, x + column, y + row, colour);
    }
  }
}

void Paint(HWND list, const TreeList& tree) {
  const PaintDc paint(list);
  const HDC dc = paint.Get();
  const RECT client = ClientRectOf(list);
  const SelectedObject font(dc,
                            ControlFont(static_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0))));
  const HBRUSH background = ControlColours(list, dc, CTLCOLOR_LISTBOX);
  FillRect(dc, &client, background);
  const COLORREF ink = IsWindowEnabled(list) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  const int height = std::max(1, static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
  const int count = std::min(static_cast<int>(tree.rows.size()),
                             static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)));
  const int current = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  const bool focused = GetFocus() == list;
  SetBkMode(dc, TRANSPARENT);
  for (int i = std::max(0, static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0))), y = 0;
       i < count && y < client.bottom; ++i, y += height) {
    const DirectoryEntry& row = tree.rows[static_cast<size_t>(i)];
    const int x = kLeft + row.depth * kIndent;
    DrawFolder(dc, x, y + (height - kPictureHeight) / 2, row.open);
    const int textLeft = x + kPictureWidth + kGap;
    const RECT label{textLeft - 1, y, textLeft + TextWidth(dc, row.name) + 1, y + height};
    const bool selected = i == current;
    if (selected) FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
    TextOut(dc, textLeft, y, row.name.data(), static_cast<int>(row.name.size()));
    if (selected && focused) DrawFocusDots(dc, label);
  }
}

LRESULT CALLBACK TreeListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Lists().find(list);
  if (it == Lists().end()) return CallWindowProc(ListBoxProcedure(), list, message, wParam, lParam);
  const WNDPROC base = it->second.base;
  switch (message) {
    case WM_PAINT: Paint(list, it->second); return 0;
    case WM_NCDESTROY: Lists().erase(it); break;
    default: break;
  }
  return CallWindowProc(base, list, message, wParam, lParam);
}

}  // namespace

std::vector<DirectoryEntry> DirectoryRows(const DosPath& folder,
                                          const std::vector<std::string>& subFolders) {
  std::vector<DirectoryEntry> rows;
  DosPath path{folder.drive, {}};
  rows.push_back(
      DirectoryEntry{std::string(1, static_cast<char>('a' + folder.drive)) + ":\\", 0, true, path});
  for (const std::string& name : folder.names) {
    path.names.push_back(name);
    rows.push_back(DirectoryEntry{LowerDos(name), static_cast<int>(path.names.size()), true, path});
  }
  const int depth = static_cast<int>(folder.names.size()) + 1;
  for (const std::string& name : subFolders) {
    DosPath below = folder;
    below.names.push_back(name);
    rows.push_back(DirectoryEntry{LowerDos(name), depth, false, std::move(below)});
  }
  return rows;
}

void DrawAsDirectoryTree(HWND list) {
  if (list == 0 || Lists().count(list) != 0) return;
  Lists()[list].base = SetWindowProc(list, TreeListProc);
}

void ShowDirectoryRows(HWND list, std::vector<DirectoryEntry> rows) {
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  int current = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i].name.c_str()));
    if (rows[i].open) current = static_cast<int>(i);
  }
  if (auto it = Lists().find(list); it != Lists().end()) it->second.rows = std::move(rows);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

std::optional<DosPath> DirectoryOfRow(HWND list, int index) {
  const auto it = Lists().find(list);
  if (it == Lists().end() || index < 0 || index >= static_cast<int>(it->second.rows.size()))
    return std::nullopt;
  return it->second.rows[static_cast<size_t>(index)].path;
}

}  // namespace orvanta::detail::commdlg
