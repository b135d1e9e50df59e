#include "gdi/lines.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "gdi/drawing_tools.h"
#include "gdi/mapping.h"
#include "gdi/raster_ops.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

constexpr int kSolid[] = {1};
constexpr int kDot[] = {1, 1};
constexpr int kDash[] = {18, 6};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Adds a pixel to the runs, joining it to the run it continues.
void AddPixel(std::vector<PenRun>& runs, int x, int y, bool gap) {
  if (!runs.empty()) {
    PenRun& last = runs.back();
    if (last.y == y && last.gap == gap) {
      if (last.right == x) {
        ++last.right;
        return;
      }
      if (last.left == x + 1) {
        --last.left;
        return;
      }
    }
  }
  runs.push_back(PenRun{y, x, x + 1, gap});
}

}  // namespace

PenStyle::PenStyle(int style) {
  switch (style) {
    case PS_DOT:
      lengths_ = kDot;
      count_ = 2;
      break;
    case PS_DASH:
      lengths_ = kDash;
      count_ = 2;
      break;
    case PS_DASHDOT:
      lengths_ = kDashDot;
      count_ = 4;
      break;
    case PS_DASHDOTDOT:
      lengths_ = kDashDotDot;
      count_ = 6;
      break;
    default:
      lengths_ = kSolid;
      count_ = 1;
      break;
  }
  for (int k = 0; k < count_; ++k) period_ += lengths_[k];
}

bool PenStyle::NextIsOn() {
  if (count_ == 1) return true;
  int at = static_cast<int>(position_ % period_);
  position_ = (position_ + 1) % period_;
  for (int k = 0; k < count_; ++k) {
    if (at < lengths_[k]) return k % 2 == 0;
    at -= lengths_[k];
  }
  return true;
}

void PenStyle::Skip(int64_t pixels) {
  if (count_ > 1 && pixels > 0) position_ = (position_ + pixels % period_) % period_;
}

PenInk InkOf(const DeviceContext& dc) {
  PenInk ink;
  const Pen* pen = FindPen(dc.pen);
  if (pen == nullptr || pen->description.lopnStyle == PS_NULL) return ink;
  ink.draws = true;
  ink.style = pen->description.lopnStyle;
  ink.colour = pen->description.lopnColor;
  int width = pen->description.lopnWidth.x;
  if (dc.mapMode != MM_TEXT && width > 1)
    width = std::abs(MulDivRounded(width, dc.viewportExtent.cx, dc.windowExtent.cx));
  ink.width = std::clamp(width, 1, 4096);
  if (ink.width > 1) ink.style = PS_SOLID;
  return ink;
}

void LineRuns(int x0, int y0, int x1, int y1, const RECT& visible, const PenInk& ink,
              PenStyle& style, std::vector<PenRun>& runs) {
  const int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0);
  const int64_t dy = std::llabs(static_cast<int64_t>(y1) - y0);
  const int stepX = x1 >= x0 ? 1 : -1;
  const int stepY = y1 >= y0 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t steps = xMajor ? dx : dy;
  const int64_t minor = xMajor ? dy : dx;
  const int before = (ink.width - 1) / 2;
  // Only the steps whose major coordinate can reach the visible box are
  // walked; the state at the first of them follows from the step count:
  // after i steps the minor axis has moved ceil((i * minor - e0) / steps)
  // pixels, e0 being the starting error.
  const int64_t start = xMajor ? x0 : y0;
  const int step = xMajor ? stepX : stepY;
  const int64_t low = (xMajor ? visible.left : visible.top) - int64_t{ink.width};
  const int64_t high = (xMajor ? visible.right : visible.bottom) + int64_t{ink.width};
  int64_t first = step > 0 ? low - start : start - high;
  int64_t last = step > 0 ? high - start : start - low;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, steps);
  if (first >= last) return;
  const int64_t e0 = steps / 2;
  const int64_t travelled = first * minor;
  const int64_t moved = travelled > e0 ? (travelled - e0 + steps - 1) / steps : 0;
  int64_t error = e0 - travelled + moved * steps;
  int64_t major = start + step * first;
  int64_t other = (xMajor ? y0 : x0) + (xMajor ? stepY : stepX) * moved;
  style.Skip(first);
  // Wide pens: per row, the covered columns (contiguous along a path).
  std::map<int, std::pair<int, int>> wide;
  for (int64_t i = first; i < last; ++i) {
    const int x = static_cast<int>(xMajor ? major : other);
    const int y = static_cast<int>(xMajor ? other : major);
    if (ink.width == 1) {
      const bool on = style.NextIsOn();
      if (y >= visible.top && y < visible.bottom && x >= visible.left && x < visible.right)
        AddPixel(runs, x, y, !on);
    } else if (y + ink.width > visible.top - before && y < visible.bottom + before) {
      for (int r = y - before; r < y - before + ink.width; ++r) {
        auto [it, added] = wide.try_emplace(r, x - before, x - before + ink.width);
        if (!added) {
          it->second.first = std::min(it->second.first, x - before);
          it->second.second = std::max(it->second.second, x - before + ink.width);
        }
      }
    }
    error -= minor;
    if (error < 0) {
      error += steps;
      other += xMajor ? stepY : stepX;
    }
    major += step;
  }
  for (const auto& [row, span] : wide) runs.push_back(PenRun{row, span.first, span.second, false});
}

void ApplyPenRuns(const DeviceContext& dc, const DrawTarget& target, const PenInk& ink,
                  const std::vector<PenRun>& runs) {
  const uint8_t index = RopIndexOfR2(dc.rop2);
  for (const PenRun& run : runs) {
    if (run.gap && dc.backgroundMode != OPAQUE) continue;
    FillDeviceRectSolid(target, RECT{run.left, run.y, run.right, run.y + 1}, index,
                        run.gap ? dc.backgroundColor : ink.colour, false);
  }
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

namespace {

DWORD Pack(POINT p) {
  return MAKELONG(static_cast<WORD>(static_cast<int16_t>(p.x)),
                  static_cast<WORD>(static_cast<int16_t>(p.y)));
}

}  // namespace

BOOL MoveToEx(HDC handle, int x, int y, POINT FAR* previous) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->currentPosition;
  dc->currentPosition = POINT{x, y};
  return TRUE;
}

DWORD MoveTo(HDC handle, int x, int y) {
  POINT previous{};
  return MoveToEx(handle, x, y, &previous) ? Pack(previous) : 0;
}

DWORD GetCurrentPosition(HDC handle) {
  const DeviceContext* dc = FindDC(handle);
  return dc == nullptr ? 0 : Pack(dc->currentPosition);
}

BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr) return FALSE;
  const POINT from = ToDevice(*dc, dc->currentPosition);
  const POINT to = ToDevice(*dc, POINT{x, y});
  dc->currentPosition = POINT{x, y};
  const DrawTarget target = TargetOf(*dc);
  if (target.pixels == nullptr) return FALSE;
  const PenInk ink = InkOf(*dc);
  if (!ink.draws) return TRUE;
  std::vector<PenRun> runs;
  PenStyle style(ink.style);
  LineRuns(from.x, from.y, to.x, to.y, target.visible.Box(), ink, style, runs);
  ApplyPenRuns(*dc, target, ink, runs);
  return TRUE;
}
