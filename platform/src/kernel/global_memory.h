// The session's global heap: blocks found by 16-bit handle, the bytes they
// hold, and the cap on what the heap grants.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "handle_space.h"
#include "win16/types.h"

namespace orvanta::detail {

// The largest block the heap grants, as Windows 3.1 in enhanced mode.
constexpr DWORD kMaxGlobalBlockBytes = 0x00FF0000;

// A block's bytes, exactly as many as the block is big. Held in malloc
// storage so that growing a large block can remap its pages instead of
// copying them, and only the new tail is zero-filled.
class BlockBytes {
 public:
  std::byte* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Keeps the first min(old, new) bytes, zero-fills the rest; false (the
  // bytes unchanged) when no storage could be had.
  bool Resize(size_t bytes);
  void Clear() {
    data_.reset();
    size_ = 0;
  }

 private:
  struct Free {
    void operator()(std::byte* p) const { std::free(p); }
  };
  std::unique_ptr<std::byte, Free> data_;
  size_t size_ = 0;
};

struct GlobalBlock {
  BlockBytes bytes;
  UINT flags = 0;  // GMEM_MOVEABLE, GMEM_DISCARDABLE, GMEM_DDESHARE as given
  int lockCount = 0;
  bool discarded = false;  // a moveable block with no storage
  HTASK owner = 0;         // the task that allocated it
};

class GlobalHeap {
 public:
  GlobalHeap();

  const HandleTable<GlobalBlock>& Blocks() const { return blocks_; }
  // The live block of a handle, or null: a table index, since every lock
  // and unlock looks its block up.
  GlobalBlock* Find(HGLOBAL handle) const { return byHandle_[handle]; }
  // The new block's handle, or 0 when the handle space is full.
  HGLOBAL Add(std::unique_ptr<GlobalBlock> block);
  void Remove(HGLOBAL handle);
  DWORD BytesInUse() const { return inUse_; }
  // 0 when there is no cap.
  DWORD Limit() const { return limit_; }
  void SetLimit(DWORD bytes) { limit_ = bytes; }
  // The largest block that could be granted now.
  DWORD Available() const;
  // Records a block growing or shrinking; false (nothing recorded) when
  // growing would exceed the cap.
  bool Reserve(DWORD oldBytes, DWORD newBytes);

 private:
  HandleTable<GlobalBlock> blocks_{HandleKind::GlobalMemory};
  struct FreeTable {
    void operator()(GlobalBlock** table) const { std::free(table); }
  };
  // calloc: the table's pages come from the system untouched, and only
  // those of handles in use are ever made.
  std::unique_ptr<GlobalBlock*[], FreeTable> byHandle_;
  DWORD inUse_ = 0;
  DWORD limit_ = 0;
};

GlobalHeap& TheGlobalHeap();

}  // namespace orvanta::detail
