// The DOS file handles over host files, for the kernel's own callers.
#pragma once

#include "kernel/host_files.h"
#include "kernel/paths.h"
#include "win16/types.h"

namespace orvanta::detail {

// Opens a resolved host file and gives it a DOS handle; HFILE_ERROR with
// the DOS error recorded (DOSERR_FILE_EXISTS for an exclusive create of a
// name that is taken, DOSERR_ACCESS_DENIED for what is not a regular file
// and for a create through a link).
HFILE OpenResolved(const ResolvedPath& path, HostAccess access, HostCreation creation);

}  // namespace orvanta::detail
