// StretchBlt and the stretch mode that says how it merges what it drops.
#include <utility>

#include "gdi/bit_blt.h"
#include "gdi/raster_ops.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

BOOL StretchBlt(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle,
                int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  DeviceContext* destination = FindDC(destinationHandle);
  if (destination == nullptr) return FALSE;
  const DeviceContext* source = nullptr;
  DirectedRect from{0, 0, 0, 0};
  if (RopUsesSource(RopIndex(rop))) {
    source = FindDC(sourceHandle);
    if (source == nullptr) return FALSE;
    from = ToDevice(*source, sourceX, sourceY, sourceWidth, sourceHeight);
  }
  return Transfer(*destination, ToDevice(*destination, x, y, width, height), source, from, rop)
             ? TRUE
             : FALSE;
}

int SetStretchBltMode(HDC handle, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return WithDC(handle, 0, [&](DeviceContext& dc) { return std::exchange(dc.stretchMode, mode); });
}

int GetStretchBltMode(HDC handle) {
  return WithDC(handle, 0, [](const DeviceContext& dc) { return dc.stretchMode; });
}
