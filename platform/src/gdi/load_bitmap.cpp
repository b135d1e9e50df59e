// LoadBitmap: a module's picture made into a bitmap through the public GDI
// calls, monochrome when the picture is only black and white.
#include <cstring>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/dib_format.h"
#include "guarded.h"
#include "kernel/modules.h"
#include "kernel/pixel_art.h"
#include "orvanta/scoped.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

HBITMAP BitmapOfPixelArt(const PixelArtImage& image) {
  const int bitsPerPixel = image.blackAndWhite ? 1 : 24;
  const auto stride = static_cast<size_t>(Bitmap::StrideFor(image.width, 1, bitsPerPixel));
  std::vector<BYTE> bits(stride * static_cast<size_t>(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    BYTE* row = bits.data() + stride * static_cast<size_t>(y);
    for (int x = 0; x < image.width; ++x) {
      const PixelLegend& p =
          image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                       static_cast<size_t>(x)];
      if (bitsPerPixel == 1) {
        if (p.red != 0) row[x / 8] = static_cast<BYTE>(row[x / 8] | (0x80 >> (x % 8)));  // white
      } else {
        row[x * 3] = p.blue;
        row[x * 3 + 1] = p.green;
        row[x * 3 + 2] = p.red;
      }
    }
  }
  return CreateBitmap(image.width, image.height, 1, static_cast<UINT>(bitsPerPixel), bits.data());
}

// A packed DIB: its header, colour table and bits, all checked to lie
// within the resource's bytes.
HBITMAP BitmapOfPackedDib(const BYTE* dib, DWORD size) {
  BITMAPINFOHEADER header{};
  if (dib == nullptr || size < sizeof header) return 0;
  std::memcpy(&header, dib, sizeof header);
  if (!IsDibHeaderSize(header.biSize) || header.biSize > size) return 0;
  const std::optional<DibLayout> layout = LayoutOf(header);
  if (!layout || layout->width <= 0 || layout->height <= 0) return 0;
  const size_t bitsOffset =
      header.biSize + static_cast<size_t>(layout->colorCount) * sizeof(RGBQUAD);
  if (bitsOffset > size) return 0;
  const size_t bitsSize = layout->stride * static_cast<size_t>(layout->height);
  if (bitsSize > size - bitsOffset) return 0;
  // Copied so that the header and table are suitably aligned.
  std::vector<DWORD> info((bitsOffset + sizeof(DWORD) - 1) / sizeof(DWORD) + 1, 0);
  std::memcpy(info.data(), dib, bitsOffset);
  const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
  std::vector<BYTE> bits(dib + bitsOffset, dib + bitsOffset + bitsSize);
  const WindowDc screen(0);
  if (layout->bitCount == 1) {
    GdiObject<HBITMAP> bitmap(CreateBitmap(layout->width, layout->height, 1, 1, nullptr));
    if (bitmap && SetDIBits(screen.Get(), bitmap.Get(), 0, static_cast<UINT>(layout->height),
                            bits.data(), bitmapInfo, DIB_RGB_COLORS) == 0)
      return 0;
    return bitmap.Release();
  }
  return CreateDIBitmap(screen.Get(), &bitmapInfo->bmiHeader, CBM_INIT, bits.data(), bitmapInfo,
                        DIB_RGB_COLORS);
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  // The resource's pixels are copied while they are read.
  return Guarded(Component::Gdi, "LoadBitmap", 0, HBITMAP{0}, [&]() -> HBITMAP {
    const BitmapResource* resource = FindBitmapResource(instance, name);
    if (resource == nullptr) return 0;
    if (resource->rows != nullptr) {
      const std::optional<PixelArtImage> image = DecodePixelArt(*resource);
      return image ? BitmapOfPixelArt(*image) : 0;
    }
    return BitmapOfPackedDib(resource->dib, resource->dibSize);
  });
}
