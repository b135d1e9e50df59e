// Accelerator tables behind an HACCEL.
#pragma once

#include <vector>

#include "win16/user.h"

namespace win16::detail {

struct AcceleratorTable {
  std::vector<AcceleratorEntry> entries;
};

const AcceleratorTable* FindAcceleratorTable(HACCEL table);

}  // namespace win16::detail
