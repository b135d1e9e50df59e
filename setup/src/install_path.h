// The installation directory typed in INSTALL1: what is refused before
// anything is made, and the making of it with WORK and DVP.
#pragma once

#include <string>

enum class PathVerdict { Accepted, Invalid, NoSuchDrive, RemovableDrive };

// The longest directory the installer takes; its paths, DDE commands and
// profile values are built from it.
constexpr size_t kMostDirectoryCharacters = 254;

// The text as the installer uses it: in capitals (a drive typed "c:" is C:).
std::string NormalInstallDirectory(const std::string& typed);

// Checks a normal directory without touching anything: a drive and ":\",
// at most 254 characters, none of the characters that would change what a
// Program Manager command or a profile value says, and a drive that exists
// and is not removable.
PathVerdict CheckInstallDirectory(const std::string& directory);

// Makes the directory, then WORK and DVP in it; one that exists already is
// taken. Invalid when one cannot be made (its parent is missing).
PathVerdict MakeInstallDirectories(const std::string& directory);

// The message INSTALL1 shows for a verdict (nullptr for Accepted).
const char* PathMessage(PathVerdict verdict);
