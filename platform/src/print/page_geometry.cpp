#include "print/page_geometry.h"

#include <cmath>
#include <utility>

namespace orvanta::detail {

PageGeometry GeometryOf(PaperSize paper, int dpi, bool landscape) {
  PageGeometry g;
  g.dpi = dpi;
  double width = paper.widthMm100 / 2540.0;  // inches
  double length = paper.lengthMm100 / 2540.0;
  if (landscape) std::swap(width, length);
  g.paperWidth = static_cast<int>(std::lround(width * dpi));
  g.paperHeight = static_cast<int>(std::lround(length * dpi));
  g.paperWidthPoints = width * 72;
  g.paperHeightPoints = length * 72;
  const int margin = dpi / 4;
  g.offsetX = margin;
  g.offsetY = margin;
  g.width = g.paperWidth - 2 * margin;
  g.height = g.paperHeight - 2 * margin;
  return g;
}

}  // namespace orvanta::detail
