// Program Manager's frame: the group windows tiled over its client area,
// the minimised groups as icons along its bottom, its menu, and the
// program's start and message loop.
#include <algorithm>
#include <cmath>
#include <string>

#include "orvanta/scoped.h"
#include "progman/group_store.h"
#include "progman/progman.h"
#include "progman/progman_ids.h"
#include "progman/progman_state.h"

namespace orvanta::progman {

ProgmanState g_ProgmanState;

namespace {

constexpr int kIconRowHeight = 64;
constexpr int kIconCellWidth = 80;
constexpr DWORD kGroupStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                              WS_MAXIMIZEBOX | WS_CLIPSIBLINGS;

std::vector<int> MinimizedGroups() {
  std::vector<int> result;
  const auto& groups = g_ProgmanState.set.groups;
  for (size_t i = 0; i < groups.size(); ++i)
    if (IsMinimized(groups[i].showCommand)) result.push_back(static_cast<int>(i));
  return result;
}

// Where the minimised groups' icons go: a row along the bottom.
RECT IconCell(const RECT& client, int position) {
  const int x = position * kIconCellWidth;
  return RECT{x, client.bottom - kIconRowHeight, x + kIconCellWidth, client.bottom};
}

int MinimizedGroupAt(POINT point) {
  RECT client;
  GetClientRect(g_ProgmanState.frame, &client);
  const std::vector<int> minimized = MinimizedGroups();
  for (size_t i = 0; i < minimized.size(); ++i) {
    const RECT cell = IconCell(client, static_cast<int>(i));
    if (PtInRect(&cell, point)) return minimized[i];
  }
  return -1;
}

void PaintMinimizedGroups(HWND frame) {
  PaintDc paint(frame);
  RECT client;
  GetClientRect(frame, &client);
  const SelectedObject font(paint.Get(), GetStockObject(ANSI_VAR_FONT));
  SetBkMode(paint.Get(), TRANSPARENT);
  SetTextColor(paint.Get(), GetSysColor(COLOR_WINDOWTEXT));
  const std::vector<int> minimized = MinimizedGroups();
  const int iconSize = GetSystemMetrics(SM_CXICON);
  for (size_t i = 0; i < minimized.size(); ++i) {
    const ProgramGroup& group = g_ProgmanState.set.groups[static_cast<size_t>(minimized[i])];
    const RECT cell = IconCell(client, static_cast<int>(i));
    DrawIcon(paint.Get(), cell.left + (kIconCellWidth - iconSize) / 2, cell.top + 4,
             g_ProgmanState.icons[static_cast<int>(ItemIcon::Group)]);
    RECT title{cell.left + 2, cell.top + 4 + iconSize + 2, cell.right - 2, cell.bottom};
    DrawText(paint.Get(), group.name.c_str(), static_cast<int>(group.name.size()), &title,
             DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
}

void RunSelected() {
  const int group = g_ProgmanState.set.active;
  if (group >= 0 && SelectedItem(group) >= 0) RunItem(group, SelectedItem(group));
}

// The groups' captions show which one is active.
void RepaintCaptions() {
  for (HWND window : g_ProgmanState.groupWindows)
    if (IsWindowVisible(window)) SendMessage(window, WM_NCPAINT, 1, 0);
}

LRESULT CALLBACK PROGMANWNDPROC(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleDdeMessage(frame, message, wParam, lParam)) return 0;
  switch (message) {
    case WM_SIZE: LayoutGroups(); return 0;
    case WM_PAINT: PaintMinimizedGroups(frame); return 0;
    case WM_LBUTTONDBLCLK: {
      const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                        static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
      if (const int group = MinimizedGroupAt(point); group >= 0) SetGroupShow(group, kShowNormal);
      return 0;
    }
    case WM_SETFOCUS: {
      const int active = g_ProgmanState.set.active;
      if (active >= 0 && IsWindowVisible(g_ProgmanState.groupWindows[static_cast<size_t>(active)]))
        SetFocus(g_ProgmanState.groupWindows[static_cast<size_t>(active)]);
      return 0;
    }
    case WM_ACTIVATE: {
      const LRESULT result = DefWindowProc(frame, message, wParam, lParam);
      RepaintCaptions();
      return result;
    }
    case WM_COMMAND:
      if (wParam == IDM_OPEN) RunSelected();
      if (wParam == IDM_EXIT) PostMessage(frame, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      TerminateConversations(frame);
      PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProc(frame, message, wParam, lParam);
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASS frame{};
  frame.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  frame.lpfnWndProc = PROGMANWNDPROC;
  frame.hInstance = instance;
  frame.hIcon = LoadIcon(instance, "PROGMAN");
  frame.hCursor = LoadCursor(0, IDC_ARROW);
  frame.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  frame.lpszMenuName = "PROGMAN";
  frame.lpszClassName = kFrameClass;
  WNDCLASS group{};
  group.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  group.lpfnWndProc = GROUPWNDPROC;
  group.hInstance = instance;
  group.hIcon = LoadIcon(instance, "GROUP");
  group.hCursor = LoadCursor(0, IDC_ARROW);
  group.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  group.cbWndExtra = 2;  // the selected item
  group.lpszClassName = kGroupClass;
  return RegisterClass(&frame) != 0 && RegisterClass(&group) != 0;
}

void LoadIcons(HINSTANCE instance) {
  const struct {
    ItemIcon icon;
    const char* name;
  } icons[] = {{ItemIcon::Program, "PROGRAM"},
               {ItemIcon::Notepad, "NOTEPAD"},
               {ItemIcon::Document, "DOCUMENT"},
               {ItemIcon::Group, "GROUP"}};
  for (const auto& [icon, name] : icons)
    g_ProgmanState.icons[static_cast<int>(icon)] = LoadIcon(instance, name);
}

}  // namespace

int GroupOfWindow(HWND window) {
  const auto& windows = g_ProgmanState.groupWindows;
  const auto it = std::find(windows.begin(), windows.end(), window);
  return it == windows.end() || window == 0 ? -1 : static_cast<int>(it - windows.begin());
}

void SyncGroupWindows() {
  ProgmanState& state = g_ProgmanState;
  std::vector<HWND> old = state.groupWindows;
  std::vector<HWND> windows;
  for (const ProgramGroup& group : state.set.groups) {
    HWND reused = 0;
    for (HWND& window : old) {
      char title[kMaxNameBytes + 2] = "";
      if (window == 0) continue;
      GetWindowText(window, title, sizeof title);
      if (lstrcmpi(title, group.name.c_str()) == 0) {
        reused = window;
        window = 0;
        break;
      }
    }
    if (reused == 0)
      reused = CreateWindow(kGroupClass, group.name.c_str(), kGroupStyle, 0, 0, 100, 100,
                            state.frame, 0, state.instance, nullptr);
    windows.push_back(reused);
  }
  state.groupWindows = windows;
  for (HWND window : old)
    if (window != 0) DestroyWindow(window);
  LayoutGroups();
}

void LayoutGroups() {
  ProgmanState& state = g_ProgmanState;
  if (state.frame == 0) return;
  RECT client;
  GetClientRect(state.frame, &client);
  const std::vector<int> minimized = MinimizedGroups();
  if (!minimized.empty()) client.bottom = std::max(client.top, client.bottom - kIconRowHeight);
  const int shown = static_cast<int>(state.set.groups.size() - minimized.size());
  const int columns = shown > 0 ? static_cast<int>(std::ceil(std::sqrt(shown))) : 1;
  const int rows = shown > 0 ? (shown + columns - 1) / columns : 1;
  const int width = (client.right - client.left) / columns;
  const int height = (client.bottom - client.top) / rows;
  int place = 0;
  for (size_t i = 0; i < state.set.groups.size(); ++i) {
    const HWND window = state.groupWindows[i];
    if (window == 0) continue;
    if (IsMinimized(state.set.groups[i].showCommand)) {
      ShowWindow(window, SW_HIDE);
      continue;
    }
    const int column = place % columns;
    const int row = place / columns;
    ++place;
    MoveWindow(window, client.left + column * width, client.top + row * height, width, height,
               TRUE);
    ShowWindow(window, SW_SHOWNA);
  }
  InvalidateRect(state.frame, nullptr, TRUE);
}

int SelectedItem(int group) {
  const auto& groups = g_ProgmanState.set.groups;
  if (group < 0 || group >= static_cast<int>(groups.size())) return -1;
  const int count = static_cast<int>(groups[static_cast<size_t>(group)].items.size());
  if (count == 0) return -1;
  const int kept = GetWindowWord(g_ProgmanState.groupWindows[static_cast<size_t>(group)], 0);
  return std::clamp(kept, 0, count - 1);
}

void SetSelectedItem(int group, int item) {
  if (group < 0 || group >= static_cast<int>(g_ProgmanState.groupWindows.size())) return;
  SetWindowWord(g_ProgmanState.groupWindows[static_cast<size_t>(group)], 0,
                static_cast<WORD>(std::max(item, 0)));
}

void ActivateGroup(int index) {
  ProgmanState& state = g_ProgmanState;
  if (index < 0 || index >= static_cast<int>(state.set.groups.size())) return;
  const int before = state.set.active;
  state.set.active = index;
  if (before != index) {
    for (int changed : {before, index}) {
      if (changed < 0 || changed >= static_cast<int>(state.groupWindows.size())) continue;
      InvalidateRect(state.groupWindows[static_cast<size_t>(changed)], nullptr, TRUE);
    }
  }
  const HWND window = state.groupWindows[static_cast<size_t>(index)];
  if (IsWindowVisible(window)) {
    BringWindowToTop(window);
    if (GetFocus() != window && GetActiveWindow() == state.frame) SetFocus(window);
  }
  RepaintCaptions();
}

void SetGroupShow(int index, int showCommand) {
  ProgmanState& state = g_ProgmanState;
  if (index < 0 || index >= static_cast<int>(state.set.groups.size())) return;
  ProgramGroup& group = state.set.groups[static_cast<size_t>(index)];
  if (group.showCommand == showCommand) return;
  group.showCommand = showCommand;
  Changes changes;
  changes.changed.push_back(group.name);
  changes.any = true;
  KeepChanges(changes);
  if (!IsMinimized(showCommand)) ActivateGroup(index);
}

void RunItem(int group, int item) {
  const ProgramItem& entry =
      g_ProgmanState.set.groups[static_cast<size_t>(group)].items[static_cast<size_t>(item)];
  const std::string command = entry.command;
  const UINT result = WinExec(command.c_str(), SW_SHOWNORMAL);
  if (result >= 32) return;
  std::string text;
  switch (result) {
    case 2: text = "The program of \"" + command + "\" was not found."; break;
    case 3: text = "The folder of \"" + command + "\" was not found."; break;
    case 11: text = "\"" + command + "\" is not a program this system can run."; break;
    default: text = "\"" + command + "\" could not be started."; break;
  }
  MessageBox(g_ProgmanState.frame, text.c_str(), kAppTitle, MB_OK | MB_ICONEXCLAMATION);
}

bool KeepChanges(const Changes& changes) {
  ProgmanState& state = g_ProgmanState;
  bool kept = true;
  for (const ProgramGroup& gone : changes.deleted) {
    RemoveGroupFile(gone);
    if (state.mirror) RemoveGroupMirror(*state.mirror, gone);
  }
  for (const std::string& name : changes.changed) {
    const int index = state.set.Find(name);
    if (index < 0) continue;
    ProgramGroup& group = state.set.groups[static_cast<size_t>(index)];
    kept = SaveGroup(group, state.set.groups) && kept;
    if (state.mirror) MirrorGroup(*state.mirror, group);
  }
  if (!changes.deleted.empty() || !changes.changed.empty()) SaveGroupList(state.set.groups);
  if (changes.any) {
    SyncGroupWindows();
    if (state.set.active >= 0) ActivateGroup(state.set.active);
    for (HWND window : state.groupWindows) InvalidateRect(window, nullptr, TRUE);
  }
  return kept;
}

// A second start of Program Manager shows the one already running.
int ProgmanWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
  if (previous != 0) {
    if (const HWND running = FindWindow(kFrameClass, nullptr)) {
      if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
      SetActiveWindow(running);
    }
    return 0;
  }
  if (!RegisterClasses(instance)) return 1;
  g_ProgmanState = ProgmanState{};
  ProgmanState& state = g_ProgmanState;
  state.instance = instance;
  LoadIcons(instance);
  state.set.groups = LoadGroups();
  for (size_t i = 0; i < state.set.groups.size() && state.set.active < 0; ++i)
    if (!IsMinimized(state.set.groups[i].showCommand)) state.set.active = static_cast<int>(i);
  if (state.set.active < 0 && !state.set.groups.empty()) state.set.active = 0;
  state.mirror = MirrorPlacesOfSession();
  state.frame = CreateWindow(kFrameClass, kAppTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, instance, nullptr);
  if (state.frame == 0) return 2;
  SyncGroupWindows();
  ShowWindow(state.frame, show);
  UpdateWindow(state.frame);
  if (state.set.active >= 0) ActivateGroup(state.set.active);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  const int code = static_cast<int>(msg.wParam);
  g_ProgmanState = ProgmanState{};
  return code;
}

}  // namespace orvanta::progman
