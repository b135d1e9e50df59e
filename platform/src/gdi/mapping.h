// Logical-to-device mapping of a DC: device = (logical - window origin) *
// viewport extent / window extent + viewport origin, rounded half away
// from zero in 32-bit integer arithmetic.
#pragma once

#include "gdi/dc.h"

namespace orvanta::detail {

// a * b / c rounded half away from zero, with a 64-bit product; -1 when c
// is 0 or the result does not fit 32 bits.
int MulDivRounded(int a, int b, int c);

POINT ToDevice(const DeviceContext& dc, POINT logical);
POINT ToLogical(const DeviceContext& dc, POINT device);
// The device rectangle of a logical one, corners converted and then put in
// order.
RECT ToDeviceRect(const DeviceContext& dc, const RECT& logical);
RECT ToLogicalRect(const DeviceContext& dc, const RECT& device);

}  // namespace orvanta::detail
