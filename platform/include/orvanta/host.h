// The session as the host sees it: where its drives live, and how a DOS
// path becomes a host path. For tools and tests; the programs use DOS paths.
#pragma once

#include <optional>
#include <string>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta {

// The session root holds drive_c/. It is ORVANTA_ROOT when set, otherwise
// $XDG_DATA_HOME/orvanta (or ~/.local/share/orvanta). Created on first use
// with C:\WINDOWS\WIN.INI.
ORVANTA_API std::string SessionRoot();

// Starts the session over on another root: drives, current directory,
// open files and the profile cache are forgotten. Memory and GDI objects
// stay. For tests.
ORVANTA_API void SetSessionRoot(const std::string& hostDirectory);

// Maps a drive letter ('A'..'Y') to a host folder; an empty folder removes
// the mapping. C: is the session's drive_c, Z: is the host's /.
ORVANTA_API void MapDrive(char letter, const std::string& hostDirectory);

// The host path (UTF-8) of a DOS path (Windows-1252: drive letter,
// relative to the current directory, or a POSIX path), resolving each
// component without regard to case where the exact name does not exist,
// and aliases to the file they name. Nothing when the drive is not mapped
// or the path is not well formed.
ORVANTA_API std::optional<std::string> HostPathOf(const char* dosPath);

// The DOS name (Windows-1252) of a host path (UTF-8), on the drive that
// holds it, Z: otherwise; a name Windows-1252 cannot spell is given as its
// alias.
ORVANTA_API std::string DosPathOf(const std::string& hostPath);

}  // namespace orvanta
