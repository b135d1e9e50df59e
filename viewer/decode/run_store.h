#pragma once

#include <cstdint>

#include "viewer/decode/fax_document.h"
#include "viewer/outcome.h"

constexpr uint32_t kRunStoreInitialBytes = 40960;
constexpr uint32_t kRunStoreGrowthBytes = 10240;

// Empties the store (a fresh zero-filled block of 40960 bytes). Failed
// when no block could be obtained.
Outcome ResetRunStore(RunStore& store);

// Appends n entries. Failed when there is no store or it could not grow or
// be locked (a failed growth frees the store).
Outcome AppendRuns(RunStore& store, const int16_t* runs, uint32_t n);

// Unlocks and frees the block and forgets it; the entry count stays.
void FreeRunStore(RunStore& store);
