#include "handle_space.h"

namespace orvanta::detail {

HANDLE HandleSpace::Allocate(HandleKind kind) {
  if (live_ >= 0xFFFF - 0x20) return 0;
  for (;;) {
    HANDLE h = static_cast<HANDLE>(next_);
    next_ = next_ >= 0xFFFF ? 0x20 : next_ + 1;
    if (kinds_[h] == HandleKind::Free) {
      kinds_[h] = kind;
      owners_[h] = TaskOfThisThread();
      ++live_;
      return h;
    }
  }
}

void HandleSpace::Release(HANDLE handle) {
  if (handle != 0 && kinds_[handle] != HandleKind::Free) {
    kinds_[handle] = HandleKind::Free;
    owners_[handle] = 0;
    --live_;
  }
}

std::vector<HANDLE> HandleSpace::OwnedBy(HTASK task, HandleKind kind) const {
  std::vector<HANDLE> owned;
  if (task == 0) return owned;
  for (uint32_t h = 1; h < kinds_.size(); ++h)
    if (kinds_[h] == kind && owners_[h] == task) owned.push_back(static_cast<HANDLE>(h));
  return owned;
}

HandleSpace& Handles() {
  // Lives until the process ends: libraries call in from their unload code.
  static HandleSpace& space = *new HandleSpace;
  return space;
}

}  // namespace orvanta::detail
