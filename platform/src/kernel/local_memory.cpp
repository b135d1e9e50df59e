// Local memory: small blocks of at most 64 KB each, with lock counts and
// discarding like the global heap.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "faults.h"
#include "handle_space.h"
#include "orvanta/testing.h"
#include "tasks/scheduler.h"
#include "tasks/task_life.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

// The largest block a local heap grants.
constexpr UINT kMaxLocalBlockBytes = 0xFFFF;

struct LocalBlock {
  std::vector<std::byte> bytes;
  UINT flags = 0;  // LMEM_MOVEABLE and the LMEM_DISCARDABLE bits as given
  int lockCount = 0;
  bool discarded = false;
  HTASK owner = 0;  // the task whose heap it is in
};

HandleTable<LocalBlock>& LocalBlocks() {
  static HandleTable<LocalBlock> blocks{HandleKind::LocalMemory};
  return blocks;
}

bool IsMoveable(const LocalBlock& block) { return (block.flags & LMEM_MOVEABLE) != 0; }

bool IsDiscardable(const LocalBlock& block) {
  return IsMoveable(block) && (block.flags & LMEM_DISCARDABLE) != 0;
}

bool Resize(LocalBlock& block, UINT bytes) {
  try {
    block.bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace
}  // namespace orvanta::detail

using orvanta::detail::LocalBlock;
using orvanta::detail::LocalBlocks;
using orvanta::testing::Fault;

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  if (orvanta::detail::ShouldFail(Fault::LocalAlloc)) return 0;
  auto block = std::make_unique<LocalBlock>();
  block->flags = flags & (LMEM_MOVEABLE | LMEM_DISCARDABLE);
  block->owner = orvanta::detail::CurrentTask();
  if (bytes == 0) {
    // As in the global heap: a moveable empty block is born discarded.
    if (!orvanta::detail::IsMoveable(*block)) return 0;
    block->discarded = true;
  } else if (!orvanta::detail::Resize(*block, bytes)) {
    return 0;
  }
  return LocalBlocks().Add(std::move(block));
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
  LocalBlock* block = LocalBlocks().Find(mem);
  if (block == nullptr) return 0;
  if ((flags & LMEM_MODIFY) != 0) {
    if ((flags & LMEM_MOVEABLE) != 0) block->flags |= LMEM_MOVEABLE;
    block->flags = (block->flags & ~LMEM_DISCARDABLE) | (flags & LMEM_DISCARDABLE);
    return mem;
  }
  if (bytes == 0) {
    if ((flags & LMEM_MOVEABLE) == 0 || !orvanta::detail::IsDiscardable(*block) ||
        block->lockCount != 0) {
      return 0;
    }
    block->bytes.clear();
    block->bytes.shrink_to_fit();
    block->discarded = true;
    return mem;
  }
  if (bytes > block->bytes.size() && orvanta::detail::ShouldFail(Fault::LocalAlloc)) return 0;
  if (!orvanta::detail::Resize(*block, bytes)) return 0;
  block->discarded = false;
  return mem;
}

namespace orvanta::detail {

// A task's local heap goes with it.
void FreeLocalBlocksOfTask(HTASK task) {
  std::vector<HLOCAL> left;
  LocalBlocks().ForEach([&](HANDLE handle, const LocalBlock& block) {
    if (block.owner == task) left.push_back(handle);
  });
  for (HLOCAL handle : left) LocalBlocks().Remove(handle);
}

}  // namespace orvanta::detail

HLOCAL LocalFree(HLOCAL mem) { return LocalBlocks().Remove(mem) ? 0 : mem; }

void NEAR* LocalLock(HLOCAL mem) {
  if (orvanta::detail::ShouldFail(Fault::LocalLock)) return nullptr;
  LocalBlock* block = LocalBlocks().Find(mem);
  if (block == nullptr || block->discarded || block->bytes.empty()) return nullptr;
  // A fixed block never moves, so it keeps no lock count.
  if (orvanta::detail::IsMoveable(*block)) ++block->lockCount;
  return block->bytes.data();
}

BOOL LocalUnlock(HLOCAL mem) {
  LocalBlock* block = LocalBlocks().Find(mem);
  if (block == nullptr || block->lockCount == 0) return FALSE;
  --block->lockCount;
  return block->lockCount != 0 ? TRUE : FALSE;
}

UINT LocalFlags(HLOCAL mem) {
  const LocalBlock* block = LocalBlocks().Find(mem);
  if (block == nullptr) return 0;
  UINT flags = static_cast<UINT>(std::min(block->lockCount, static_cast<int>(LMEM_LOCKCOUNT)));
  flags |= block->flags & LMEM_DISCARDABLE;
  if (block->discarded) flags |= LMEM_DISCARDED;
  return flags;
}

UINT LocalSize(HLOCAL mem) {
  const LocalBlock* block = LocalBlocks().Find(mem);
  return block == nullptr ? 0 : static_cast<UINT>(block->bytes.size());
}

UINT LocalCompact(UINT minFree) { return orvanta::detail::kMaxLocalBlockBytes; }
