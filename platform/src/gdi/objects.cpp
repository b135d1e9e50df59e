// Operations on any GDI object: selection, deletion, description.
#include <algorithm>
#include <cstring>

#include "gdi/bitmap.h"
#include "gdi/dc.h"
#include "gdi/drawing_tools.h"
#include "gdi/font_object.h"
#include "gdi/regions.h"
#include "orvanta/testing.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

namespace {

HGDIOBJ SelectBitmap(HDC dcHandle, DeviceContext& dc, HBITMAP handle, Bitmap& bitmap) {
  if (dc.kind != DeviceKind::Memory) return 0;
  if (!bitmap.stock && bitmap.selectedInto != 0 && bitmap.selectedInto != dcHandle) return 0;
  const HBITMAP previous = dc.bitmap;
  if (Bitmap* old = FindBitmap(previous); old != nullptr && old->selectedInto == dcHandle)
    old->selectedInto = 0;
  if (!bitmap.stock) bitmap.selectedInto = dcHandle;
  dc.bitmap = handle;
  return previous;
}

HGDIOBJ Exchange(HGDIOBJ& slot, HGDIOBJ object) {
  const HGDIOBJ previous = slot;
  slot = object;
  return previous;
}

// Copies min(size, sizeof description) bytes; a null buffer asks for the size.
template <class Description>
int Describe(const Description& description, int size, void* buffer) {
  if (buffer == nullptr) return static_cast<int>(sizeof(Description));
  if (size <= 0) return 0;
  const int copied = std::min(size, static_cast<int>(sizeof(Description)));
  std::memcpy(buffer, &description, static_cast<size_t>(copied));
  return copied;
}

BITMAP DescriptionOf(const Bitmap& bitmap) {
  BITMAP description{};
  description.bmType = 0;
  description.bmWidth = bitmap.Width();
  description.bmHeight = bitmap.Height();
  description.bmWidthBytes = bitmap.Stride();
  description.bmPlanes = static_cast<BYTE>(bitmap.Planes());
  description.bmBitsPixel = static_cast<BYTE>(bitmap.BitsPerPixel());
  description.bmBits = nullptr;
  return description;
}

}  // namespace

HGDIOBJ SelectObject(HDC dcHandle, HGDIOBJ object) {
  DeviceContext* dc = FindDC(dcHandle);
  if (dc == nullptr) return 0;
  if (Bitmap* bitmap = FindBitmap(object)) return SelectBitmap(dcHandle, *dc, object, *bitmap);
  if (FindPen(object) != nullptr) return Exchange(dc->pen, object);
  if (FindBrush(object) != nullptr) return Exchange(dc->brush, object);
  if (FindFont(object) != nullptr) {
    const HFONT previous = SelectedFont(*dc);
    dc->font = object;
    return previous;
  }
  if (FindRegion(object) != nullptr) return static_cast<HGDIOBJ>(SelectClipRgn(dcHandle, object));
  return 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (FindBitmap(object) != nullptr) return DeleteBitmap(object) ? TRUE : FALSE;
  if (FindPen(object) != nullptr) return DeletePen(object) ? TRUE : FALSE;
  if (FindBrush(object) != nullptr) return DeleteBrush(object) ? TRUE : FALSE;
  if (FindFont(object) != nullptr) return DeleteFont(object) ? TRUE : FALSE;
  if (FindRegion(object) != nullptr) return DeleteRegion(object) ? TRUE : FALSE;
  return FALSE;
}

int GetObject(HGDIOBJ object, int size, void FAR* buffer) {
  if (const Bitmap* bitmap = FindBitmap(object))
    return Describe(DescriptionOf(*bitmap), size, buffer);
  if (const Pen* pen = FindPen(object)) return Describe(pen->description, size, buffer);
  if (const Brush* brush = FindBrush(object)) return Describe(brush->description, size, buffer);
  if (const Font* font = FindFont(object)) return Describe(font->description, size, buffer);
  return 0;
}

int GetObjectType(HGDIOBJ object) {
  if (const DeviceContext* dc = FindDC(object))
    return dc->kind == DeviceKind::Memory ? OBJ_MEMDC : OBJ_DC;
  if (FindBitmap(object) != nullptr) return OBJ_BITMAP;
  if (FindPen(object) != nullptr) return OBJ_PEN;
  if (FindBrush(object) != nullptr) return OBJ_BRUSH;
  if (FindFont(object) != nullptr) return OBJ_FONT;
  if (FindRegion(object) != nullptr) return OBJ_REGION;
  return 0;
}

namespace orvanta::testing {

int LiveGdiObjects() {
  return LiveDCs() + LiveBitmaps() + LiveDrawingTools() + LiveFonts() + LiveRegions();
}

}  // namespace orvanta::testing
