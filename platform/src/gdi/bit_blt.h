// The transfer behind BitBlt, StretchBlt and PatBlt: a source rectangle
// (device coordinates of the source DC) onto a destination rectangle
// (device coordinates of the destination DC), stretched, mirrored,
// converted between monochrome and colour, and combined by a raster
// operation with the destination's brush, inside the destination's clip.
#pragma once

#include "gdi/dc.h"
#include "win16/types.h"

namespace orvanta::detail {

// A rectangle along with the direction it runs: extents may be negative
// (the rectangle then runs left or up from its origin, origin included).
struct DirectedRect {
  int x;
  int y;
  int width;
  int height;
};

// The device rectangle of a logical one: both corners through the mapping.
DirectedRect ToDevice(const DeviceContext& dc, int x, int y, int width, int height);

// False when the destination or a needed source has no pixels of a format
// drawing knows; true otherwise (also when nothing is visible).
bool Transfer(DeviceContext& destination, const DirectedRect& to, const DeviceContext* source,
              const DirectedRect& from, DWORD rop);

}  // namespace orvanta::detail
