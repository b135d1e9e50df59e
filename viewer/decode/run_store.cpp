#include "viewer/decode/run_store.h"

#include <cstring>

#include "orvanta/scoped.h"

Outcome ResetRunStore(RunStore& store) {
  FreeRunStore(store);
  store.entryCount = 0;
  store.capacity = 0;
  store.block = GlobalAlloc(GHND, kRunStoreInitialBytes);
  if (store.block == 0) return Outcome::Failed;
  store.capacity = kRunStoreInitialBytes;
  return Outcome::Done;
}

Outcome AppendRuns(RunStore& store, const int16_t* runs, uint32_t n) {
  if (store.block == 0) return Outcome::Failed;
  const uint64_t needed = (static_cast<uint64_t>(store.entryCount) + n) * sizeof(int16_t);
  if (needed > store.capacity) {
    // One step suffices: a line has at most 3456 entries.
    const HGLOBAL grown =
        GlobalReAlloc(store.block, store.capacity + kRunStoreGrowthBytes, GMEM_MOVEABLE);
    if (grown == 0) {
      FreeRunStore(store);
      return Outcome::Failed;
    }
    store.block = grown;
    store.capacity += kRunStoreGrowthBytes;
    if (needed > store.capacity) return Outcome::Failed;
  }
  const orvanta::GlobalLockGuard<BYTE> entries(store.block);
  if (!entries) return Outcome::Failed;
  std::memcpy(entries.Get() + static_cast<size_t>(store.entryCount) * sizeof(int16_t), runs,
              static_cast<size_t>(n) * sizeof(int16_t));
  store.entryCount += n;
  return Outcome::Done;
}

void FreeRunStore(RunStore& store) {
  if (store.block == 0) return;
  GlobalUnlock(store.block);
  GlobalFree(store.block);
  store.block = 0;
}
