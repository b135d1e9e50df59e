// Global memory: moveable and fixed blocks of any size up to the heap's
// largest block, with lock counts, discarding and a cap for low-memory paths.
#include "kernel/global_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "faults.h"
#include "orvanta/testing.h"
#include "tasks/scheduler.h"
#include "tasks/task_life.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

// What the heap reports free when it has no cap.
constexpr DWORD kUncappedFreeBytes = 0x01000000;

// ORVANTA_GLOBAL_LIMIT in bytes; 0 (no cap) when unset or not a number.
DWORD LimitFromEnvironment() {
  const char* text = std::getenv("ORVANTA_GLOBAL_LIMIT");
  if (text == nullptr || *text < '0' || *text > '9') return 0;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return 0;
  return static_cast<DWORD>(std::min<unsigned long long>(value, 0xFFFFFFFFull));
}

DWORD FreeBytes(const GlobalHeap& heap) {
  if (heap.Limit() == 0) return kUncappedFreeBytes;
  return heap.Limit() > heap.BytesInUse() ? heap.Limit() - heap.BytesInUse() : 0;
}

bool IsMoveable(const GlobalBlock& block) { return (block.flags & GMEM_MOVEABLE) != 0; }

bool IsDiscardable(const GlobalBlock& block) {
  return IsMoveable(block) && (block.flags & GMEM_DISCARDABLE) != 0;
}

DWORD SizeOf(const GlobalBlock& block) { return static_cast<DWORD>(block.bytes.size()); }

// Gives the block `bytes` of storage, zero-filling any new tail.
bool Resize(GlobalHeap& heap, GlobalBlock& block, DWORD bytes) {
  const DWORD old = SizeOf(block);
  if (!heap.Reserve(old, bytes)) return false;
  if (!block.bytes.Resize(bytes)) {
    heap.Reserve(bytes, old);
    return false;
  }
  return true;
}

void Discard(GlobalHeap& heap, GlobalBlock& block) {
  heap.Reserve(SizeOf(block), 0);
  block.bytes.Clear();
  block.discarded = true;
}

}  // namespace

bool BlockBytes::Resize(size_t bytes) {
  if (bytes == 0) {
    Clear();
    return true;
  }
  if (bytes == size_) return true;
  void* moved = std::realloc(data_.get(), bytes);
  if (moved == nullptr) return false;
  (void)data_.release();  // realloc has taken the old storage over
  data_.reset(static_cast<std::byte*>(moved));
  if (bytes > size_) std::memset(data_.get() + size_, 0, bytes - size_);
  size_ = bytes;
  return true;
}

GlobalHeap::GlobalHeap()
    : byHandle_(static_cast<GlobalBlock**>(std::calloc(0x10000, sizeof(GlobalBlock*)))),
      limit_(LimitFromEnvironment()) {
  if (!byHandle_) throw std::bad_alloc();
}

DWORD GlobalHeap::Available() const { return std::min(FreeBytes(*this), kMaxGlobalBlockBytes); }

bool GlobalHeap::Reserve(DWORD oldBytes, DWORD newBytes) {
  if (newBytes > oldBytes) {
    const DWORD growth = newBytes - oldBytes;
    if (newBytes > kMaxGlobalBlockBytes) return false;
    if (limit_ != 0 && growth > FreeBytes(*this)) return false;
    inUse_ += growth;
  } else {
    inUse_ -= oldBytes - newBytes;
  }
  return true;
}

HGLOBAL GlobalHeap::Add(std::unique_ptr<GlobalBlock> block) {
  GlobalBlock* const raw = block.get();
  const HGLOBAL handle = blocks_.Add(std::move(block));
  if (handle != 0) byHandle_[handle] = raw;
  return handle;
}

void GlobalHeap::Remove(HGLOBAL handle) {
  if (blocks_.Remove(handle)) byHandle_[handle] = nullptr;
}

GlobalHeap& TheGlobalHeap() {
  // Lives until the process ends: libraries call in from their unload code.
  static GlobalHeap& heap = *new GlobalHeap;
  return heap;
}

// Shared (GMEM_DDESHARE) blocks may have been handed to another task: they
// stay until the last instance of the task's module ends.
void FreeGlobalBlocksOfTask(HTASK task, bool sharedToo) {
  GlobalHeap& heap = TheGlobalHeap();
  std::vector<HGLOBAL> left;
  heap.Blocks().ForEach([&](HANDLE handle, const GlobalBlock& block) {
    if (block.owner == task && (sharedToo || (block.flags & GMEM_DDESHARE) == 0))
      left.push_back(handle);
  });
  for (HGLOBAL handle : left) {
    if (const GlobalBlock* block = heap.Find(handle)) {
      heap.Reserve(SizeOf(*block), 0);
      heap.Remove(handle);
    }
  }
}

}  // namespace orvanta::detail

using orvanta::detail::GlobalBlock;
using orvanta::detail::TheGlobalHeap;
using orvanta::testing::Fault;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (orvanta::detail::ShouldFail(Fault::GlobalAlloc)) return 0;
  auto& heap = TheGlobalHeap();
  auto block = std::make_unique<GlobalBlock>();
  block->flags = flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE | GMEM_NOT_BANKED);
  block->owner = orvanta::detail::CurrentTask();
  if (bytes == 0) {
    // A moveable block of no bytes is born discarded; a fixed one is refused.
    if (!orvanta::detail::IsMoveable(*block)) return 0;
    block->discarded = true;
  } else if (!orvanta::detail::Resize(heap, *block, bytes)) {
    return 0;
  }
  const HGLOBAL handle = heap.Add(std::move(block));
  if (handle == 0) heap.Reserve(bytes, 0);
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
  auto& heap = TheGlobalHeap();
  GlobalBlock* block = heap.Find(mem);
  if (block == nullptr) return 0;
  if ((flags & GMEM_MODIFY) != 0) {
    if ((flags & GMEM_MOVEABLE) != 0) block->flags |= GMEM_MOVEABLE;
    block->flags = (block->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
    return mem;
  }
  if (orvanta::detail::ShouldFail(Fault::GlobalReAlloc)) return 0;
  if (bytes == 0) {
    // Size 0 asks for the storage to be discarded, the handle kept.
    if ((flags & GMEM_MOVEABLE) == 0 || !orvanta::detail::IsDiscardable(*block) ||
        block->lockCount != 0) {
      return 0;
    }
    orvanta::detail::Discard(heap, *block);
    return mem;
  }
  if (bytes > orvanta::detail::SizeOf(*block) && orvanta::detail::ShouldFail(Fault::GlobalAlloc)) {
    return 0;
  }
  if (!orvanta::detail::Resize(heap, *block, bytes)) return 0;
  block->discarded = false;
  return mem;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  auto& heap = TheGlobalHeap();
  const GlobalBlock* block = heap.Find(mem);
  if (block == nullptr) return mem;
  heap.Reserve(orvanta::detail::SizeOf(*block), 0);
  heap.Remove(mem);
  return 0;
}

void FAR* GlobalLock(HGLOBAL mem) {
  if (orvanta::detail::ShouldFail(Fault::GlobalLock)) return nullptr;
  GlobalBlock* block = TheGlobalHeap().Find(mem);
  if (block == nullptr || block->discarded || block->bytes.empty()) return nullptr;
  // A fixed block never moves, so it keeps no lock count.
  if (orvanta::detail::IsMoveable(*block)) ++block->lockCount;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  GlobalBlock* block = TheGlobalHeap().Find(mem);
  if (block == nullptr || block->lockCount == 0) return FALSE;
  --block->lockCount;
  return block->lockCount != 0 ? TRUE : FALSE;
}

UINT GlobalFlags(HGLOBAL mem) {
  const GlobalBlock* block = TheGlobalHeap().Find(mem);
  if (block == nullptr) return 0;
  UINT flags = static_cast<UINT>(std::min(block->lockCount, static_cast<int>(GMEM_LOCKCOUNT)));
  flags |= block->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE | GMEM_NOT_BANKED);
  if (block->discarded) flags |= GMEM_DISCARDED;
  return flags;
}

DWORD GlobalSize(HGLOBAL mem) {
  const GlobalBlock* block = TheGlobalHeap().Find(mem);
  return block == nullptr ? 0 : orvanta::detail::SizeOf(*block);
}

DWORD GlobalCompact(DWORD minFree) {
  auto& heap = TheGlobalHeap();
  if (minFree > heap.Available()) {
    // Make room by discarding what the programs allowed to be discarded.
    std::vector<HGLOBAL> discardable;
    heap.Blocks().ForEach([&](HANDLE handle, const GlobalBlock& block) {
      if (orvanta::detail::IsDiscardable(block) && block.lockCount == 0 && !block.discarded) {
        discardable.push_back(handle);
      }
    });
    for (HGLOBAL handle : discardable) {
      if (minFree <= heap.Available()) break;
      orvanta::detail::Discard(heap, *heap.Find(handle));
    }
  }
  return heap.Available();
}

HGLOBAL GlobalHandle(LPCVOID lockedPointer) {
  if (lockedPointer == nullptr) return 0;
  const auto address = reinterpret_cast<uintptr_t>(lockedPointer);
  HGLOBAL found = 0;
  TheGlobalHeap().Blocks().ForEach([&](HANDLE handle, const GlobalBlock& block) {
    const auto begin = reinterpret_cast<uintptr_t>(block.bytes.data());
    if (!block.bytes.empty() && address >= begin && address - begin < block.bytes.size()) {
      found = handle;
    }
  });
  return found;
}

DWORD GetFreeSpace(UINT flags) { return orvanta::detail::FreeBytes(TheGlobalHeap()); }

namespace orvanta::testing {

void SetGlobalMemoryLimit(DWORD bytes) { TheGlobalHeap().SetLimit(bytes); }

int LiveGlobalBlocks() { return TheGlobalHeap().Blocks().Count(); }

}  // namespace orvanta::testing
