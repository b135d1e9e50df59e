#include "gdi/drawing_tools.h"

#include <new>

#include "gdi/dc.h"
#include "handle_space.h"

namespace orvanta::detail {
namespace {

HandleTable<Pen>& Pens() {
  static HandleTable<Pen> table(HandleKind::Pen);
  return table;
}

HandleTable<Brush>& Brushes() {
  static HandleTable<Brush> table(HandleKind::Brush);
  return table;
}

template <class T>
HANDLE AddTo(HandleTable<T>& table, std::unique_ptr<T> object) {
  if (!object) return 0;
  try {
    return table.Add(std::move(object));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

template <class T>
bool DeleteFrom(HandleTable<T>& table, HANDLE handle) {
  const T* object = table.Find(handle);
  if (object == nullptr || object->stock || IsSelectedInAnyDC(handle)) return false;
  return table.Remove(handle);
}

template <class T>
int NonStockCount(const HandleTable<T>& table) {
  int count = 0;
  table.ForEach([&](HANDLE, const T& object) {
    if (!object.stock) ++count;
  });
  return count;
}

}  // namespace

Pen* FindPen(HPEN handle) { return Pens().Find(handle); }
Brush* FindBrush(HBRUSH handle) { return Brushes().Find(handle); }
HPEN AddPen(std::unique_ptr<Pen> pen) { return AddTo(Pens(), std::move(pen)); }
HBRUSH AddBrush(std::unique_ptr<Brush> brush) { return AddTo(Brushes(), std::move(brush)); }
bool DeletePen(HPEN handle) { return DeleteFrom(Pens(), handle); }
bool DeleteBrush(HBRUSH handle) { return DeleteFrom(Brushes(), handle); }

int LiveDrawingTools() { return NonStockCount(Pens()) + NonStockCount(Brushes()); }

}  // namespace orvanta::detail

using namespace orvanta::detail;

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
  std::unique_ptr<Pen> pen(new (std::nothrow) Pen);
  if (!pen) return 0;
  pen->description = LOGPEN{static_cast<UINT>(style), POINT{width < 0 ? 0 : width, 0}, colour};
  return AddPen(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  std::unique_ptr<Brush> brush(new (std::nothrow) Brush);
  if (!brush) return 0;
  brush->description = LOGBRUSH{BS_SOLID, colour, 0};
  return AddBrush(std::move(brush));
}
