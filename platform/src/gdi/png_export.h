// Bitmaps written as PNG (orvanta/snapshot.h writes a file by name).
#pragma once

#include "win16/types.h"

namespace orvanta::detail {

// Writes the bitmap as PNG into an open file from its offset; the file stays
// open. False when the handle is no bitmap the writer takes or the writing
// failed.
bool WriteBitmapPngTo(HBITMAP bitmap, int fd);

}  // namespace orvanta::detail
