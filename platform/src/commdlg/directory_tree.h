// The "Directories:" list of the file dialogs: the folders of the path from
// the drive's root down, each indented one step more than the one above it,
// with an open folder picture, then the sub-folders of the last one with a
// closed folder picture. The list box keeps the names; the dialog draws the
// rows itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/paths.h"
#include "win16/user.h"

namespace orvanta::detail::commdlg {

struct DirectoryEntry {
  std::string name;   // as the row shows it: "c:\", "faxes", "inbox"
  int depth = 0;      // indentation steps
  bool open = false;  // on the path (an open folder) or below it (closed)
  DosPath path;
};

// The rows for `folder` and its sub-folders (lower case, sorted).
std::vector<DirectoryEntry> DirectoryRows(const DosPath& folder,
                                          const std::vector<std::string>& subFolders);

// Makes the list box draw its rows as the tree; the rows go with the list.
void DrawAsDirectoryTree(HWND list);

// Fills the list with the rows and selects the folder itself.
void ShowDirectoryRows(HWND list, std::vector<DirectoryEntry> rows);

// The folder a row leads to; nothing for no such row.
std::optional<DosPath> DirectoryOfRow(HWND list, int index);

}  // namespace orvanta::detail::commdlg
