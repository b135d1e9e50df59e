// Bitmaps written as PNG (orvanta/snapshot.h writes a file by name).
#pragma once

#include <string>

#include "gdi/bitmap.h"
#include "win16/types.h"

namespace orvanta::detail {

// Writes the bitmap as PNG into an open file from its offset; the file stays
// open. False when the handle is no bitmap the writer takes or the writing
// failed.
bool WriteBitmapPngTo(HBITMAP bitmap, int fd);

// Writes pixels as a PNG file of that name, in place of a file or link
// there; false when they are of a format the writer does not take or the
// file cannot be written.
bool WritePngFile(const Bitmap& bitmap, const std::string& hostPath);

}  // namespace orvanta::detail
