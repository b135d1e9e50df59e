// The system's part of a DC's clipping: the windowing layer hands a DC the
// region of its window that may be painted (visible part, update region),
// in the DC's device coordinates; every drawing call keeps inside it.
#pragma once

#include "gdi/regions.h"
#include "win16/types.h"

namespace orvanta::detail {

// nullptr removes it. False for a stale DC.
bool SetSystemClip(HDC dc, const Region* region);

}  // namespace orvanta::detail
