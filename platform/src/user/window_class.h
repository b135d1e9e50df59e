// Registered window classes.
#pragma once

#include <string>
#include <vector>

#include "win16/user.h"

namespace orvanta::detail {

struct WindowClass {
  ATOM atom = 0;  // a local atom of the name, also the class's number
  std::string name;
  std::string menuName;
  bool menuNameIsId = false;
  WORD menuId = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::vector<BYTE> extra;
  int windowCount = 0;  // live windows of the class: it cannot go while any are
};

// The class a window of `instance` gets for `name`: the instance's own
// class first, then a global or system one. nullptr when there is none.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);

// The classes the layer itself keeps (the desktop's ...), registered on
// first use.
void RegisterSystemClasses();

void UnregisterAllClasses();

}  // namespace orvanta::detail
