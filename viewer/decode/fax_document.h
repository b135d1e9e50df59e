// The viewer's record of the open fax file and its page on display.
#pragma once

#include <cstdint>

#include "win16/win16.h"

// FileKind codes.
constexpr int16_t FILEKIND_TIFF = 2;
constexpr int16_t FILEKIND_RAW_FIRST = 7;
constexpr int16_t FILEKIND_RAW_LAST = 11;

// The run lengths of every line of the page on display, one RunList after
// the other, in a growable movable global block.
struct RunStore {
  HGLOBAL block = 0;
  uint32_t entryCount = 0;  // 16-bit entries stored
  uint32_t capacity = 0;    // bytes
};

struct FaxDocument {
  // Load fields, in their order in the record.
  char filePath[256] = {};
  HBITMAP displayedBitmap = 0;
  HGLOBAL bitmapInfo = 0;   // 48-byte BITMAPINFO with two colours
  int16_t rotationState = 0;
  RunStore runStore;
  HBITMAP unrotatedBitmap = 0;
  HBITMAP rotatedViews[3] = {0, 0, 0};  // quarter, half, three-quarter turn
  int16_t fileKind = 0;
  int16_t pageCount = 0;
  int16_t currentPage = 0;
  int16_t photometric = 0;
  int16_t highResolution = 0;
  // View fields follow as the shell needs them.
};

// The one document of the viewer.
extern FaxDocument g_FaxDocument;
