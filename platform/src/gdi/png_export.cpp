// Snapshots of bitmaps as PNG files. A monochrome bitmap is 1-bit grey; a
// colour one of at most 256 colours (a desktop has a few dozen) has a
// palette of the fewest bits a pixel that hold them; any other is RGB. A
// snapshot is taken while the program waits, so it is written for speed:
// unfiltered rows at a fast zlib level (on desktops of text and of dithered
// pages, these were the fastest, and smaller than RGB at libpng's default).
#include "gdi/png_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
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

// A pixel of a colour bitmap (blue, green, red bytes) as 0xRRGGBB.
uint32_t ColourAt(const uint8_t* pixel) {
  return uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
}

// Calls `take(index)` for each pixel of a row in turn, looking up only a
// colour that differs from the pixel before; false when a colour is new
// and the palette is full.
template <typename Take>
bool IndexRow(const uint8_t* pixel, size_t width, size_t bytesPerPixel, ColourIndex& colours,
              Take&& take) {
  if (width == 0) return true;
  uint32_t last = ColourAt(pixel);
  int index = colours.IndexOf(last);
  if (index < 0) return false;
  for (size_t x = 0; x < width; ++x, pixel += bytesPerPixel) {
    const uint32_t colour = ColourAt(pixel);
    if (colour != last) {
      index = colours.IndexOf(colour);
      if (index < 0) return false;
      last = colour;
    }
    take(index);
  }
  return true;
}

// A colour bitmap (blue, green, red bytes, and a spare one at 32 bits) as
// palette indexes, packed at the fewest bits a pixel; false when it has
// more colours than a palette holds, or greys only: readers (netpbm) take a
// palette of greys for a grey picture, and a colour bitmap stays a colour
// one. The palette is gathered first, so that the rows are packed at once
// at their depth.
bool MakePaletteImage(const Bitmap& bitmap, PngImage& image) {
  const size_t width = static_cast<size_t>(bitmap.Width());
  const size_t height = static_cast<size_t>(bitmap.Height());
  const size_t bytesPerPixel = static_cast<size_t>(bitmap.BitsPerPixel() / 8);
  ColourIndex colours;
  for (size_t y = 0; y < height; ++y)
    if (!IndexRow(bitmap.Row(static_cast<int>(y)), width, bytesPerPixel, colours, [](int) {}))
      return false;
  const size_t count = colours.Palette().size();
  bool coloured = false;
  for (const png_color& c : colours.Palette())
    coloured = coloured || c.red != c.green || c.green != c.blue;
  if (!coloured) return false;
  const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
  const size_t rowBytes = (width * static_cast<size_t>(depth) + 7) / 8;
  image.packed.resize(rowBytes * height);
  for (size_t y = 0; y < height; ++y) {
    // Leftmost pixel in the high bits, as PNG packs them.
    uint8_t* out = image.packed.data() + y * rowBytes;
    unsigned pending = 0;
    int bits = 0;
    IndexRow(bitmap.Row(static_cast<int>(y)), width, bytesPerPixel, colours, [&](int index) {
      pending = pending << depth | static_cast<unsigned>(index);
      bits += depth;
      if (bits == 8) {
        *out++ = static_cast<uint8_t>(pending);
        pending = 0;
        bits = 0;
      }
    });
    if (bits != 0) *out = static_cast<uint8_t>(pending << (8 - bits));
    image.rows[y] = image.packed.data() + y * rowBytes;
  }
  image.bitDepth = depth;
  image.colourType = PNG_COLOR_TYPE_PALETTE;
  image.palette = std::move(colours.Palette());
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

// Writes the bitmap into an open file from its offset.
bool WritePngTo(const Bitmap& bitmap, int fd) {
  PngImage image;
  try {
    MakeImage(bitmap, image);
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

}  // namespace

bool WriteBitmapPngTo(HBITMAP handle, int fd) {
  const Bitmap* bitmap = FindBitmap(handle);
  return IsWritable(bitmap) && WritePngTo(*bitmap, fd);
}

// The file is made anew, exclusively: what had the name before, a file or
// a link, is removed first, so nothing is written through a link; a
// folder, device or pipe of that name is left alone and refused. (Made
// beside the name and renamed over it instead, the file cost a flush of
// its data on ext4, which guards a file replaced that way.)
bool WritePngFile(const Bitmap& bitmap, const std::string& hostPath) {
  if (!IsWritable(&bitmap)) return false;
  struct stat existing {};
  if (lstat(hostPath.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return false;
    if (unlink(hostPath.c_str()) != 0) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WritePngTo(bitmap, fd);
  const bool ok = close(fd) == 0 && written;
  if (!ok) unlink(hostPath.c_str());
  return ok;
}

}  // namespace orvanta::detail

namespace orvanta {

bool WriteBitmapPng(HBITMAP handle, const std::string& hostPath) {
  const detail::Bitmap* bitmap = detail::FindBitmap(handle);
  return bitmap != nullptr && detail::WritePngFile(*bitmap, hostPath);
}

}  // namespace orvanta
