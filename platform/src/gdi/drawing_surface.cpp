#include "gdi/drawing_surface.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "display/presenter.h"
#include "gdi/colours.h"
#include "gdi/drawing_tools.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

// An 8x8 ordered-dither threshold matrix (each of 0..63 once).
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

uint64_t RepeatByte(uint8_t byte) { return uint64_t{byte} * 0x0101010101010101ULL; }

bool IsDrawable(const Bitmap& b) {
  return b.Planes() == 1 && (b.BitsPerPixel() == 1 || b.BitsPerPixel() == 24);
}

// The desktop's pages are all about to be painted, most of them read
// before they are written: one call puts them in place instead of a fault
// on each (two where the page is read first, the second flushing the TLB
// of every CPU the process's threads run on).
std::unique_ptr<Bitmap> NewDesktop(int width, int height) {
  std::unique_ptr<Bitmap> desktop = Bitmap::Create(width, height, 1, 24);
  if (!desktop) return desktop;
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(desktop->Pixels());
  const uintptr_t first = (begin + page - 1) / page * page;
  const uintptr_t end = (begin + desktop->SizeBytes()) / page * page;
  // An older kernel refuses the advice: the pages then come as they are used.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
  return desktop;
}

std::unique_ptr<Bitmap>& DesktopSlot() {
  static std::unique_ptr<Bitmap> desktop = [] {
    const int metricWidth = GetSystemMetrics(SM_CXSCREEN);
    const int metricHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = metricWidth > 0 ? metricWidth : kDesktopWidth;
    const int height = metricHeight > 0 ? metricHeight : kDesktopHeight;
    // The host window, if one is to show it, is made while the program
    // draws its first picture.
    display::PrepareHostWindow(width, height);
    return NewDesktop(width, height);
  }();
  return desktop;
}

}  // namespace

Bitmap* DesktopSurface() { return DesktopSlot().get(); }

bool ResizeDesktopSurface(int width, int height) {
  std::unique_ptr<Bitmap> resized = NewDesktop(width, height);
  if (!resized) return false;
  if (const Bitmap* old = DesktopSlot().get()) {
    const int rows = std::min(height, old->Height());
    const size_t bytes = static_cast<size_t>(std::min(width, old->Width())) * 3;
    for (int y = 0; y < rows; ++y) std::copy_n(old->Row(y), bytes, resized->Row(y));
  }
  DesktopSlot() = std::move(resized);
  return true;
}

Bitmap* PixelsOf(const DeviceContext& dc) {
  switch (dc.kind) {
    case DeviceKind::Memory: return FindBitmap(dc.bitmap);
    case DeviceKind::Display: return dc.surface != nullptr ? dc.surface : DesktopSurface();
    case DeviceKind::Printer: return dc.surface;
  }
  return nullptr;
}

RECT DeviceBounds(const DeviceContext& dc, const Bitmap& pixels) {
  return RECT{-dc.surfaceOrigin.x, -dc.surfaceOrigin.y, pixels.Width() - dc.surfaceOrigin.x,
              pixels.Height() - dc.surfaceOrigin.y};
}

Region VisibleRegion(const DeviceContext& dc, const Bitmap& pixels) {
  Region visible(DeviceBounds(dc, pixels));
  if (dc.systemClip) visible = Region::Combine(visible, *dc.systemClip, RGN_AND);
  if (dc.clipRegion) visible = Region::Combine(visible, *dc.clipRegion, RGN_AND);
  return visible;
}

DrawTarget TargetOf(const DeviceContext& dc) {
  DrawTarget target;
  Bitmap* pixels = PixelsOf(dc);
  if (pixels == nullptr || !IsDrawable(*pixels)) return target;
  target.pixels = pixels;
  target.origin = dc.surfaceOrigin;
  target.visible = VisibleRegion(dc, *pixels);
  return target;
}

bool MonochromeBitOf(COLORREF c) { return NearerWhite(GetRValue(c), GetGValue(c), GetBValue(c)); }

PatternRow SolidPattern(COLORREF colour, const Bitmap& pixels, int y, bool dither) {
  PatternRow row;
  colour &= 0x00FFFFFF;
  if (pixels.BitsPerPixel() == 24) {
    const uint8_t bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    for (int phase = 0; phase < 3; ++phase) {
      uint64_t w = 0;
      for (int i = 0; i < 8; ++i) w = (w << 8) | bgr[(phase + i) % 3];
      row.words[phase] = w;
    }
    return row;
  }
  uint8_t bits;
  if (colour == RGB(0, 0, 0) || colour == RGB(255, 255, 255) || !dither) {
    bits = MonochromeBitOf(colour) ? 0xFF : 0x00;
  } else {
    const int luminance =
        (299 * GetRValue(colour) + 587 * GetGValue(colour) + 114 * GetBValue(colour)) / 1000;
    const int level = (luminance * 64 + 127) / 255;  // white pixels of 64
    bits = 0;
    for (int x = 0; x < 8; ++x)
      if (kBayer[y & 7][x] < level) bits = static_cast<uint8_t>(bits | (0x80 >> x));
  }
  row.words[0] = row.words[1] = row.words[2] = RepeatByte(bits);
  return row;
}

bool BrushPattern(HBRUSH handle, const Bitmap& pixels, int y, PatternRow& pattern) {
  const Brush* brush = FindBrush(handle);
  if (brush == nullptr || brush->description.lbStyle != BS_SOLID) return false;
  pattern = SolidPattern(brush->description.lbColor, pixels, y, true);
  return true;
}

namespace {

template <class PatternOf>
void Fill(const DrawTarget& target, const RECT& deviceRect, uint8_t ropIndex,
          PatternOf&& patternOf) {
  if (target.pixels == nullptr) return;
  Bitmap& pixels = *target.pixels;
  const int bpp = pixels.BitsPerPixel();
  for (const RECT& clip : target.visible.Rects()) {
    const RECT r = Intersection(clip, deviceRect);
    if (IsEmptyRect(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      const int py = y + target.origin.y;
      PatternRow pattern;
      if (!patternOf(py, pattern)) return;
      const int64_t first = static_cast<int64_t>(r.left + target.origin.x) * bpp;
      const int64_t end = static_cast<int64_t>(r.right + target.origin.x) * bpp;
      CombineRow(pixels.Row(py), static_cast<size_t>(pixels.Stride()), first, end, SourceRow{},
                 pattern, ropIndex);
    }
  }
}

}  // namespace

void FillDeviceRect(const DrawTarget& target, const RECT& deviceRect, uint8_t ropIndex,
                    HBRUSH brush) {
  if (target.pixels == nullptr) return;
  const bool needsPattern = RopUsesPattern(ropIndex);
  Fill(target, deviceRect, ropIndex, [&](int y, PatternRow& pattern) {
    return !needsPattern || BrushPattern(brush, *target.pixels, y, pattern);
  });
}

void FillDeviceRectSolid(const DrawTarget& target, const RECT& deviceRect, uint8_t ropIndex,
                         COLORREF colour, bool dither) {
  if (target.pixels == nullptr) return;
  Fill(target, deviceRect, ropIndex, [&](int y, PatternRow& pattern) {
    pattern = SolidPattern(colour, *target.pixels, y, dither);
    return true;
  });
}

}  // namespace orvanta::detail
