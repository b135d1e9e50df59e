// The session's drive letters and the host folders behind them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "win16/types.h"

namespace orvanta::detail {

constexpr int kDriveCount = 26;  // A: .. Z:
constexpr int kDriveA = 0;
constexpr int kDriveB = 1;
constexpr int kDriveC = 2;
constexpr int kDriveZ = 25;

class Drives {
 public:
  // C: is <root>/drive_c, Z: the host's /, A: and the others from
  // ORVANTA_DRIVE_<L> when set; A: otherwise <root>/drive_a.
  explicit Drives(const std::string& root);

  // The host folder of a drive (0 = A:), or nothing when it does not exist.
  // A:'s default folder is created here, on first use.
  std::optional<std::string> FolderOf(int drive);
  // The same without creating anything.
  std::optional<std::string> MappedFolder(int drive) const;
  void Map(int drive, const std::string& hostFolder);
  // Drops C: and the default A:, the drives inside the session root.
  void ForgetSessionDrives();
  UINT TypeOf(int drive) const;  // DRIVE_* or 0

 private:
  std::array<std::string, kDriveCount> folders_;  // empty: not mapped
  std::string defaultDriveA_;
};

// Absolute and lexically normal, without a trailing slash (except "/").
std::string NormalHostPath(const std::string& path);
// The host folder joined with one name.
std::string JoinHost(const std::string& folder, const std::string& name);

}  // namespace orvanta::detail
