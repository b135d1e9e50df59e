#include "lzexpand/lz_session.h"

#include <utility>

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

const std::string* LzSession::CreatedPath(HFILE dosFile) const {
  auto found = created_.find(dosFile);
  return found == created_.end() ? nullptr : &found->second;
}

LzSession& CurrentLzSession() {
  // The session's one LZEXPAND, as the library kept one table for Windows.
  static LzSession session;
  return session;
}

}  // namespace orvanta::detail
