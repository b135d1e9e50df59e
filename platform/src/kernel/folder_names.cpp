#include "kernel/folder_names.h"

#include <dirent.h>

#include <time.h>

#include "kernel/host_names.h"
#include "kernel/session.h"
#include "orvanta/testing.h"
#include "win16/kernel.h"

namespace orvanta::detail {

std::string FoldDosName(std::string_view dosName) {
  std::string folded(dosName);
  AnsiUpper(folded.data());
  return folded;
}

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// True when the folder's entries changed so close to `now` that another
// change could leave its time as it is. File systems that keep whole
// seconds (their times have no nanoseconds) are given two seconds.
bool RecentlyChanged(const timespec& modified, const timespec& now) {
  const int64_t margin = modified.tv_nsec == 0 ? 2'000'000'000 : 20'000'000;
  const int64_t age = (static_cast<int64_t>(now.tv_sec) - modified.tv_sec) * 1'000'000'000 +
                      (now.tv_nsec - modified.tv_nsec);
  return age < margin;
}

}  // namespace

std::shared_ptr<const FolderListing> FolderNames::List(const std::string& hostFolder) {
  struct stat st {};
  if (::stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  auto it = kept_.find(hostFolder);
  if (it != kept_.end()) {
    Kept& k = it->second;
    if (k.device == st.st_dev && k.inode == st.st_ino && SameTime(k.modified, st.st_mtim) &&
        SameTime(k.changed, st.st_ctim)) {
      k.lastUse = ++uses_;
      return k.listing;
    }
    kept_.erase(it);
  }
  // The clock the file system stamps folders with, read before the folder.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  auto listing = Read(hostFolder);
  if (!listing || RecentlyChanged(st.st_mtim, now)) return listing;
  if (kept_.size() >= kKept) {
    auto oldest = kept_.begin();
    for (auto k = kept_.begin(); k != kept_.end(); ++k)
      if (k->second.lastUse < oldest->second.lastUse) oldest = k;
    kept_.erase(oldest);
  }
  kept_.emplace(hostFolder, Kept{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, ++uses_, listing});
  return listing;
}

std::shared_ptr<const FolderListing> FolderNames::Read(const std::string& hostFolder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(hostFolder.c_str()), &::closedir);
  if (!dir) return nullptr;
  ++reads_;
  auto listing = std::make_shared<FolderListing>();
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing->entries.push_back(FolderEntry{name, DosNameOfHost(name)});
  }
  listing->byFoldedName.reserve(listing->entries.size());
  for (size_t i = 0; i < listing->entries.size(); ++i) {
    auto [it, added] = listing->byFoldedName.try_emplace(FoldDosName(listing->entries[i].dos),
                                                         FolderListing::Match{i, 1});
    if (added) continue;
    ++it->second.count;
    if (listing->entries[i].host < listing->entries[it->second.entry].host) it->second.entry = i;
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

namespace orvanta::testing {

long FolderReadCount() { return detail::CurrentSession().folderNames.Reads(); }

}  // namespace orvanta::testing
