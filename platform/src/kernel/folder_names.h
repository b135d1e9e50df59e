// The entries of host folders by their DOS names, for finding a name
// without regard to case and for listing a folder as a program sees it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvanta::detail {

struct FolderEntry {
  std::string host;  // the name on disk
  std::string dos;   // its DOS name (host_names.h)
};

struct FolderListing {
  std::vector<FolderEntry> entries;  // in the folder's order, "." and ".." left out
  // For each DOS name folded to capitals: the first entry (the smallest
  // host name) and how many entries fold to it.
  struct Match {
    size_t entry;
    int count;
  };
  std::unordered_map<std::string, Match> byFoldedName;
};

// DOS names compare as DOS compared them: letters without regard to case,
// accented ones too (as AnsiUpper folds them).
std::string FoldDosName(std::string_view dosName);

// Listings are kept for the folders last used, each with the folder's
// identity and change times, and read again when any of them moved, so a
// file made or removed since is seen. A folder changed so recently that it
// could change again within the same tick of the file system's clock is
// not kept: its times would not show the second change.
class FolderNames {
 public:
  // The listing of a host folder; nothing when it cannot be read.
  std::shared_ptr<const FolderListing> List(const std::string& hostFolder);

  // The host name in `hostFolder` of a DOS name, matched without regard to
  // case: the smallest such when several are, so the choice does not depend
  // on the directory's order; an alias only when it is its folder's alone.
  std::optional<std::string> Find(const std::string& hostFolder, const std::string& dosName);

  // How many times a folder was read from disk (for tests).
  long Reads() const { return reads_; }

 private:
  struct Kept {
    dev_t device;
    ino_t inode;
    timespec modified;
    timespec changed;
    uint64_t lastUse;
    std::shared_ptr<const FolderListing> listing;
  };
  static constexpr size_t kKept = 16;

  std::shared_ptr<const FolderListing> Read(const std::string& hostFolder);

  std::unordered_map<std::string, Kept> kept_;
  uint64_t uses_ = 0;
  long reads_ = 0;
};

}  // namespace orvanta::detail
