// The device context object behind an HDC. Memory DCs draw into the bitmap
// selected in them; the drawing state (objects, colours, mapping) lives
// here so that every drawing call finds it in one place.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gdi/regions.h"
#include "win16/types.h"

namespace orvanta::detail {

class Bitmap;

enum class DeviceKind {
  Memory,   // draws into its selected bitmap
  Display,  // a window or the screen
  Printer,
};

// How a device keeps its pixels: what bitmaps compatible with it are.
struct PixelFormat {
  int planes = 1;
  int bitsPerPixel = 1;
};

// The screen's format: true colour, so every colour a program asks for is
// kept exactly.
inline constexpr PixelFormat kDisplayFormat{1, 24};

struct DeviceCaps;    // gdi/device_caps.h
class PrinterDevice;  // print/printer_device.h

struct DeviceContext {
  DeviceKind kind = DeviceKind::Memory;
  // The window of a display DC (0: the screen). A DC got with GetDC goes
  // back with ReleaseDC, never with DeleteDC.
  HWND window = 0;
  bool fromGetDC = false;

  // Selected objects. A memory DC always holds a bitmap (the stock 1x1
  // monochrome one until the program selects its own).
  HBITMAP bitmap = 0;
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HPALETTE palette = 0;

  // Colours and modes with their defaults in a new DC.
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF backgroundColor = RGB(255, 255, 255);
  int backgroundMode = 2;  // OPAQUE
  int rop2 = 13;           // R2_COPYPEN
  int stretchMode = 1;     // BLACKONWHITE
  int mapMode = 1;         // MM_TEXT
  POINT windowOrigin{0, 0};
  POINT viewportOrigin{0, 0};
  SIZE windowExtent{1, 1};
  SIZE viewportExtent{1, 1};
  POINT currentPosition{0, 0};

  // Where a display DC draws: a 24-bit surface (null: the desktop) and the
  // surface pixel of device point (0, 0). The windowing layer points a
  // window's DC at its part of the desktop; a printer its DC at the band.
  Bitmap* surface = nullptr;
  POINT surfaceOrigin{0, 0};

  // Clipping, in device coordinates: the program's clip region, and the
  // system's (a window's visible or update region, set by the windowing
  // layer). Drawing touches only pixels inside both that are set.
  std::optional<Region> clipRegion;
  std::optional<Region> systemClip;

  // States kept by SaveDC, oldest first; each holds no saved states itself.
  std::vector<DeviceContext> savedStates;

  UINT textAlign = 0;  // TA_LEFT | TA_TOP
  // A printer's capabilities as its driver gives them; null: those of the
  // kind of device (GetDeviceCaps).
  std::shared_ptr<const DeviceCaps> deviceCaps;
  // The printer of a printer DC, which points `surface` at the band or
  // page being drawn (null outside a job) and goes with the DC.
  std::shared_ptr<PrinterDevice> printer;
};

// The DC of a handle, nullptr for anything else.
DeviceContext* FindDC(HDC handle);

// `use(dc)` on the DC of a handle; `failure` for anything else.
template <class T, class Use>
T WithDC(HDC handle, T failure, Use&& use) {
  DeviceContext* dc = FindDC(handle);
  return dc == nullptr ? failure : use(*dc);
}

// A new DC of the kind with the stock objects a DC starts with selected
// (a memory DC: the 1x1 monochrome bitmap), registered; 0 when that fails.
HDC NewDC(DeviceKind kind);

// Registers a DC; 0 when the handle space is full.
HDC AddDC(std::unique_ptr<DeviceContext> dc);

// The format of bitmaps compatible with the DC: a memory DC's is that of
// its selected bitmap, a display's the screen's.
PixelFormat CompatibleFormat(const DeviceContext& dc);

// True when a pen, brush, font or palette is selected into some DC.
bool IsSelectedInAnyDC(HGDIOBJ object);

// Forgets a DC; what was selected in it is released, not deleted.
bool RemoveDC(HDC handle);

int LiveDCs();

}  // namespace orvanta::detail
