// A DC's colours and modes, and the saved states of SaveDC and RestoreDC.
#include <new>
#include <utility>

#include "gdi/bitmap.h"
#include "gdi/dc.h"
#include "gdi/drawing_tools.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

COLORREF SetBkColor(HDC h, COLORREF colour) {
  return WithDC(h, CLR_INVALID,
                [&](DeviceContext& dc) { return std::exchange(dc.backgroundColor, colour); });
}
COLORREF GetBkColor(HDC h) {
  return WithDC(h, CLR_INVALID, [](const DeviceContext& dc) { return dc.backgroundColor; });
}
COLORREF SetTextColor(HDC h, COLORREF colour) {
  return WithDC(h, CLR_INVALID,
                [&](DeviceContext& dc) { return std::exchange(dc.textColor, colour); });
}
COLORREF GetTextColor(HDC h) {
  return WithDC(h, CLR_INVALID, [](const DeviceContext& dc) { return dc.textColor; });
}

int SetBkMode(HDC h, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return WithDC(h, 0, [&](DeviceContext& dc) { return std::exchange(dc.backgroundMode, mode); });
}
int GetBkMode(HDC h) {
  return WithDC(h, 0, [](const DeviceContext& dc) { return dc.backgroundMode; });
}

int SetROP2(HDC h, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return WithDC(h, 0, [&](DeviceContext& dc) { return std::exchange(dc.rop2, mode); });
}
int GetROP2(HDC h) {
  return WithDC(h, 0, [](const DeviceContext& dc) { return dc.rop2; });
}

int SaveDC(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return 0;
  try {
    std::vector<DeviceContext> saved = std::move(dc->savedStates);
    dc->savedStates.clear();
    saved.push_back(*dc);
    dc->savedStates = std::move(saved);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return static_cast<int>(dc->savedStates.size());
}

BOOL RestoreDC(HDC handle, int which) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return FALSE;
  const int depth = static_cast<int>(dc->savedStates.size());
  const int level = which < 0 ? depth + 1 + which : which;
  if (which == 0 || level < 1 || level > depth) return FALSE;
  std::vector<DeviceContext> saved = std::move(dc->savedStates);
  DeviceContext state = std::move(saved[static_cast<size_t>(level - 1)]);
  saved.resize(static_cast<size_t>(level - 1));
  const HBITMAP current = dc->bitmap;
  // Objects deleted since the save stay as they are now; a saved bitmap is
  // selected again by the rules of SelectObject.
  if (FindPen(state.pen) == nullptr) state.pen = dc->pen;
  if (FindBrush(state.brush) == nullptr) state.brush = dc->brush;
  if (state.font != 0 && GetObjectType(state.font) != OBJ_FONT) state.font = dc->font;
  // Where the DC draws belongs to its device, not to its drawing state.
  state.kind = dc->kind;
  state.window = dc->window;
  state.fromGetDC = dc->fromGetDC;
  state.surface = dc->surface;
  state.surfaceOrigin = dc->surfaceOrigin;
  state.systemClip = std::move(dc->systemClip);
  const HBITMAP savedBitmap = state.bitmap;
  state.bitmap = current;
  *dc = std::move(state);
  dc->savedStates = std::move(saved);
  if (savedBitmap != current && FindBitmap(savedBitmap) != nullptr)
    SelectObject(handle, savedBitmap);
  return TRUE;
}
