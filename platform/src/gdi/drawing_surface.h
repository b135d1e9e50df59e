// What a drawing call draws into: the DC's pixels, where its device
// coordinates sit on them, and the device rectangles it may touch.
#pragma once

#include <optional>

#include "gdi/bitmap.h"
#include "gdi/dc.h"
#include "gdi/raster_ops.h"
#include "gdi/regions.h"

namespace orvanta::detail {

constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

// The screen's pixels, 24 bits a pixel; nullptr when they cannot be had.
Bitmap* DesktopSurface();
// Gives the screen another size (a presenter's window was resized); what
// both sizes cover is kept. False when the new pixels cannot be had.
bool ResizeDesktopSurface(int width, int height);

// The pixels a DC draws into: a memory DC's selected bitmap (nullptr when
// its handle is stale), a display or printer DC's surface.
Bitmap* PixelsOf(const DeviceContext& dc);

// The device rectangle the DC's pixels cover.
RECT DeviceBounds(const DeviceContext& dc, const Bitmap& pixels);

// The device pixels drawing may touch: the pixels' bounds within the
// system clip and the clip region.
Region VisibleRegion(const DeviceContext& dc, const Bitmap& pixels);

struct DrawTarget {
  Bitmap* pixels = nullptr;
  POINT origin{0, 0};  // the pixel of device point (0, 0)
  Region visible;      // device coordinates
};

// nullptr pixels when the DC has none or they are of a format drawing
// does not know (only 1 and 24 bits a pixel are drawn).
DrawTarget TargetOf(const DeviceContext& dc);

// What a colour is as a monochrome pixel: 1 for white.
bool MonochromeBitOf(COLORREF colour);

// The pattern row of a solid colour for pixel row `y` of the target: on a
// colour target the colour itself; on a monochrome one black or white, or
// for any other colour an 8x8 ordered dither of its luminance (so light
// grey is mostly white) aligned to the pixels.
PatternRow SolidPattern(COLORREF colour, const Bitmap& pixels, int y, bool dither);

// The brush's pattern for a target row; false for a hollow or stale brush.
bool BrushPattern(HBRUSH brush, const Bitmap& pixels, int y, PatternRow& pattern);

// Applies a raster operation with a pattern and no source to a device
// rectangle, clipped to the target.
void FillDeviceRect(const DrawTarget& target, const RECT& deviceRect, uint8_t ropIndex,
                    HBRUSH brush);
void FillDeviceRectSolid(const DrawTarget& target, const RECT& deviceRect, uint8_t ropIndex,
                         COLORREF colour, bool dither);

}  // namespace orvanta::detail
