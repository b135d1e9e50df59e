// Libraries a program ships beside itself, found the way the loader finds
// the program's own libraries.
#pragma once

#include <string>

#include "orvanta/api.h"

namespace orvanta {

// dlopen of `name` (a bare file name such as "libteldir.so") in the folders
// the program's own library search path names: LD_LIBRARY_PATH, its run
// path (relative to $ORIGIN once installed), the system's folders. A name
// with a '/' is opened as it stands. The handle, or null with dlerror() set.
// Unlike a plain dlopen, the search does not depend on which object made
// the call (a sanitizer's interposed dlopen is not the program).
ORVANTA_API void* OpenProgramLibrary(const std::string& name, int flags);

}  // namespace orvanta
