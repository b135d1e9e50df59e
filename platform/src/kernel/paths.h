// DOS path names: how a program's path text names a drive and the folders
// below its root, and which host file that is.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanta::detail {

class Drives;

struct DosPath {
  int drive = 2;                   // 0 = A:
  std::vector<std::string> names;  // from the drive's root down

  // "C:\WINDOWS\WIN.INI"; "C:\" for the root.
  std::string Text() const;
};

// The longest path text a program may pass (the DOS limit), and the longest
// host path accepted where a POSIX path is given.
constexpr size_t kMaxDosPath = 259;
constexpr size_t kMaxHostPath = 4095;

// Parses a path text against the session's current drive and directories:
// "C:\X\Y", "c:x" (relative to that drive's directory), "\X" (root of the
// current drive), relative names, "." and "..", '/' as a separator, and
// POSIX absolute paths as Z: paths. ".." stops at the root. Nothing for an
// overlong or malformed text.
std::optional<DosPath> ParseDosPath(const char* text);

struct ResolvedPath {
  DosPath dos;       // with the names found on disk where they exist
  std::string host;  // the host path
  bool exists = false;
};

// Parses and finds the host file, matching each name without regard to
// case where the exact name does not exist (as given, in capitals, in
// small letters, then the smallest name of the folder that matches), and
// an alias to the entry it names; a name that does not exist is kept as given, to be made under its
// UTF-8 spelling. Nothing when malformed or the drive does not exist.
std::optional<ResolvedPath> ResolvePath(const char* text);
std::optional<ResolvedPath> ResolvePath(const DosPath& path);

// The DOS name of a host path: on the mapped drive whose folder holds it,
// Z: otherwise, each name converted (host_names.h).
DosPath DosPathOfHost(const std::string& hostPath);
DosPath DosPathOfHost(const std::string& hostPath, const Drives& drives);

// True for a name without drive or folder ("WIN.INI").
bool IsBareFileName(const char* text);

// Upper-cases letters as AnsiUpper does, as DOS shows full path names.
std::string UpperDos(std::string text);
bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace orvanta::detail
