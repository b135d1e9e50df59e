#include "gdi/mapping.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "win16/gdi.h"

using namespace orvanta::detail;

namespace orvanta::detail {

namespace {

// a * b / c rounded half away from zero in 64 bits; false when c is 0.
bool ScaleRounded(int64_t a, int64_t b, int64_t c, int64_t& result) {
  if (c == 0) return false;
  const bool negative = ((a < 0) != (b < 0)) != (c < 0);
  const uint64_t product =
      static_cast<uint64_t>(std::llabs(a)) * static_cast<uint64_t>(std::llabs(b));
  const uint64_t divisor = static_cast<uint64_t>(std::llabs(c));
  uint64_t quotient = product / divisor;
  if ((product % divisor) * 2 >= divisor) ++quotient;
  if (quotient > (uint64_t{1} << 62)) quotient = uint64_t{1} << 62;
  result = negative ? -static_cast<int64_t>(quotient) : static_cast<int64_t>(quotient);
  return true;
}

}  // namespace

int MulDivRounded(int a, int b, int c) {
  int64_t result = 0;
  if (a == 0 || b == 0) return c == 0 ? -1 : 0;
  if (!ScaleRounded(a, b, c, result) || result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}

namespace {

bool IsScaling(int mode) { return mode != MM_TEXT; }

// Device and logical coordinates stay within +-2^30, so that sums of a
// coordinate and an extent never overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;
int Saturate(int64_t v) {
  return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

int Shift(int value, int fromOrigin, int toOrigin) {
  return Saturate(int64_t{value} - fromOrigin + toOrigin);
}

int Convert(int value, int fromOrigin, int fromExtent, int toExtent, int toOrigin) {
  int64_t scaled = 0;
  if (!ScaleRounded(Saturate(int64_t{value} - fromOrigin), toExtent, fromExtent, scaled))
    return toOrigin;
  return Saturate(Saturate(scaled) + int64_t{toOrigin});
}

}  // namespace

POINT ToDevice(const DeviceContext& dc, POINT p) {
  if (!IsScaling(dc.mapMode))
    return POINT{Shift(p.x, dc.windowOrigin.x, dc.viewportOrigin.x),
                 Shift(p.y, dc.windowOrigin.y, dc.viewportOrigin.y)};
  return POINT{Convert(p.x, dc.windowOrigin.x, dc.windowExtent.cx, dc.viewportExtent.cx,
                       dc.viewportOrigin.x),
               Convert(p.y, dc.windowOrigin.y, dc.windowExtent.cy, dc.viewportExtent.cy,
                       dc.viewportOrigin.y)};
}

POINT ToLogical(const DeviceContext& dc, POINT p) {
  if (!IsScaling(dc.mapMode))
    return POINT{Shift(p.x, dc.viewportOrigin.x, dc.windowOrigin.x),
                 Shift(p.y, dc.viewportOrigin.y, dc.windowOrigin.y)};
  return POINT{Convert(p.x, dc.viewportOrigin.x, dc.viewportExtent.cx, dc.windowExtent.cx,
                       dc.windowOrigin.x),
               Convert(p.y, dc.viewportOrigin.y, dc.viewportExtent.cy, dc.windowExtent.cy,
                       dc.windowOrigin.y)};
}

RECT ToDeviceRect(const DeviceContext& dc, const RECT& r) {
  const POINT a = ToDevice(dc, POINT{r.left, r.top});
  const POINT b = ToDevice(dc, POINT{r.right, r.bottom});
  return Normalized(RECT{a.x, a.y, b.x, b.y});
}

RECT ToLogicalRect(const DeviceContext& dc, const RECT& r) {
  const POINT a = ToLogical(dc, POINT{r.left, r.top});
  const POINT b = ToLogical(dc, POINT{r.right, r.bottom});
  return Normalized(RECT{a.x, a.y, b.x, b.y});
}

}  // namespace orvanta::detail

namespace {

DWORD Pack(int x, int y) {
  return MAKELONG(static_cast<WORD>(static_cast<int16_t>(x)),
                  static_cast<WORD>(static_cast<int16_t>(y)));
}

// Makes a logical unit as long on y as on x: the viewport extent of the
// axis with the larger scale is shrunk, its sign kept.
void AdjustIsotropic(DeviceContext& dc) {
  const int64_t wx = std::llabs(dc.windowExtent.cx);
  const int64_t wy = std::llabs(dc.windowExtent.cy);
  const int64_t vx = std::llabs(dc.viewportExtent.cx);
  const int64_t vy = std::llabs(dc.viewportExtent.cy);
  if (wx == 0 || wy == 0) return;
  // Scale x = vx / wx against scale y = vy / wy.
  if (vx * wy > vy * wx) {
    int64_t shrunk = 0;
    ScaleRounded(vy, wx, wy, shrunk);
    shrunk = std::max<int64_t>(shrunk, 1);
    dc.viewportExtent.cx = static_cast<int>(dc.viewportExtent.cx < 0 ? -shrunk : shrunk);
  } else if (vx * wy < vy * wx) {
    int64_t shrunk = 0;
    ScaleRounded(vx, wy, wx, shrunk);
    shrunk = std::max<int64_t>(shrunk, 1);
    dc.viewportExtent.cy = static_cast<int>(dc.viewportExtent.cy < 0 ? -shrunk : shrunk);
  }
}

// The metric and English modes on a 96-dots-an-inch device, y growing up.
bool FixedScale(int mode, SIZE& window, SIZE& viewport) {
  switch (mode) {
    case MM_LOMETRIC: window = {254, 254}; break;     // 0.1 mm
    case MM_HIMETRIC: window = {2540, 2540}; break;   // 0.01 mm
    case MM_LOENGLISH: window = {100, 100}; break;    // 0.01 inch
    case MM_HIENGLISH: window = {1000, 1000}; break;  // 0.001 inch
    case MM_TWIPS: window = {1440, 1440}; break;      // 1/1440 inch
    default: return false;
  }
  viewport = {96, -96};
  return true;
}

bool SetExtent(DeviceContext& dc, SIZE& extent, int x, int y, SIZE* previous) {
  if (previous != nullptr) *previous = extent;
  if (dc.mapMode != MM_ISOTROPIC && dc.mapMode != MM_ANISOTROPIC) return true;  // fixed
  if (x == 0 || y == 0) return false;
  extent = SIZE{x, y};
  if (dc.mapMode == MM_ISOTROPIC) AdjustIsotropic(dc);
  return true;
}

}  // namespace

int SetMapMode(HDC handle, int mode) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  const int previous = dc->mapMode;
  dc->mapMode = mode;
  if (mode == MM_TEXT) {
    dc->windowExtent = {1, 1};
    dc->viewportExtent = {1, 1};
  } else if (FixedScale(mode, dc->windowExtent, dc->viewportExtent)) {
  } else if (mode == MM_ISOTROPIC) {
    AdjustIsotropic(*dc);
  }
  return previous;
}

int GetMapMode(HDC handle) {
  return WithDC(handle, 0, [](const DeviceContext& dc) { return dc.mapMode; });
}

namespace {

BOOL SetOrigin(HDC handle, POINT DeviceContext::*origin, int x, int y, POINT FAR* previous) {
  return WithDC(handle, BOOL{FALSE}, [&](DeviceContext& dc) {
    if (previous != nullptr) *previous = dc.*origin;
    dc.*origin = POINT{x, y};
    return TRUE;
  });
}

}  // namespace

BOOL SetWindowOrgEx(HDC handle, int x, int y, POINT FAR* previous) {
  return SetOrigin(handle, &DeviceContext::windowOrigin, x, y, previous);
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT FAR* previous) {
  return SetOrigin(handle, &DeviceContext::viewportOrigin, x, y, previous);
}

BOOL SetWindowExtEx(HDC handle, int x, int y, SIZE FAR* previous) {
  DeviceContext* dc = FindDC(handle);
  return dc != nullptr && SetExtent(*dc, dc->windowExtent, x, y, previous) ? TRUE : FALSE;
}

BOOL SetViewportExtEx(HDC handle, int x, int y, SIZE FAR* previous) {
  DeviceContext* dc = FindDC(handle);
  return dc != nullptr && SetExtent(*dc, dc->viewportExtent, x, y, previous) ? TRUE : FALSE;
}

DWORD SetWindowOrg(HDC dc, int x, int y) {
  POINT old{};
  return SetWindowOrgEx(dc, x, y, &old) ? Pack(old.x, old.y) : 0;
}
DWORD SetViewportOrg(HDC dc, int x, int y) {
  POINT old{};
  return SetViewportOrgEx(dc, x, y, &old) ? Pack(old.x, old.y) : 0;
}
DWORD SetWindowExt(HDC dc, int x, int y) {
  SIZE old{};
  return SetWindowExtEx(dc, x, y, &old) ? Pack(old.cx, old.cy) : 0;
}
DWORD SetViewportExt(HDC dc, int x, int y) {
  SIZE old{};
  return SetViewportExtEx(dc, x, y, &old) ? Pack(old.cx, old.cy) : 0;
}

DWORD GetWindowOrg(HDC h) {
  return WithDC(h, DWORD{0},
                [](DeviceContext& dc) { return Pack(dc.windowOrigin.x, dc.windowOrigin.y); });
}
DWORD GetWindowExt(HDC h) {
  return WithDC(h, DWORD{0},
                [](DeviceContext& dc) { return Pack(dc.windowExtent.cx, dc.windowExtent.cy); });
}
DWORD GetViewportOrg(HDC h) {
  return WithDC(h, DWORD{0},
                [](DeviceContext& dc) { return Pack(dc.viewportOrigin.x, dc.viewportOrigin.y); });
}
DWORD GetViewportExt(HDC h) {
  return WithDC(h, DWORD{0},
                [](DeviceContext& dc) { return Pack(dc.viewportExtent.cx, dc.viewportExtent.cy); });
}

namespace {

// A DC's origin or extent copied out.
template <class T>
BOOL CopyOut(HDC handle, T FAR* out, T DeviceContext::*field) {
  if (out == nullptr) return FALSE;
  return WithDC(handle, BOOL{FALSE}, [&](const DeviceContext& dc) {
    *out = dc.*field;
    return TRUE;
  });
}

}  // namespace

BOOL GetWindowOrgEx(HDC handle, POINT FAR* out) {
  return CopyOut(handle, out, &DeviceContext::windowOrigin);
}
BOOL GetWindowExtEx(HDC handle, SIZE FAR* out) {
  return CopyOut(handle, out, &DeviceContext::windowExtent);
}
BOOL GetViewportOrgEx(HDC handle, POINT FAR* out) {
  return CopyOut(handle, out, &DeviceContext::viewportOrigin);
}
BOOL GetViewportExtEx(HDC handle, SIZE FAR* out) {
  return CopyOut(handle, out, &DeviceContext::viewportExtent);
}

BOOL LPtoDP(HDC handle, POINT FAR* points, int count) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToDevice(*dc, points[i]);
  return TRUE;
}

BOOL DPtoLP(HDC handle, POINT FAR* points, int count) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || (points == nullptr && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = ToLogical(*dc, points[i]);
  return TRUE;
}
