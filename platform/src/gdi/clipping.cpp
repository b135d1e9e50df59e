// The program's clip region of a DC: SelectClipRgn, ExcludeClipRect,
// IntersectClipRect and GetClipBox.
#include "gdi/clipping.h"

#include <new>

#include "gdi/dc.h"
#include "gdi/drawing_surface.h"
#include "gdi/mapping.h"
#include "orvanta/testing.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {

bool SetSystemClip(HDC handle, const Region* region) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return false;
  if (region == nullptr)
    dc->systemClip.reset();
  else
    dc->systemClip = *region;
  return true;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

namespace {

// The clip region as it stands, the DC's whole device area when it has none.
Region CurrentClip(const DeviceContext& dc) {
  if (dc.clipRegion) return *dc.clipRegion;
  const Bitmap* pixels = PixelsOf(dc);
  return pixels != nullptr ? Region(DeviceBounds(dc, *pixels)) : Region();
}

int CombineClip(HDC handle, int left, int top, int right, int bottom, int mode) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return ERROR;
  const RECT device = ToDeviceRect(*dc, RECT{left, top, right, bottom});
  try {
    dc->clipRegion = Region::Combine(CurrentClip(*dc), Region(device), mode);
  } catch (const std::bad_alloc&) {
    return ERROR;
  }
  return dc->clipRegion->Complexity();
}

}  // namespace

int SelectClipRgn(HDC handle, HRGN region) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return ERROR;
  if (region == 0) {
    dc->clipRegion.reset();
    return SIMPLEREGION;
  }
  const RegionObject* object = FindRegion(region);
  if (object == nullptr) return ERROR;
  try {
    dc->clipRegion = object->region;
  } catch (const std::bad_alloc&) {
    return ERROR;
  }
  return dc->clipRegion->Complexity();
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return CombineClip(dc, left, top, right, bottom, RGN_DIFF);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return CombineClip(dc, left, top, right, bottom, RGN_AND);
}

int GetClipBox(HDC handle, RECT FAR* box) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || box == nullptr) return ERROR;
  const Bitmap* pixels = PixelsOf(*dc);
  if (pixels == nullptr) return ERROR;
  const Region visible = VisibleRegion(*dc, *pixels);
  *box = visible.Empty() ? RECT{0, 0, 0, 0} : ToLogicalRect(*dc, visible.Box());
  return visible.Complexity();
}

namespace orvanta::testing {

bool SetSystemClip(HDC dc, const std::vector<RECT>* rects) {
  if (rects == nullptr) return detail::SetSystemClip(dc, nullptr);
  detail::Region region;
  for (const RECT& r : *rects)
    region = detail::Region::Combine(region, detail::Region(detail::Normalized(r)), RGN_OR);
  return detail::SetSystemClip(dc, &region);
}

}  // namespace orvanta::testing
