// The bitmap object behind an HBITMAP, as the rest of the layer sees it.
// Pixels are kept in the device-dependent layout the programs see through
// GetBitmapBits: rows top first, each row padded to a whole number of
// 16-bit words, the first pixel in the high bits of a row's first byte.
// Padding bits beyond the width are always 0, so rows compare and copy
// as plain bytes. A 24-bit pixel is three bytes: blue, green, red.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "win16/types.h"

namespace orvanta::detail {

class Bitmap {
 public:
  // nullptr when the size or format is not one a bitmap can have, or the
  // host cannot give the storage. The pixels start at 0.
  static std::unique_ptr<Bitmap> Create(int width, int height, int planes, int bitsPerPixel);

  // Bytes of a word-aligned row of this format.
  static int64_t StrideFor(int width, int planes, int bitsPerPixel);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Planes() const { return planes_; }
  int BitsPerPixel() const { return bitsPerPixel_; }
  bool IsMonochrome() const { return planes_ == 1 && bitsPerPixel_ == 1; }
  int Stride() const { return stride_; }
  size_t SizeBytes() const { return static_cast<size_t>(stride_) * static_cast<size_t>(height_); }

  uint8_t* Row(int y) { return pixels_.get() + static_cast<size_t>(y) * stride_; }
  const uint8_t* Row(int y) const { return pixels_.get() + static_cast<size_t>(y) * stride_; }
  uint8_t* Pixels() { return pixels_.get(); }
  const uint8_t* Pixels() const { return pixels_.get(); }

  // Bytes of a row that hold pixels; the last of them may be partly padding.
  int UsedRowBytes() const;
  // Sets the padding bits and bytes of every row to 0, after a raw copy.
  void ClearPadding();

  // The memory DC this bitmap is selected into, 0 when none. A bitmap is
  // in at most one DC at a time; stock bitmaps are exempt.
  HDC selectedInto = 0;
  bool stock = false;

 private:
  struct FreeStorage {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  Bitmap(int width, int height, int planes, int bitsPerPixel, int stride,
         std::unique_ptr<uint8_t[], FreeStorage> pixels)
      : width_(width),
        height_(height),
        planes_(planes),
        bitsPerPixel_(bitsPerPixel),
        stride_(stride),
        pixels_(std::move(pixels)) {}

  int width_;
  int height_;
  int planes_;
  int bitsPerPixel_;
  int stride_;
  std::unique_ptr<uint8_t[], FreeStorage> pixels_;
};

// The bitmap of a handle, nullptr for anything else.
Bitmap* FindBitmap(HBITMAP handle);

// Registers a new bitmap; 0 when the handle space is full (the bitmap is
// then dropped).
HBITMAP AddBitmap(std::unique_ptr<Bitmap> bitmap);

// Creates and registers a bitmap, honouring injected creation faults.
HBITMAP NewBitmap(int width, int height, int planes, int bitsPerPixel);

// The 1x1 monochrome bitmap every new memory DC starts with.
HBITMAP StockMonochromeBitmap();

// Deletes a bitmap that is neither stock nor selected; false otherwise.
bool DeleteBitmap(HBITMAP handle);

int LiveBitmaps();  // without the stock bitmap

}  // namespace orvanta::detail
