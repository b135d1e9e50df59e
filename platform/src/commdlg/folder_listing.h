// What the dialog lists of a folder, and the session's drives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/paths.h"

namespace orvanta::detail::commdlg {

struct FolderListing {
  std::vector<std::string> folders;  // sub-folders, lower case, sorted
  std::vector<std::string> files;    // every file, lower case, sorted
};

// Nothing when the folder cannot be read. Hidden host entries (".name")
// are left out, as DOS leaves out hidden files.
std::optional<FolderListing> ListFolder(const DosPath& folder);

// True when the path names an existing folder.
bool IsExistingFolder(const DosPath& path);

// The drives of the session (0 = A:), in order.
std::vector<int> SessionDrives();

// "c:\faxes\in", as the dialog shows a folder.
std::string ShownPath(const DosPath& path);

}  // namespace orvanta::detail::commdlg
