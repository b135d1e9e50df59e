// Rectangles: Rectangle (pen outline, brush inside), FillRect, FrameRect
// and InvertRect. Right and bottom edges lie outside what is drawn.
#include <algorithm>
#include <vector>

#include "gdi/drawing_surface.h"
#include "gdi/drawing_tools.h"
#include "gdi/lines.h"
#include "gdi/mapping.h"
#include "gdi/raster_ops.h"
#include "win16/gdi.h"
#include "win16/user.h"

using namespace orvanta::detail;

namespace {

bool IsHollow(HBRUSH handle) {
  const Brush* brush = FindBrush(handle);
  return brush == nullptr || brush->description.lbStyle != BS_SOLID;
}

// The outline of a device rectangle one pixel wide, walked clockwise from
// the top-left corner so that a style runs on round the corners; only the
// pixels inside `visible` are listed.
void OutlineRuns(const RECT& r, const RECT& visible, const PenInk& ink, std::vector<PenRun>& runs) {
  PenStyle style(ink.style);
  const int right = r.right - 1;
  const int bottom = r.bottom - 1;
  auto inside = [&](int x, int y) {
    return x >= visible.left && x < visible.right && y >= visible.top && y < visible.bottom;
  };
  // One side from (x, y) `count` pixels in direction (dx, dy).
  auto side = [&](int x, int y, int dx, int dy, int64_t count) {
    for (int64_t i = 0; i < count;) {
      const int64_t px = x + dx * i, py = y + dy * i;
      if (!inside(static_cast<int>(px), static_cast<int>(py))) {
        // Jump to where the side enters the visible box, if it does.
        int64_t next = count;
        if (dx != 0 && py >= visible.top && py < visible.bottom) {
          const int64_t to = dx > 0 ? visible.left : visible.right - 1;
          if ((to - px) * dx > 0) next = std::min(next, i + (to - px) * dx);
        }
        if (dy != 0 && px >= visible.left && px < visible.right) {
          const int64_t to = dy > 0 ? visible.top : visible.bottom - 1;
          if ((to - py) * dy > 0) next = std::min(next, i + (to - py) * dy);
        }
        if (next == i) next = i + 1;
        style.Skip(next - i);
        i = next;
        continue;
      }
      const bool on = style.NextIsOn();
      runs.push_back(
          PenRun{static_cast<int>(py), static_cast<int>(px), static_cast<int>(px) + 1, !on});
      ++i;
    }
  };
  const int64_t width = int64_t{right} - r.left + 1;
  const int64_t height = int64_t{bottom} - r.top + 1;
  side(r.left, r.top, 1, 0, width);
  side(right, r.top + 1, 0, 1, height - 1);
  if (bottom > r.top) side(right - 1, bottom, -1, 0, width - 1);
  if (right > r.left) side(r.left, bottom - 1, 0, -1, height - 2);
}

// A solid frame `width` pixels thick inside the rectangle.
void FillFrame(const DrawTarget& target, const RECT& r, int width, uint8_t index, COLORREF colour) {
  const RECT parts[4] = {
      {r.left, r.top, r.right, std::min(r.top + width, r.bottom)},
      {r.left, std::max(r.bottom - width, r.top + width), r.right, r.bottom},
      {r.left, r.top + width, std::min(r.left + width, r.right), r.bottom - width},
      {std::max(r.right - width, r.left + width), r.top + width, r.right, r.bottom - width},
  };
  for (const RECT& part : parts)
    if (!IsEmptyRect(part)) FillDeviceRectSolid(target, part, index, colour, false);
}

}  // namespace

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return FALSE;
  const DrawTarget target = TargetOf(*dc);
  if (target.pixels == nullptr) return FALSE;
  const RECT r = ToDeviceRect(*dc, RECT{left, top, right, bottom});
  if (IsEmptyRect(r)) return TRUE;
  const PenInk ink = InkOf(*dc);
  const uint8_t index = RopIndexOfR2(dc->rop2);
  // Without a pen the inside reaches one pixel short of right and bottom.
  RECT inside{r.left, r.top, r.right - 1, r.bottom - 1};
  if (ink.draws) {
    const int width = static_cast<int>(std::min<int64_t>(
        {ink.width, (int64_t{r.right} - r.left + 1) / 2, (int64_t{r.bottom} - r.top + 1) / 2}));
    inside = RECT{r.left + width, r.top + width, r.right - width, r.bottom - width};
  }
  if (!IsHollow(dc->brush) && !IsEmptyRect(inside))
    FillDeviceRect(target, inside, index, dc->brush);
  if (ink.draws) {
    if (ink.style == PS_SOLID || ink.style == PS_INSIDEFRAME) {
      FillFrame(target, r, ink.width, index, ink.colour);
    } else {
      std::vector<PenRun> runs;
      OutlineRuns(r, target.visible.Box(), ink, runs);
      ApplyPenRuns(*dc, target, ink, runs);
    }
  }
  return TRUE;
}

int FillRect(HDC handle, const RECT FAR* rect, HBRUSH brush) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || rect == nullptr || FindBrush(brush) == nullptr) return 0;
  const DrawTarget target = TargetOf(*dc);
  if (target.pixels == nullptr) return 0;
  const RECT r = ToDeviceRect(*dc, *rect);
  FillDeviceRect(target, r, RopIndex(PATCOPY), brush);
  return 1;
}

int FrameRect(HDC handle, const RECT FAR* rect, HBRUSH brush) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || rect == nullptr || FindBrush(brush) == nullptr) return 0;
  const DrawTarget target = TargetOf(*dc);
  if (target.pixels == nullptr) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  // One logical unit thick: the outer rectangle less the inner one.
  const RECT outer = ToDeviceRect(*dc, *rect);
  const RECT inner =
      ToDeviceRect(*dc, RECT{rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1});
  const Region frame = Region::Combine(Region(outer), Region(Normalized(inner)), RGN_DIFF);
  for (const RECT& part : frame.Rects()) FillDeviceRect(target, part, RopIndex(PATCOPY), brush);
  return 1;
}

void InvertRect(HDC handle, const RECT FAR* rect) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || rect == nullptr) return;
  const DrawTarget target = TargetOf(*dc);
  FillDeviceRect(target, ToDeviceRect(*dc, *rect), RopIndex(DSTINVERT), 0);
}
