// Modules: programs and libraries known to the session by name, with the
// resources they brought.
#pragma once

#include <cstdint>

#include "win16/dialogs.h"
#include "win16/menus.h"
#include "win16/resources.h"

namespace orvanta::detail {

// The module an instance handle is of (the handle itself for a module).
HMODULE ModuleOfInstance(HINSTANCE instance);

// An instance of a module for a task that runs it: the module itself when
// it is not loaded, otherwise a new instance of it, with `previous` set to
// its instance started last.
HINSTANCE AddModuleInstance(LPCSTR moduleName, const ModuleResources* resources,
                            HINSTANCE* previous);
bool IsLastModuleInstance(HINSTANCE instance);
// The instance has ended; the module goes with its last instance.
void RemoveModuleInstance(HINSTANCE instance);

// The resources of a registered module, or nullptr.
const ModuleResources* ResourcesOf(HINSTANCE instance);

// Resource names compare without regard to case.
bool SameNameAnyCase(LPCSTR a, LPCSTR b);
// The id a "#123" name stands for; 0 when the name is not one.
WORD IdOfNumberName(LPCSTR name);

// The entry of a resource table (each entry has `id` and `name`) that a
// name or a MAKEINTRESOURCE id asks for; nullptr when none.
template <class Entry>
const Entry* FindNamedEntry(const Entry* entries, int count, LPCSTR name) {
  if (entries == nullptr || name == nullptr) return nullptr;
  const bool byId = reinterpret_cast<uintptr_t>(name) <= 0xFFFF;
  const WORD id =
      byId ? static_cast<WORD>(reinterpret_cast<uintptr_t>(name)) : IdOfNumberName(name);
  for (int i = 0; i < count; ++i) {
    const Entry& entry = entries[i];
    if (id != 0 ? entry.id == id : entry.name != nullptr && SameNameAnyCase(entry.name, name))
      return &entry;
  }
  return nullptr;
}

// The bitmap resource a module keeps under a name (compared without regard
// to case; "#123" is id 123) or a MAKEINTRESOURCE id; nullptr when none.
const BitmapResource* FindBitmapResource(HINSTANCE instance, LPCSTR name);

// The same for menus and accelerator tables.
const MenuResource* FindMenuResource(HINSTANCE instance, LPCSTR name);
const AcceleratorResource* FindAcceleratorResource(HINSTANCE instance, LPCSTR name);
const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name);

}  // namespace orvanta::detail
