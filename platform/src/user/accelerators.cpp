// Accelerators: keys of a table turned into the commands they stand for.
#include "user/accelerators.h"

#include <memory>

#include "guarded.h"
#include "handle_space.h"
#include "kernel/modules.h"
#include "user/menus.h"
#include "user/send_message.h"

namespace orvanta::detail {
namespace {

HandleTable<AcceleratorTable>& Tables() {
  static HandleTable<AcceleratorTable> table(HandleKind::Accelerators);
  return table;
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

bool Matches(const AcceleratorEntry& entry, const MSG& msg) {
  const bool virtualKey = (entry.flags & FVIRTKEY) != 0;
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  const bool alt = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR ||
                   (msg.lParam & (1L << 29)) != 0 || Down(VK_MENU);
  if (virtualKey) {
    if (!keyDown || entry.key != msg.wParam) return false;
    return ((entry.flags & FSHIFT) != 0) == Down(VK_SHIFT) &&
           ((entry.flags & FCONTROL) != 0) == Down(VK_CONTROL) &&
           ((entry.flags & FALT) != 0) == alt;
  }
  // A character entry matches the typed character; Alt must agree.
  if (!character || entry.key != (msg.wParam & 0xFF)) return false;
  return ((entry.flags & FALT) != 0) == alt;
}

}  // namespace

const AcceleratorTable* FindAcceleratorTable(HACCEL table) { return Tables().Find(table); }

}  // namespace orvanta::detail

using namespace orvanta::detail;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  const AcceleratorResource* resource = FindAcceleratorResource(instance, name);
  if (resource == nullptr || resource->count < 0 ||
      (resource->count > 0 && resource->entries == nullptr))
    return 0;
  return Guarded(Component::User, "LoadAccelerators", 0, HACCEL{0}, [&] {
    auto table = std::make_unique<AcceleratorTable>();
    table->entries.assign(resource->entries, resource->entries + resource->count);
    return Tables().Add(std::move(table));
  });
}

int TranslateAccelerator(HWND window, HACCEL handle, LPMSG msg) {
  const AcceleratorTable* table = FindAcceleratorTable(handle);
  if (table == nullptr || msg == nullptr || !IsWindow(window)) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
      msg->message != WM_SYSCHAR)
    return 0;
  for (const AcceleratorEntry& entry : table->entries) {
    if (!Matches(entry, *msg)) continue;
    const WORD command = entry.command;
    // The menu is told it is about to be used, and a command it greys is
    // not sent; a minimised window's menu is not consulted.
    const HMENU menu = GetMenu(window);
    const HMENU system = GetSystemMenu(window, FALSE);
    bool onSystem = false;
    MenuItem* item = nullptr;
    if (!IsIconic(window) && FindCommand(menu, command) != nullptr) {
      SendMessage(window, WM_INITMENU, menu, 0);
      item = FindCommand(menu, command);
    } else if (FindCommand(system, command) != nullptr) {
      onSystem = true;
      PrepareSystemMenu(window);
      SendMessage(window, WM_INITMENU, system, 0);
      item = FindCommand(system, command);
    }
    if (!IsWindow(window)) return 1;
    if (item != nullptr && (item->flags & (MF_GRAYED | MF_DISABLED)) != 0) return 1;
    if (!IsWindowEnabled(window) && item != nullptr) return 1;
    SendMessage(window, onSystem ? WM_SYSCOMMAND : WM_COMMAND, command, MAKELONG(0, 1));
    return 1;
  }
  return 0;
}
