// Snapshots of bitmaps as PNG files. A monochrome bitmap is 1-bit grey; a
// colour one of at most 256 colours (a desktop has a few dozen) has a
// palette of the fewest bits a pixel that hold them; any other is RGB. A
// snapshot is taken while the program waits, so it is written for speed:
// unfiltered rows at a fast zlib level (on desktops of text and of dithered
// pages, these were the fastest, and smaller than RGB at libpng's default).
#include "gdi/png_export.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gdi/bitmap.h"
#include "host_modules/png_calls.h"
#include "orvanta/snapshot.h"

namespace orvanta::detail {
namespace {

constexpr int kCompressionLevel = 2;
constexpr size_t kMaxPaletteColours = 256;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// What libpng is given: the header's fields and the rows, which point into
// the bitmap or into `packed`.
struct PngImage {
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  int colourType = PNG_COLOR_TYPE_RGB;
  bool bgr = false;
  bool filler = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> packed;
  std::vector<png_bytep> rows;
};

// The palette of a picture as it is read: colours (0xRRGGBB) to indexes in
// the order they come, in an open-addressed table four times the palette.
class ColourIndex {
 public:
  // The colour's index; -1 when it is new and the palette is full.
  int IndexOf(uint32_t colour) {
    size_t slot = (colour * 2654435761u) >> (32 - kSlotBits);
    for (;;) {
      Slot& s = slots_[slot];
      if (!s.used) {
        if (palette_.size() == kMaxPaletteColours) return -1;
        s = Slot{colour, static_cast<uint8_t>(palette_.size()), true};
        palette_.push_back(png_color{static_cast<png_byte>(colour >> 16),
                                     static_cast<png_byte>(colour >> 8),
                                     static_cast<png_byte>(colour)});
        return s.index;
      }
      if (s.colour == colour) return s.index;
      slot = (slot + 1) & (kSlots - 1);
    }
  }
  std::vector<png_color>& Palette() { return palette_; }

 private:
  static constexpr int kSlotBits = 10;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  struct Slot {
    uint32_t colour = 0;
    uint8_t index = 0;
    bool used = false;
  };
  std::array<Slot, kSlots> slots_{};
  std::vector<png_color> palette_;
};

// A colour bitmap (blue, green, red bytes, and a spare one at 32 bits) as
// palette indexes, packed at the fewest bits a pixel; false when it has
// more colours than a palette holds, or greys only: readers (netpbm) take a
// palette of greys for a grey picture, and a colour bitmap stays a colour
// one.
bool MakePaletteImage(const Bitmap& bitmap, PngImage& image) {
  const size_t width = static_cast<size_t>(bitmap.Width());
  const size_t height = static_cast<size_t>(bitmap.Height());
  const size_t bytesPerPixel = static_cast<size_t>(bitmap.BitsPerPixel() / 8);
  std::vector<uint8_t> indexes(width * height);
  ColourIndex colours;
  uint32_t last = 0;
  int lastIndex = -1;
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* pixel = bitmap.Row(static_cast<int>(y));
    uint8_t* out = indexes.data() + y * width;
    for (size_t x = 0; x < width; ++x, pixel += bytesPerPixel) {
      const uint32_t colour = uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
      if (colour != last || lastIndex < 0) {
        lastIndex = colours.IndexOf(colour);
        if (lastIndex < 0) return false;
        last = colour;
      }
      out[x] = static_cast<uint8_t>(lastIndex);
    }
  }
  const size_t count = colours.Palette().size();
  bool coloured = false;
  for (const png_color& c : colours.Palette())
    coloured = coloured || c.red != c.green || c.green != c.blue;
  if (!coloured) return false;
  const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
  image.bitDepth = depth;
  image.colourType = PNG_COLOR_TYPE_PALETTE;
  image.palette = std::move(colours.Palette());
  const size_t rowBytes = (width * static_cast<size_t>(depth) + 7) / 8;
  if (depth == 8) {
    image.packed = std::move(indexes);
  } else {
    // Leftmost pixel in the high bits, as PNG packs them.
    image.packed.assign(rowBytes * height, 0);
    const size_t perByte = static_cast<size_t>(8 / depth);
    for (size_t y = 0; y < height; ++y) {
      const uint8_t* in = indexes.data() + y * width;
      uint8_t* out = image.packed.data() + y * rowBytes;
      for (size_t x = 0; x < width; ++x) {
        const int shift = 8 - depth - static_cast<int>(x % perByte) * depth;
        out[x / perByte] = static_cast<uint8_t>(out[x / perByte] | in[x] << shift);
      }
    }
  }
  for (size_t y = 0; y < height; ++y) image.rows[y] = image.packed.data() + y * rowBytes;
  return true;
}

bool IsWritable(const Bitmap* bitmap) {
  if (bitmap == nullptr || bitmap->Planes() != 1) return false;
  const int bits = bitmap->BitsPerPixel();
  return bits == 1 || bits == 24 || bits == 32;
}

// The header and rows of a bitmap the writer takes.
void MakeImage(const Bitmap& bitmap, PngImage& image) {
  const int bits = bitmap.BitsPerPixel();
  image.width = bitmap.Width();
  image.height = bitmap.Height();
  image.rows.resize(static_cast<size_t>(image.height));
  if (bits != 1 && MakePaletteImage(bitmap, image)) return;
  image.bitDepth = bits == 1 ? 1 : 8;
  image.colourType = bits == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
  image.bgr = bits != 1;
  image.filler = bits == 32;
  // libpng only reads the rows it is given.
  auto* pixels = const_cast<Bitmap*>(&bitmap);
  for (int y = 0; y < image.height; ++y) image.rows[static_cast<size_t>(y)] = pixels->Row(y);
}

// Writes the image with libpng; everything that must be freed is made
// before the setjmp so that an error's longjmp skips no destructor.
bool WriteRows(FILE* file, PngImage& image) {
  const PngCalls* calls = HostModule<PngCalls>();
  if (calls == nullptr) return false;
  const PngCalls& png = *calls;
  png_structp writer =
      png.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (writer == nullptr) return false;
  png_infop info = png.png_create_info_struct(writer);
  if (info == nullptr) {
    png.png_destroy_write_struct(&writer, nullptr);
    return false;
  }
  if (setjmp(*png.png_set_longjmp_fn(writer, std::longjmp, sizeof(std::jmp_buf)))) {
    png.png_destroy_write_struct(&writer, &info);
    return false;
  }
  png.png_init_io(writer, file);
  png.png_set_IHDR(writer, info, static_cast<png_uint_32>(image.width),
                   static_cast<png_uint_32>(image.height), image.bitDepth, image.colourType,
                   PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty())
    png.png_set_PLTE(writer, info, image.palette.data(), static_cast<int>(image.palette.size()));
  png.png_set_compression_level(writer, kCompressionLevel);
  png.png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png.png_write_info(writer, info);
  if (image.bgr) png.png_set_bgr(writer);
  if (image.filler) png.png_set_filler(writer, 0, PNG_FILLER_AFTER);
  png.png_write_image(writer, image.rows.data());
  png.png_write_end(writer, nullptr);
  png.png_destroy_write_struct(&writer, &info);
  return true;
}

}  // namespace

bool WriteBitmapPngTo(HBITMAP handle, int fd) {
  const Bitmap* bitmap = FindBitmap(handle);
  if (!IsWritable(bitmap)) return false;
  PngImage image;
  try {
    MakeImage(*bitmap, image);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int copy = dup(fd);
  if (copy < 0) return false;
  std::unique_ptr<FILE, FileCloser> file(fdopen(copy, "wb"));
  if (!file) {
    close(copy);
    return false;
  }
  const bool written = WriteRows(file.get(), image);
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace orvanta::detail

namespace orvanta {

// The picture is made in a new file beside the name and then put in its
// place, so that no file or link already there is written through.
bool WriteBitmapPng(HBITMAP handle, const std::string& hostPath) {
  if (!detail::IsWritable(detail::FindBitmap(handle))) return false;
  std::string made = hostPath + ".XXXXXX";
  const int fd = mkstemp(made.data());
  if (fd < 0) return false;
  const bool written = detail::WriteBitmapPngTo(handle, fd);
  const bool ok = close(fd) == 0 && written && std::rename(made.c_str(), hostPath.c_str()) == 0;
  if (!ok) unlink(made.c_str());
  return ok;
}

}  // namespace orvanta
