// Snapshots: a bitmap written as a PNG file on the host, for looking at
// what a program drew and for tests.
#pragma once

#include <string>

#include "orvanta/api.h"
#include "win16/types.h"

namespace orvanta {

// A monochrome bitmap becomes a 1-bit grey PNG (a set bit is white, as the
// screen shows it); a colour bitmap an 8-bit RGB PNG. False when the handle
// is not a bitmap or the file cannot be written.
ORVANTA_API bool WriteBitmapPng(HBITMAP bitmap, const std::string& hostPath);

}  // namespace orvanta
