// Single pixels: SetPixel and GetPixel, through the mapping and the clip.
#include "gdi/drawing_surface.h"
#include "gdi/mapping.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

namespace {

// The pixel at a logical point when drawing may touch it.
bool Locate(const DeviceContext& dc, const DrawTarget& target, int x, int y, POINT& device) {
  if (target.pixels == nullptr) return false;
  device = ToDevice(dc, POINT{x, y});
  return target.visible.Contains(device.x, device.y);
}

}  // namespace

COLORREF GetPixel(HDC handle, int x, int y) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return CLR_INVALID;
  const DrawTarget target = TargetOf(*dc);
  POINT device{};
  if (!Locate(*dc, target, x, y, device)) return CLR_INVALID;
  const int px = device.x + target.origin.x;
  const uint8_t* row = target.pixels->Row(device.y + target.origin.y);
  if (target.pixels->BitsPerPixel() == 1)
    return (row[px >> 3] >> (7 - (px & 7))) & 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const uint8_t* p = row + px * 3;
  return RGB(p[2], p[1], p[0]);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return CLR_INVALID;
  const DrawTarget target = TargetOf(*dc);
  POINT device{};
  if (!Locate(*dc, target, x, y, device)) return CLR_INVALID;
  FillDeviceRectSolid(target, RECT{device.x, device.y, device.x + 1, device.y + 1},
                      RopIndex(PATCOPY), colour, false);
  return GetPixel(handle, x, y);
}
