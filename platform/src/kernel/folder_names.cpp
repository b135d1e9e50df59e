#include "kernel/folder_names.h"

#include <dirent.h>

#include <algorithm>

#include "kernel/host_names.h"
#include "win16/kernel.h"

namespace orvanta::detail {

std::string FoldDosName(std::string_view dosName) {
  std::string folded(dosName);
  AnsiUpper(folded.data());
  return folded;
}

std::shared_ptr<const FolderListing> FolderNames::List(const std::string& hostFolder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(hostFolder.c_str()), &::closedir);
  if (!dir) return nullptr;
  ++reads_;
  auto listing = std::make_shared<FolderListing>();
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing->entries.push_back(FolderEntry{name, DosNameOfHost(name)});
  }
  std::sort(listing->entries.begin(), listing->entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.host < b.host; });
  listing->byFoldedName.reserve(listing->entries.size());
  for (size_t i = 0; i < listing->entries.size(); ++i) {
    auto [it, added] = listing->byFoldedName.try_emplace(FoldDosName(listing->entries[i].dos),
                                                         FolderListing::Match{i, 1});
    if (!added) ++it->second.count;
  }
  return listing;
}

std::optional<std::string> FolderNames::Find(const std::string& hostFolder,
                                             const std::string& dosName) {
  auto listing = List(hostFolder);
  if (!listing) return std::nullopt;
  auto it = listing->byFoldedName.find(FoldDosName(dosName));
  if (it == listing->byFoldedName.end()) return std::nullopt;
  if (HasAliasMark(dosName) && it->second.count > 1) return std::nullopt;
  return listing->entries[it->second.entry].host;
}

}  // namespace orvanta::detail
