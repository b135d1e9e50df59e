// The session's one space of 16-bit handles. Every object the layer hands
// out (memory blocks, GDI objects, windows ...) takes a number here with its
// kind, so a handle of one kind is never taken for another, and numbers are
// reused as late as possible so that a stale handle is refused.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

enum class HandleKind : uint8_t {
  Free = 0,
  GlobalMemory,
  LocalMemory,
  Module,
  Cursor,
  DeviceContext,
  Bitmap,
  Pen,
  Brush,
  Font,
  Region,
  Palette,
  Window,
  Menu,
  Accelerators,
  Icon,
  Task,
};

class HandleSpace {
 public:
  // 0 when every number is taken. The object belongs to the task of the
  // calling thread (see TaskOfThisThread).
  HANDLE Allocate(HandleKind kind);
  void Release(HANDLE handle);
  HandleKind KindOf(HANDLE handle) const { return kinds_[handle]; }
  bool Is(HANDLE handle, HandleKind kind) const { return handle != 0 && kinds_[handle] == kind; }

  // The task an object belongs to: freed with it when it ends. 0 for the
  // session's own objects (made outside any task, or given up: the
  // clipboard's data, the layer's caches).
  HTASK OwnerOf(HANDLE handle) const { return owners_[handle]; }
  void SetOwner(HANDLE handle, HTASK task) { owners_[handle] = task; }
  // The live handles of a kind that a task owns.
  std::vector<HANDLE> OwnedBy(HTASK task, HandleKind kind) const;

 private:
  std::array<HandleKind, 0x10000> kinds_{};
  std::array<HTASK, 0x10000> owners_{};
  uint32_t next_ = 0x20;
  uint32_t live_ = 0;
};

HandleSpace& Handles();

// The task the calling thread runs, 0 on a thread that runs none; unlike
// CurrentTask it makes no task.
HTASK TaskOfThisThread();

// Objects of one kind, owned by the table and found by handle. Find refuses
// a handle of another kind, a freed one, and 0.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : kind_(kind) {}

  // The new handle, or 0 when the handle space is full.
  HANDLE Add(std::unique_ptr<T> object) {
    HANDLE h = Handles().Allocate(kind_);
    if (h != 0) objects_[h] = std::move(object);
    return h;
  }
  T* Find(HANDLE handle) const {
    if (!Handles().Is(handle, kind_)) return nullptr;
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }
  bool Remove(HANDLE handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end() || !Handles().Is(handle, kind_)) return false;
    objects_.erase(it);
    Handles().Release(handle);
    return true;
  }
  int Count() const { return static_cast<int>(objects_.size()); }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [h, obj] : objects_) f(h, *obj);
  }

 private:
  HandleKind kind_;
  std::unordered_map<HANDLE, std::unique_ptr<T>> objects_;
};

}  // namespace orvanta::detail
