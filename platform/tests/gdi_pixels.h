// Small helpers of the GDI drawing tests: bitmaps made from and read back
// into plain pixel arrays, and DCs that own them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "win16/win16.h"

namespace gdi_test {

// Rows top first, as GetBitmapBits gives them.
struct Pixels {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 1;
  int stride = 0;
  std::vector<uint8_t> bytes;

  static int StrideOf(int width, int bpp) { return (width * bpp + 15) / 16 * 2; }
  Pixels() = default;
  Pixels(int w, int h, int bpp)
      : width(w),
        height(h),
        bitsPerPixel(bpp),
        stride(StrideOf(w, bpp)),
        bytes(static_cast<size_t>(stride) * h, 0) {}
  bool Bit(int x, int y) const { return (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1; }
  void SetBit(int x, int y, bool on) {
    uint8_t& b = bytes[y * stride + x / 8];
    b = on ? (b | (0x80 >> (x % 8))) : (b & ~(0x80 >> (x % 8)));
  }
  uint8_t* Pixel(int x, int y) { return &bytes[y * stride + x * 3]; }
  const uint8_t* Pixel(int x, int y) const { return &bytes[y * stride + x * 3]; }
  // A monochrome picture as text: '#' for 0 (black), '.' for 1 (white).
  std::string Text() const {
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) s += Bit(x, y) ? '.' : '#';
      s += '\n';
    }
    return s;
  }
};

inline Pixels RandomPixels(int w, int h, int bpp, uint32_t seed) {
  Pixels p(w, h, bpp);
  std::mt19937 random(seed);
  for (auto& b : p.bytes) b = static_cast<uint8_t>(random());
  // Padding bits stay 0, as the bitmap keeps them.
  const int usedBits = w * bpp;
  for (int y = 0; y < h; ++y)
    for (int bit = usedBits; bit < p.stride * 8; ++bit)
      p.bytes[y * p.stride + bit / 8] &= static_cast<uint8_t>(~(0x80 >> (bit % 8)));
  return p;
}

inline Pixels Read(HBITMAP bitmap) {
  BITMAP d{};
  GetObject(bitmap, sizeof d, &d);
  Pixels p(d.bmWidth, d.bmHeight, d.bmBitsPixel);
  GetBitmapBits(bitmap, static_cast<LONG>(p.bytes.size()), p.bytes.data());
  return p;
}

// A memory DC with its own bitmap selected, released at the end.
class Canvas {
 public:
  explicit Canvas(const Pixels& p) {
    dc_ = CreateCompatibleDC(0);
    bitmap_ = CreateBitmap(p.width, p.height, 1, p.bitsPerPixel, p.bytes.data());
    old_ = SelectObject(dc_, bitmap_);
  }
  Canvas(int w, int h, int bpp) : Canvas(Pixels(w, h, bpp)) {}
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  Pixels Get() const { return Read(bitmap_); }
  void Set(const Pixels& p) {
    SetBitmapBits(bitmap_, static_cast<DWORD>(p.bytes.size()), p.bytes.data());
  }

 private:
  HDC dc_ = 0;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
};

// A monochrome canvas drawn from text ('#' black, '.' white).
inline Pixels FromText(const std::vector<std::string>& rows) {
  Pixels p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.SetBit(x, y, rows[y][x] != '#');
  return p;
}

inline std::string Join(const std::vector<std::string>& rows) {
  std::string s;
  for (const auto& r : rows) s += r + "\n";
  return s;
}

}  // namespace gdi_test
