// OpenFile as the library calls it (the OFSTRUCT it fills is never read),
// and the small file questions the library asks.
#pragma once

#include "orvanta/files.h"
#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace teldir {

// `path` opened with an OpenFile mode: OF_READ or OF_READWRITE. Files are
// made with ExistsOrIsMadeEmpty or orvanta::CreateNewFile, never with
// OF_CREATE, which empties a file and follows a link.
inline orvanta::DosFile OpenDosFile(LPCSTR path, UINT mode) {
  OFSTRUCT info{};
  return orvanta::DosFile(OpenFile(path, &info, mode));
}

// Whether a file of that path exists (OpenFile with the exist mode).
inline bool FileExists(LPCSTR path) {
  OFSTRUCT info{};
  return OpenFile(path, &info, OF_EXIST) != HFILE_ERROR;
}

// A file of that path exists, or a new empty one was made there. Nothing
// is ever emptied, and nothing is made through a link (a dangling one is
// a failure).
inline bool ExistsOrIsMadeEmpty(LPCSTR path) {
  return FileExists(path) || orvanta::DosFile(orvanta::CreateNewFile(path)).IsOpen();
}

// Deletes the file (OpenFile with the delete mode); a missing file is no
// failure worth telling.
inline void RemoveFile(LPCSTR path) {
  OFSTRUCT info{};
  OpenFile(path, &info, OF_DELETE);
}

}  // namespace teldir
