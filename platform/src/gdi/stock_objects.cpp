#include "gdi/stock_objects.h"

#include <array>
#include <new>

#include "debug_trace.h"
#include "gdi/drawing_tools.h"
#include "gdi/font_object.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

constexpr int kStockIndices = SYSTEM_FIXED_FONT + 1;

HGDIOBJ MakeBrush(UINT style, COLORREF colour) {
  std::unique_ptr<Brush> brush(new (std::nothrow) Brush);
  if (!brush) return 0;
  brush->description = LOGBRUSH{style, colour, 0};
  brush->stock = true;
  return AddBrush(std::move(brush));
}

HGDIOBJ MakePen(UINT style, COLORREF colour) {
  std::unique_ptr<Pen> pen(new (std::nothrow) Pen);
  if (!pen) return 0;
  pen->description = LOGPEN{style, POINT{0, 0}, colour};
  pen->stock = true;
  return AddPen(std::move(pen));
}

HGDIOBJ Make(int index) {
  switch (index) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeBrush(BS_NULL, RGB(0, 0, 0));
    case WHITE_PEN: return MakePen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, RGB(0, 0, 0));
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT: return MakeStockFont(index);
    default: TraceUnhandled(Component::Gdi, "GetStockObject index", index); return 0;
  }
}

}  // namespace

HGDIOBJ StockObject(int index) {
  static std::array<HGDIOBJ, kStockIndices> made{};
  if (index < 0 || index >= kStockIndices) return 0;
  HGDIOBJ& handle = made[static_cast<size_t>(index)];
  if (handle == 0) handle = Make(index);
  return handle;
}

}  // namespace orvanta::detail

HGDIOBJ GetStockObject(int index) { return orvanta::detail::StockObject(index); }
