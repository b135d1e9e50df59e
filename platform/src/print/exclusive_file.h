// A new private file beside another: where a document is written whole
// before it takes its name.
#pragma once

#include <string>

#include "kernel/open_file.h"

namespace orvanta::detail {

struct ExclusiveFile {
  HostFile file;
  std::string path;
  int error = 0;  // errno when no file could be made
};

// Creates a file of a fresh name in `folder` (a host path), readable and
// writable by the user alone, never through a link and never an existing
// one.
ExclusiveFile CreatePrivateFileIn(const std::string& folder, const std::string& stem);

}  // namespace orvanta::detail
