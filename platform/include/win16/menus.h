// Menus and accelerators.
#pragma once

#include "win16/types.h"
#include "win16/windowing.h"

// Menu item flags.
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_CHANGE = 0x0080;
constexpr UINT MF_APPEND = 0x0100;
constexpr UINT MF_DELETE = 0x0200;
constexpr UINT MF_REMOVE = 0x1000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_HELP = 0x4000;

// One item of a menu resource: a command (id), a separator (MF_SEPARATOR)
// or a popup (MF_POPUP with its own items). Texts may hold "&" before the
// access key and "\t" before the accelerator's text.
struct MenuItemTemplate {
  LPCSTR text = nullptr;
  UINT id = 0;
  UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED
  const MenuItemTemplate* items = nullptr;  // a popup's items
  int count = 0;
};

// A menu bar, found by LoadMenu under its name (any case) or its id.
struct MenuResource {
  LPCSTR name = nullptr;  // nullptr: found by id only
  const MenuItemTemplate* items = nullptr;
  int count = 0;
  WORD id = 0;
};

WIN16_API HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
WIN16_API HMENU CreateMenu();
WIN16_API HMENU CreatePopupMenu();
WIN16_API BOOL DestroyMenu(HMENU menu);
WIN16_API BOOL IsMenu(HMENU menu);
// newItem is an id, or a popup's HMENU with MF_POPUP.
WIN16_API BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text);
WIN16_API BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
WIN16_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
WIN16_API BOOL SetMenu(HWND window, HMENU menu);
WIN16_API HMENU GetMenu(HWND window);
WIN16_API void DrawMenuBar(HWND window);
WIN16_API HMENU GetSubMenu(HMENU menu, int position);
WIN16_API int GetMenuItemCount(HMENU menu);              // -1 for a bad menu
WIN16_API UINT GetMenuItemID(HMENU menu, int position);  // -1 for a popup or none
WIN16_API int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1
// when there is no such item.
WIN16_API BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
WIN16_API DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// A popup's state has its item count in the high byte; -1 for none.
WIN16_API UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The window's own copy of the system menu; revert drops it and gives 0.
WIN16_API HMENU GetSystemMenu(HWND window, BOOL revert);

// Accelerators.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// A key (a character, or a virtual key with FVIRTKEY) and its command.
struct AcceleratorEntry {
  BYTE flags = 0;
  WORD key = 0;
  WORD command = 0;
};

struct AcceleratorResource {
  LPCSTR name = nullptr;  // nullptr: found by id only
  const AcceleratorEntry* entries = nullptr;
  int count = 0;
  WORD id = 0;
};

WIN16_API HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Sends WM_COMMAND (HIWORD(lParam) = 1) for a key of the table; true when
// the message was an accelerator and is not to be dispatched.
WIN16_API int TranslateAccelerator(HWND window, HACCEL table, LPMSG msg);
