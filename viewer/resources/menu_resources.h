// The viewer's menu TDEMOMENU and its accelerator table TDEMO.
#pragma once

#include "win16/win16.h"

struct MenuList {
  const MenuResource* menus;
  int menuCount;
  const AcceleratorResource* accelerators;
  int acceleratorCount;
};
const MenuList& ViewerMenus();
