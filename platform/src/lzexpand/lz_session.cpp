#include "lzexpand/lz_session.h"

#include <sys/stat.h>

#include <utility>

#include "kernel/paths.h"
#include "kernel/session.h"

namespace orvanta::detail {

std::optional<HFILE> LzSession::Add(LzFile file) {
  for (int slot = 0; slot < kMaxLzFiles; ++slot) {
    if (files_[slot]) continue;
    files_[slot].emplace(std::move(file));
    return kLzHandleBias + slot;
  }
  return std::nullopt;
}

LzFile* LzSession::Find(HFILE handle) {
  if (!IsLzHandle(handle)) return nullptr;
  auto& slot = files_[handle - kLzHandleBias];
  return slot ? &*slot : nullptr;
}

std::optional<HFILE> LzSession::HandleReading(HFILE dosFile) const {
  for (int slot = 0; slot < kMaxLzFiles; ++slot)
    if (files_[slot] && files_[slot]->file == dosFile) return kLzHandleBias + slot;
  return std::nullopt;
}

void LzSession::Remove(HFILE handle) {
  if (IsLzHandle(handle)) files_[handle - kLzHandleBias].reset();
}

std::optional<FileIdentity> IdentityOfHandle(HFILE dosFile) {
  const OpenDosFile* open = CurrentSession().files.Find(dosFile);
  if (open == nullptr) return std::nullopt;
  return FileIdentity{open->device, open->inode};
}

void LzSession::NoteCreated(HFILE dosFile, std::string dosPath) {
  const std::optional<FileIdentity> identity = IdentityOfHandle(dosFile);
  if (!identity) return;
  created_[dosFile] = CreatedTarget{std::move(dosPath), *identity};
}

const std::string* LzSession::CreatedPath(HFILE dosFile) {
  auto found = created_.find(dosFile);
  if (found == created_.end()) return nullptr;
  // The handle opens another file now, or the name was given to another.
  const CreatedTarget& target = found->second;
  const auto named = ResolvePath(target.dosPath.c_str());
  struct stat info {};
  const bool sameName = named && ::lstat(named->host.c_str(), &info) == 0 &&
                        FileIdentity{info.st_dev, info.st_ino} == target.identity;
  if (!sameName || IdentityOfHandle(dosFile) != target.identity) {
    created_.erase(found);
    return nullptr;
  }
  return &target.dosPath;
}

LzSession& CurrentLzSession() {
  // The session's one LZEXPAND, as the library kept one table for Windows.
  static LzSession session;
  return session;
}

}  // namespace orvanta::detail
