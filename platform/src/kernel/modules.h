// Modules: programs and libraries known to the session by name, with the
// resources they brought.
#pragma once

#include "win16/dialogs.h"
#include "win16/menus.h"
#include "win16/resources.h"

namespace win16::detail {

// The resources of a registered module, or nullptr.
const ModuleResources* ResourcesOf(HINSTANCE instance);

// The bitmap resource a module keeps under a name (compared without regard
// to case; "#123" is id 123) or a MAKEINTRESOURCE id; nullptr when none.
const BitmapResource* FindBitmapResource(HINSTANCE instance, LPCSTR name);

// The same for menus and accelerator tables.
const MenuResource* FindMenuResource(HINSTANCE instance, LPCSTR name);
const AcceleratorResource* FindAcceleratorResource(HINSTANCE instance, LPCSTR name);
const DialogResource* FindDialogResource(HINSTANCE instance, LPCSTR name);

}  // namespace win16::detail
