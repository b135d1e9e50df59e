// The one Windows session of the process: its root folder, drives, current
// directories, open files and the last DOS error. Windows keeps this state
// for the whole system; the layer keeps it once, here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kernel/drives.h"
#include "kernel/folder_names.h"
#include "kernel/open_file.h"
#include "win16/types.h"

namespace orvanta::detail {

// A folder or file of a drive by the names from the drive's root down.
using DosNames = std::vector<std::string>;

struct Session {
  explicit Session(std::string rootFolder);

  std::string root;
  Drives drives;
  int currentDrive = kDriveC;             // 0 = A:
  std::array<DosNames, kDriveCount> cwd;  // per drive
  OpenFiles files;
  FolderNames folderNames;
  UINT lastDosError = 0;
};

// The session, created from the environment on first use.
Session& CurrentSession();
// Forgets the session and starts one on another root (empty: the one the
// environment names).
void RestartSession(const std::string& rootFolder);

// The root the environment names: ORVANTA_ROOT, $XDG_DATA_HOME/orvanta or
// ~/.local/share/orvanta.
std::string DefaultSessionRoot();

// Records the DOS error of a failed call; returns `result` for brevity.
template <class T>
T FailWith(UINT dosError, T result) {
  CurrentSession().lastDosError = dosError;
  return result;
}

// The DOS error for a host errno on `hostPath` (file vs. path not found
// depends on whether the folder holding it exists).
UINT DosErrorOf(int hostErrno, const std::string& hostPath);

}  // namespace orvanta::detail
