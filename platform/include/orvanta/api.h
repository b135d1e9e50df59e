// The layer's own C++ interface (hooks for hosts, tools and tests), exported
// from the platform library beside the Windows calls.
#pragma once

#include "win16/types.h"

#if defined(__GNUC__)
#define ORVANTA_API __attribute__((visibility("default")))
#else
#define ORVANTA_API
#endif
