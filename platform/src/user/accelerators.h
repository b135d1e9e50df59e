// Accelerator tables behind an HACCEL.
#pragma once

#include <vector>

#include "win16/user.h"

namespace orvanta::detail {

struct AcceleratorTable {
  std::vector<AcceleratorEntry> entries;
};

const AcceleratorTable* FindAcceleratorTable(HACCEL table);

}  // namespace orvanta::detail
