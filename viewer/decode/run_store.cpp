#include "viewer/decode/run_store.h"

#include <cstring>

int ResetRunStore(RunStore& store) {
  FreeRunStore(store);
  store.entryCount = 0;
  store.capacity = 0;
  store.block = GlobalAlloc(GHND, RUNSTORE_INITIAL_BYTES);
  if (store.block == 0) return 0;
  store.capacity = RUNSTORE_INITIAL_BYTES;
  return 1;
}

int AppendRuns(RunStore& store, const int16_t* runs, uint32_t n) {
  if (store.block == 0) return 0;
  const uint64_t needed = (static_cast<uint64_t>(store.entryCount) + n) * sizeof(int16_t);
  if (needed > store.capacity) {
    // One step suffices: a line has at most 3456 entries.
    const HGLOBAL grown =
        GlobalReAlloc(store.block, store.capacity + RUNSTORE_GROWTH_BYTES, GMEM_MOVEABLE);
    if (grown == 0) {
      FreeRunStore(store);
      return 0;
    }
    store.block = grown;
    store.capacity += RUNSTORE_GROWTH_BYTES;
    if (needed > store.capacity) return 0;
  }
  auto* entries = static_cast<BYTE*>(GlobalLock(store.block));
  if (entries == nullptr) return 0;
  std::memcpy(entries + static_cast<size_t>(store.entryCount) * sizeof(int16_t), runs,
              static_cast<size_t>(n) * sizeof(int16_t));
  store.entryCount += n;
  GlobalUnlock(store.block);
  return 1;
}

void FreeRunStore(RunStore& store) {
  if (store.block == 0) return;
  GlobalUnlock(store.block);
  GlobalFree(store.block);
  store.block = 0;
}
