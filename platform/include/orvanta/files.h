// Making and replacing files safely, for what the Windows calls cannot say:
// a file that must be new (a destination list in a folder others may
// write), and a Save As that replaces its target only once the copy is
// whole. Paths are DOS paths, as for _lopen; handles are DOS file handles
// (_lwrite, _lclose); failures leave a DOS error for GetLastDosError.
#pragma once

#include <cstddef>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta {

// Creates a new file and opens it for reading and writing. Nothing of that
// name may exist (in any case of it), a symbolic link included, dangling or
// not: then HFILE_ERROR with DOSERR_FILE_EXISTS, and the caller takes
// another name. The file is its user's only (mode 0600).
ORVANTA_API HFILE CreateNewFile(const char* dosPath);

// Creates a new file with a name of its own ("~ORVxxxx.TMP") in the folder
// of `dosPath`, as CreateNewFile does, and writes its DOS path into
// `madeDosPath` (at most `size` bytes with the NUL). For a copy that
// ReplaceFile then puts in place of `dosPath`.
ORVANTA_API HFILE CreateFileBeside(const char* dosPath, char* madeDosPath, size_t size);

// Puts the complete file `fromDosPath` in place of `targetDosPath` in one
// step: a reader sees the old target or the new one, never part of either.
// Both must be in the same folder (else DOSERR_NOT_SAME_DEVICE); an
// existing target keeps its permission bits; a link at the target is
// replaced, never followed. FALSE on failure, the target left as it was.
ORVANTA_API BOOL ReplaceFile(const char* fromDosPath, const char* targetDosPath);

}  // namespace orvanta
