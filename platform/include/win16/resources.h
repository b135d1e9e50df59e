// A program's resources, kept as data beside its code and handed to the
// layer under its module's instance handle.
#pragma once

#include "win16/types.h"

struct StringResource {
  UINT id;
  LPCSTR text;  // Windows-1252 bytes
};

struct ModuleResources {
  const StringResource* strings = nullptr;
  int stringCount = 0;
};

// Registers a module (a program or a library) with its resources and gives
// it an instance handle. The table must outlive the module.
WIN16_API HINSTANCE RegisterModule(LPCSTR moduleName, const ModuleResources* resources);
WIN16_API void UnregisterModule(HINSTANCE instance);
