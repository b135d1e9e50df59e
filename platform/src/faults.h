// Injected failures for tests (see win16/testing.h).
#pragma once

#include "win16/testing.h"

namespace win16::detail {

// True when this call of the kind is to fail; counts the call.
bool ShouldFail(testing::Fault kind);

}  // namespace win16::detail
