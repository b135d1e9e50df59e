// Device-dependent bitmaps: creation and raw access to their bits.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/dc.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

namespace {

HBITMAP CreateWithBits(int width, int height, int planes, int bitsPerPixel, const void* bits) {
  const HBITMAP handle = NewBitmap(width, height, planes, bitsPerPixel);
  if (handle != 0 && bits != nullptr) {
    Bitmap* bitmap = FindBitmap(handle);
    std::memcpy(bitmap->Pixels(), bits, bitmap->SizeBytes());
    bitmap->ClearPadding();
  }
  return handle;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR* bits) {
  return CreateWithBits(width, height, planes, bitsPerPixel, bits);
}

HBITMAP CreateBitmapIndirect(const BITMAP FAR* description) {
  if (description == nullptr) return 0;
  const BITMAP& d = *description;
  if (d.bmBits == nullptr)
    return CreateWithBits(d.bmWidth, d.bmHeight, d.bmPlanes, d.bmBitsPixel, nullptr);
  // The given rows are bmWidthBytes apart; rows too short for the width
  // cannot be read.
  const HBITMAP handle = NewBitmap(d.bmWidth, d.bmHeight, d.bmPlanes, d.bmBitsPixel);
  Bitmap* bitmap = FindBitmap(handle);
  if (bitmap == nullptr) return handle;
  if (d.bmWidthBytes < bitmap->UsedRowBytes()) {
    DeleteObject(handle);
    return 0;
  }
  const auto* source = static_cast<const uint8_t*>(d.bmBits);
  for (int y = 0; y < bitmap->Height(); ++y)
    std::memcpy(bitmap->Row(y), source + static_cast<size_t>(y) * d.bmWidthBytes,
                static_cast<size_t>(bitmap->UsedRowBytes()));
  bitmap->ClearPadding();
  return handle;
}

HBITMAP CreateCompatibleBitmap(HDC dcHandle, int width, int height) {
  const DeviceContext* dc = FindDC(dcHandle);
  if (dc == nullptr) return 0;
  const PixelFormat format = CompatibleFormat(*dc);
  return NewBitmap(width, height, format.planes, format.bitsPerPixel);
}

LONG GetBitmapBits(HBITMAP handle, LONG bytes, void FAR* bits) {
  const Bitmap* bitmap = FindBitmap(handle);
  if (bitmap == nullptr || bits == nullptr || bytes <= 0) return 0;
  const size_t copied = std::min(static_cast<size_t>(bytes), bitmap->SizeBytes());
  std::memcpy(bits, bitmap->Pixels(), copied);
  return static_cast<LONG>(copied);
}

LONG SetBitmapBits(HBITMAP handle, DWORD bytes, const void FAR* bits) {
  Bitmap* bitmap = FindBitmap(handle);
  if (bitmap == nullptr || bits == nullptr || bytes == 0) return 0;
  const size_t copied =
      std::min({static_cast<size_t>(bytes), bitmap->SizeBytes(), static_cast<size_t>(INT32_MAX)});
  std::memcpy(bitmap->Pixels(), bits, copied);
  bitmap->ClearPadding();
  return static_cast<LONG>(copied);
}
