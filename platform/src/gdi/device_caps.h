// What GetDeviceCaps tells of a device. Displays and memory DCs take the
// screen's table; a printer DC carries its driver's table (set by the code
// that opens printers).
#pragma once

#include "gdi/dc.h"

namespace orvanta::detail {

struct DeviceCaps {
  int technology = 1;  // DT_RASDISPLAY
  int horizontalSizeMm = 271;
  int verticalSizeMm = 203;
  int horizontalPixels = 1024;
  int verticalPixels = 768;
  int logPixelsX = 96;
  int logPixelsY = 96;
  int aspectX = 36;
  int aspectY = 36;
  int aspectXY = 51;
  int rasterCaps = 0;
  int planes = 1;
  int bitsPerPixel = 24;
};

// The screen's capabilities.
const DeviceCaps& ScreenCaps();

// One capability of a DC; 0 for an unknown index.
int DeviceCapability(const DeviceContext& dc, int index);

}  // namespace orvanta::detail
