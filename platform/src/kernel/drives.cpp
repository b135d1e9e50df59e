#include "kernel/drives.h"

#include <sys/statvfs.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kernel/host_files.h"
#include "kernel/session.h"
#include "orvanta/host.h"
#include "win16/kernel.h"

namespace fs = std::filesystem;

namespace orvanta::detail {

std::string NormalHostPath(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::path(path);
  if (p.is_relative()) p = fs::current_path(ec) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

std::string JoinHost(const std::string& folder, const std::string& name) {
  if (folder == "/") return "/" + name;
  return folder + "/" + name;
}

Drives::Drives(const std::string& root) {
  folders_[kDriveC] = NormalHostPath(root + "/drive_c");
  folders_[kDriveZ].assign(1, '/');
  defaultDriveA_ = NormalHostPath(root + "/drive_a");
  for (int d = 0; d < kDriveZ; ++d) {
    if (d == kDriveC) continue;
    char name[] = "ORVANTA_DRIVE_?";
    name[sizeof name - 2] = static_cast<char>('A' + d);
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
      folders_[d] = NormalHostPath(value);
  }
}

std::optional<std::string> Drives::MappedFolder(int drive) const {
  if (drive < 0 || drive >= kDriveCount) return std::nullopt;
  if (!folders_[drive].empty()) return folders_[drive];
  if (drive == kDriveA && !defaultDriveA_.empty()) return defaultDriveA_;
  return std::nullopt;
}

std::optional<std::string> Drives::FolderOf(int drive) {
  auto folder = MappedFolder(drive);
  if (folder && drive == kDriveA && folders_[kDriveA].empty()) MakePrivateFolders(*folder);
  return folder;
}

void Drives::ForgetSessionDrives() {
  folders_[kDriveC].clear();
  defaultDriveA_.clear();
}

void Drives::Map(int drive, const std::string& hostFolder) {
  if (drive < 0 || drive >= kDriveZ || drive == kDriveC) return;
  folders_[drive] = hostFolder.empty() ? std::string() : NormalHostPath(hostFolder);
}

UINT Drives::TypeOf(int drive) const {
  if (drive == kDriveA) return DRIVE_REMOVABLE;
  if (!MappedFolder(drive)) return 0;
  if (drive == kDriveB) return DRIVE_REMOVABLE;
  if (drive == kDriveZ) return DRIVE_REMOTE;
  return DRIVE_FIXED;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

UINT GetDriveType(int driveNumber) { return CurrentSession().drives.TypeOf(driveNumber); }

unsigned _dos_getdiskfree(unsigned drive, diskfree_t* info) {
  Session& session = CurrentSession();
  int index = drive == 0 ? session.currentDrive : static_cast<int>(drive) - 1;
  auto folder = session.drives.FolderOf(index);
  struct statvfs fsInfo {};
  if (info == nullptr || !folder || ::statvfs(folder->c_str(), &fsInfo) != 0) {
    session.lastDosError = DOSERR_INVALID_DRIVE;
    return DOSERR_INVALID_DRIVE;
  }
  constexpr unsigned kSector = 512;
  unsigned long blockBytes = fsInfo.f_frsize ? fsInfo.f_frsize : fsInfo.f_bsize;
  unsigned long sectorsPerCluster = blockBytes / kSector ? blockBytes / kSector : 1;
  auto clamp = [](unsigned long long v) {
    return static_cast<unsigned>(v > UINT_MAX ? UINT_MAX : v);
  };
  info->bytes_per_sector = kSector;
  info->sectors_per_cluster = clamp(sectorsPerCluster);
  info->total_clusters = clamp(fsInfo.f_blocks);
  info->avail_clusters = clamp(fsInfo.f_bavail);
  return 0;
}
