#include "gdi/device_caps.h"

#include "debug_trace.h"
#include "gdi/font_catalog.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

int ColoursOf(int bits) {
  if (bits == 1) return 2;
  if (bits == 4) return 16;
  if (bits == 8) return 20;  // the static colours of the palette
  return -1;                 // more than a palette holds
}

}  // namespace

const DeviceCaps& ScreenCaps() {
  static const DeviceCaps caps = [] {
    DeviceCaps screen;
    screen.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                        RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    return screen;
  }();
  return caps;
}

int DeviceCapability(const DeviceContext& dc, int index) {
  const DeviceCaps& caps = dc.deviceCaps ? *dc.deviceCaps : ScreenCaps();
  int planes = caps.planes;
  int bits = caps.bitsPerPixel;
  if (dc.kind == DeviceKind::Memory) {
    // A memory DC has the format of the bitmap it holds.
    const PixelFormat format = CompatibleFormat(dc);
    planes = format.planes;
    bits = format.bitsPerPixel;
  }
  const int colours = ColoursOf(planes * bits);
  int offeredFonts = 0;
  for (const FontFamily& family : FontFamilies())
    if (!family.cellHeights.empty()) ++offeredFonts;
  switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY:
      return dc.kind == DeviceKind::Printer && !dc.deviceCaps ? DT_RASPRINTER : caps.technology;
    case HORZSIZE: return caps.horizontalSizeMm;
    case VERTSIZE: return caps.verticalSizeMm;
    case HORZRES: return caps.horizontalPixels;
    case VERTRES: return caps.verticalPixels;
    case BITSPIXEL: return bits;
    case PLANES: return planes;
    case NUMBRUSHES:
    case NUMPENS: return colours;
    case NUMMARKERS: return 0;
    case NUMFONTS: return offeredFonts;
    case NUMCOLORS: return colours;
    case PDEVICESIZE: return 0;
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS: return 0;  // the GDI draws them itself
    case TEXTCAPS: return 0x2004;  // TC_RA_ABLE | TC_CP_STROKE
    case CLIPCAPS: return CP_RECTANGLE;
    case RASTERCAPS: return caps.rasterCaps | (planes * bits == 8 ? RC_PALETTE : 0);
    case ASPECTX: return caps.aspectX;
    case ASPECTY: return caps.aspectY;
    case ASPECTXY: return caps.aspectXY;
    case LOGPIXELSX: return caps.logPixelsX;
    case LOGPIXELSY: return caps.logPixelsY;
    case SIZEPALETTE: return planes * bits == 8 ? 256 : 0;
    case NUMRESERVED: return planes * bits == 8 ? 20 : 0;
    case COLORRES: return planes * bits == 8 ? 18 : (planes * bits >= 24 ? 24 : 0);
    default: TraceUnhandled(Component::Gdi, "GetDeviceCaps index", index); return 0;
  }
}

}  // namespace orvanta::detail

int GetDeviceCaps(HDC dcHandle, int index) {
  const orvanta::detail::DeviceContext* dc = orvanta::detail::FindDC(dcHandle);
  return dc == nullptr ? 0 : orvanta::detail::DeviceCapability(*dc, index);
}
