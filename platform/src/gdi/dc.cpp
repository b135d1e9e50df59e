#include "gdi/dc.h"

#include <new>

#include "gdi/bitmap.h"
#include "gdi/stock_objects.h"
#include "handle_space.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

HandleTable<DeviceContext>& DCs() {
  static HandleTable<DeviceContext> table(HandleKind::DeviceContext);
  return table;
}

}  // namespace

DeviceContext* FindDC(HDC handle) { return DCs().Find(handle); }

HDC NewDC(DeviceKind kind) {
  const HPEN pen = StockObject(BLACK_PEN);
  const HBRUSH brush = StockObject(WHITE_BRUSH);
  const HBITMAP bitmap = kind == DeviceKind::Memory ? StockMonochromeBitmap() : 0;
  if (pen == 0 || brush == 0 || (kind == DeviceKind::Memory && bitmap == 0)) return 0;
  std::unique_ptr<DeviceContext> dc;
  try {
    dc = std::make_unique<DeviceContext>();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  dc->kind = kind;
  dc->bitmap = bitmap;
  dc->pen = pen;
  dc->brush = brush;
  return AddDC(std::move(dc));
}

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  if (!dc) return 0;
  try {
    return DCs().Add(std::move(dc));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool RemoveDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return false;
  if (Bitmap* bitmap = FindBitmap(dc->bitmap); bitmap != nullptr && bitmap->selectedInto == handle)
    bitmap->selectedInto = 0;
  return DCs().Remove(handle);
}

PixelFormat CompatibleFormat(const DeviceContext& dc) {
  if (dc.kind == DeviceKind::Memory) {
    if (const Bitmap* selected = FindBitmap(dc.bitmap))
      return {selected->Planes(), selected->BitsPerPixel()};
    return {};
  }
  if (dc.kind == DeviceKind::Display) return kDisplayFormat;
  return {};
}

bool IsSelectedInAnyDC(HGDIOBJ object) {
  bool found = false;
  DCs().ForEach([&](HDC, const DeviceContext& dc) {
    if (dc.pen == object || dc.brush == object || dc.font == object || dc.palette == object)
      found = true;
  });
  return found;
}

int LiveDCs() { return DCs().Count(); }

}  // namespace orvanta::detail
