// The stock objects GetStockObject hands out, made on first use.
#pragma once

#include "win16/types.h"

namespace orvanta::detail {

// The stock object of a GetStockObject index, 0 for an index without one.
HGDIOBJ StockObject(int index);

}  // namespace orvanta::detail
