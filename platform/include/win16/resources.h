// A program's resources, kept as data beside its code and handed to the
// layer under its module's instance handle.
#pragma once

#include "win16/types.h"

struct StringResource {
  UINT id;
  LPCSTR text;  // Windows-1252 bytes
};

// One colour of a pixel-art picture: the character that paints it.
struct PixelLegend {
  char symbol;
  BYTE red;
  BYTE green;
  BYTE blue;
};

// A picture, found by LoadBitmap under its name (any case) or under
// MAKEINTRESOURCE(id). It is either pixel art, `height` rows of `width`
// characters each from the legend, top row first, or a packed DIB (a
// BITMAPINFOHEADER, its colour table, then its bits).
struct BitmapResource {
  LPCSTR name = nullptr;  // nullptr: found by id only
  WORD id = 0;            // 0: found by name only
  const char* const* rows = nullptr;
  int width = 0;
  int height = 0;
  const PixelLegend* legend = nullptr;
  int legendCount = 0;
  const BYTE* dib = nullptr;  // used when there are no rows
  DWORD dibSize = 0;
};

// Defined with the dialog manager (win16/dialogs.h) and the menus
// (win16/menus.h).
struct DialogResource;
struct MenuResource;
struct AcceleratorResource;

// Cursors and icons are 32 rows of 32 characters, top row first: '.'
// transparent, 'X' black, 'O' white, '~' inverts what is under it. Found by
// name (any case; "#123" is id 123) or MAKEINTRESOURCE(id).
struct CursorResource {
  LPCSTR name = nullptr;  // nullptr: found by id only
  WORD id = 0;            // 0: found by name only
  const char* const* rows = nullptr;
  int hotspotX = 0;
  int hotspotY = 0;
};

struct IconResource {
  LPCSTR name = nullptr;
  WORD id = 0;
  const char* const* rows = nullptr;
};

struct ModuleResources {
  const StringResource* strings = nullptr;
  int stringCount = 0;
  const BitmapResource* bitmaps = nullptr;
  int bitmapCount = 0;
  const DialogResource* dialogs = nullptr;
  int dialogCount = 0;
  const MenuResource* menus = nullptr;
  int menuCount = 0;
  const AcceleratorResource* accelerators = nullptr;
  int acceleratorCount = 0;
  const CursorResource* cursors = nullptr;
  int cursorCount = 0;
  const IconResource* icons = nullptr;
  int iconCount = 0;
};

// Registers a module (a program or a library) with its resources and gives
// it an instance handle. The table must outlive the module.
WIN16_API HINSTANCE RegisterModule(LPCSTR moduleName, const ModuleResources* resources);
WIN16_API void UnregisterModule(HINSTANCE instance);
