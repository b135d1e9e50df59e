// The calls of libpng that write snapshots, through the `png` module.
#pragma once

#include <png.h>

#include "host_modules/host_module.h"

// clang-format off
#define ORVANTA_PNG_CALLS(X) \
  X(png_create_write_struct) X(png_create_info_struct) X(png_destroy_write_struct) \
  X(png_set_longjmp_fn) X(png_init_io) X(png_set_IHDR) X(png_set_PLTE) X(png_set_bgr) \
  X(png_set_filler) X(png_set_compression_level) X(png_set_filter) X(png_write_info) \
  X(png_write_image) X(png_write_end)
// clang-format on

namespace orvanta::detail {

struct PngCalls {
  static constexpr const char* kModule = "png";
  ORVANTA_PNG_CALLS(ORVANTA_HOST_CALL_MEMBER)
};

}  // namespace orvanta::detail
