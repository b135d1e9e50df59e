// Injected failures for tests (see orvanta/testing.h).
#pragma once

#include "orvanta/testing.h"

namespace orvanta::detail {

// True when this call of the kind is to fail; counts the call.
bool ShouldFail(testing::Fault kind);

}  // namespace orvanta::detail
