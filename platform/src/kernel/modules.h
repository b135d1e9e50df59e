// Modules: programs and libraries known to the session by name, with the
// resources they brought.
#pragma once

#include "win16/resources.h"

namespace win16::detail {

// The resources of a registered module, or nullptr.
const ModuleResources* ResourcesOf(HINSTANCE instance);

}  // namespace win16::detail
