#include "gdi/bitmap.h"

#include <cstring>
#include <new>

#include "faults.h"
#include "gdi/dib_format.h"
#include "handle_space.h"

namespace orvanta::detail {
namespace {

constexpr int kMaxDimension = 32767;
// More pixel storage than this is refused as absurd rather than attempted.
constexpr int64_t kMaxStorageBytes = int64_t{256} << 20;

// A bitmap keeps one plane of any depth a DIB can have.
bool IsStorageFormat(int planes, int bitsPerPixel) {
  return planes == 1 && IsDibBitCount(bitsPerPixel);
}

struct BitmapTable {
  HandleTable<Bitmap> table{HandleKind::Bitmap};
  HBITMAP stock = 0;
};

BitmapTable& Bitmaps() {
  // Lives until the process ends: libraries call in from their unload code.
  static BitmapTable& bitmaps = *new BitmapTable;
  return bitmaps;
}

}  // namespace

int64_t Bitmap::StrideFor(int width, int planes, int bitsPerPixel) {
  const int64_t bits = static_cast<int64_t>(width) * planes * bitsPerPixel;
  return (bits + 15) / 16 * 2;
}

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int planes, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return nullptr;
  if (!IsStorageFormat(planes, bitsPerPixel)) return nullptr;
  const int64_t stride = StrideFor(width, planes, bitsPerPixel);
  if (stride * height > kMaxStorageBytes) return nullptr;
  // calloc: large zeroed blocks come straight from the system untouched.
  std::unique_ptr<uint8_t[], FreeStorage> pixels(
      static_cast<uint8_t*>(std::calloc(static_cast<size_t>(stride), static_cast<size_t>(height))));
  if (!pixels) return nullptr;
  try {
    return std::unique_ptr<Bitmap>(new Bitmap(width, height, planes, bitsPerPixel,
                                              static_cast<int>(stride), std::move(pixels)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int Bitmap::UsedRowBytes() const {
  return static_cast<int>((static_cast<int64_t>(width_) * planes_ * bitsPerPixel_ + 7) / 8);
}

void Bitmap::ClearPadding() {
  const int used = UsedRowBytes();
  const int tailBits =
      static_cast<int>((static_cast<int64_t>(width_) * planes_ * bitsPerPixel_) % 8);
  const uint8_t tailMask = tailBits == 0 ? 0xFF : static_cast<uint8_t>(0xFF << (8 - tailBits));
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = Row(y);
    row[used - 1] &= tailMask;
    std::memset(row + used, 0, static_cast<size_t>(stride_ - used));
  }
}

Bitmap* FindBitmap(HBITMAP handle) { return Bitmaps().table.Find(handle); }

HBITMAP AddBitmap(std::unique_ptr<Bitmap> bitmap) {
  if (!bitmap) return 0;
  try {
    return Bitmaps().table.Add(std::move(bitmap));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

HBITMAP NewBitmap(int width, int height, int planes, int bitsPerPixel) {
  if (ShouldFail(testing::Fault::CreateBitmap)) return 0;
  return AddBitmap(Bitmap::Create(width, height, planes, bitsPerPixel));
}

HBITMAP StockMonochromeBitmap() {
  BitmapTable& bitmaps = Bitmaps();
  if (bitmaps.stock == 0) {
    auto bitmap = Bitmap::Create(1, 1, 1, 1);
    if (!bitmap) return 0;
    bitmap->stock = true;
    bitmaps.stock = AddBitmap(std::move(bitmap));
  }
  return bitmaps.stock;
}

bool DeleteBitmap(HBITMAP handle) {
  const Bitmap* bitmap = FindBitmap(handle);
  if (bitmap == nullptr || bitmap->stock || bitmap->selectedInto != 0) return false;
  return Bitmaps().table.Remove(handle);
}

int LiveBitmaps() {
  const BitmapTable& bitmaps = Bitmaps();
  return bitmaps.table.Count() - (bitmaps.stock != 0 ? 1 : 0);
}

}  // namespace orvanta::detail
