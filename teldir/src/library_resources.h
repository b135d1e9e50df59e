// The library's resources (its dialog templates), registered under its
// module when the library is loaded.
#pragma once

#include "win16/win16.h"

namespace teldir {

const ModuleResources& LibraryResources();

}  // namespace teldir
