// The entries of host folders by their DOS names, for finding a name
// without regard to case and for listing a folder as a program sees it.
#pragma once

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
  std::vector<FolderEntry> entries;  // in the order of the host names, "." and ".." left out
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
  long reads_ = 0;
};

}  // namespace orvanta::detail
