// Snapshots of bitmaps as PNG files.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "gdi/bitmap.h"
#include "orvanta/snapshot.h"

namespace orvanta {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// Writes rows with libpng; everything that must be freed is made before
// the setjmp so that an error's longjmp skips no destructor.
bool WriteRows(FILE* file, const detail::Bitmap& bitmap, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const bool mono = bitmap.IsMonochrome();
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.Width()),
               static_cast<png_uint_32>(bitmap.Height()), mono ? 1 : 8,
               mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (!mono) png_set_bgr(png);
  if (bitmap.BitsPerPixel() == 32) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteBitmapPng(HBITMAP handle, const std::string& hostPath) {
  const detail::Bitmap* bitmap = detail::FindBitmap(handle);
  if (bitmap == nullptr || bitmap->Planes() != 1) return false;
  const int bits = bitmap->BitsPerPixel();
  if (bits != 1 && bits != 24 && bits != 32) return false;
  std::vector<png_bytep> rows;
  try {
    rows.resize(static_cast<size_t>(bitmap->Height()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // libpng only reads the rows it is given.
  auto* pixels = const_cast<detail::Bitmap*>(bitmap);
  for (int y = 0; y < bitmap->Height(); ++y) rows[static_cast<size_t>(y)] = pixels->Row(y);
  std::unique_ptr<FILE, FileCloser> file(std::fopen(hostPath.c_str(), "wb"));
  if (!file) return false;
  const bool written = WriteRows(file.get(), *bitmap, rows.data());
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) std::remove(hostPath.c_str());
  return written && closed;
}

}  // namespace orvanta
