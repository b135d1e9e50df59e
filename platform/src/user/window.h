// The window object behind an HWND.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/regions.h"
#include "win16/user.h"

namespace orvanta::detail {

struct WindowClass;

struct Window {
  HWND handle = 0;
  WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE instance = 0;
  HTASK task = 0;   // whose queue gets its messages; 0 for the desktop
  HWND parent = 0;  // the desktop for a top-level window
  HWND owner = 0;
  // Children in z-order, the top one first.
  std::vector<HWND> children;
  WORD id = 0;     // a child's id (hMenu of CreateWindow)
  HMENU menu = 0;  // a top-level window's menu
  std::string text;
  std::vector<BYTE> extra;

  // Rectangles in the parent's client coordinates.
  RECT windowRect{};
  RECT clientRect{};
  RECT normalRect{};  // the place to restore to from minimised or maximised
  bool minimized = false;
  bool maximized = false;
  bool restoreToMaximized = false;  // minimised from maximised

  // What needs painting, in client coordinates, and whether the background
  // is to be erased first.
  Region update;
  bool erase = false;
  bool ncPaint = false;

  // Life: calls running on the window keep its object until they return.
  int activeCalls = 0;
  bool destroying = false;  // WM_DESTROY is on its way
  bool destroyed = false;   // WM_NCDESTROY has been sent: IsWindow is false
};

}  // namespace orvanta::detail
