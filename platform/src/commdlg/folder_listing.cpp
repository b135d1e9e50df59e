#include "commdlg/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "commdlg/file_patterns.h"
#include "kernel/drives.h"
#include "kernel/host_names.h"
#include "kernel/session.h"

namespace orvanta::detail::commdlg {

std::optional<FolderListing> ListFolder(const DosPath& folder) {
  auto resolved = ResolvePath(folder);
  if (!resolved || !resolved->exists) return std::nullopt;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(resolved->host.c_str()), &::closedir);
  if (!dir) return std::nullopt;
  FolderListing listing;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    if (::stat(JoinHost(resolved->host, name).c_str(), &st) != 0) continue;  // a dangling link
    if (S_ISDIR(st.st_mode))
      listing.folders.push_back(LowerDos(DosNameOfHost(name)));
    else if (S_ISREG(st.st_mode))
      listing.files.push_back(LowerDos(DosNameOfHost(name)));
  }
  std::sort(listing.folders.begin(), listing.folders.end());
  std::sort(listing.files.begin(), listing.files.end());
  return listing;
}

bool IsExistingFolder(const DosPath& path) {
  auto resolved = ResolvePath(path);
  struct stat st {};
  return resolved && resolved->exists && ::stat(resolved->host.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

std::vector<int> SessionDrives() {
  std::vector<int> drives;
  const Drives& all = CurrentSession().drives;
  for (int d = 0; d < kDriveCount; ++d)
    if (all.TypeOf(d) != 0) drives.push_back(d);
  return drives;
}

std::string ShownPath(const DosPath& path) { return LowerDos(path.Text()); }

}  // namespace orvanta::detail::commdlg
