// Pen drawing: the pixels a pen puts down along a device-space path, and
// how they are applied with the DC's binary raster operation.
//
// Lines follow Bresenham's steps from the start point, one pixel a step on
// the longer axis, the error starting at half that axis so that the line
// is symmetric; the end point itself is not drawn. A pen wider than one
// pixel puts a width x width square on each point, its top-left corner
// (width - 1) / 2 pixels up and left of the point. Styled pens draw only
// one pixel wide: PS_DOT alternates one pixel on, one off, starting on;
// PS_DASH 18 on, 6 off; PS_DASHDOT 9, 6, 3, 6; PS_DASHDOTDOT 9, 3, 3, 3,
// 3, 3. The gaps take the background colour in OPAQUE mode and are left
// alone in TRANSPARENT mode. Every line starts its style afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/dc.h"
#include "gdi/drawing_surface.h"

namespace orvanta::detail {

// A row's run of pen pixels, [left, right) on row y; gap runs are the
// style's off pixels.
struct PenRun {
  int y;
  int left;
  int right;
  bool gap;
};

// The pen as it draws on a DC: device width, style, colour; nothing to draw
// for a null or stale pen.
struct PenInk {
  bool draws = false;
  int width = 1;
  int style = 0;
  COLORREF colour = 0;
};
PenInk InkOf(const DeviceContext& dc);

// Pixels of a run of style: a style pattern position, kept across the
// segments of one outline.
class PenStyle {
 public:
  explicit PenStyle(int style);
  bool NextIsOn();            // advances one pixel
  void Skip(int64_t pixels);  // advances without drawing
 private:
  const int* lengths_;
  int count_;
  int period_ = 0;
  int64_t position_ = 0;
};

// The runs of the points from (x0, y0) towards (x1, y1), the end excluded;
// only points near the visible device rectangle are listed (the style
// still counts the others).
void LineRuns(int x0, int y0, int x1, int y1, const RECT& visible, const PenInk& ink,
              PenStyle& style, std::vector<PenRun>& runs);

// Applies pen runs to the DC's pixels with its binary raster operation.
void ApplyPenRuns(const DeviceContext& dc, const DrawTarget& target, const PenInk& ink,
                  const std::vector<PenRun>& runs);

}  // namespace orvanta::detail
