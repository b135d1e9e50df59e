// Where a printed page's pixels lie on the paper: the paper's size at the
// device's resolution and the printable area inside its margins.
#pragma once

namespace orvanta::detail {

struct PaperSize {
  int widthMm100 = 0;  // hundredths of a millimetre, portrait
  int lengthMm100 = 0;
};
inline constexpr PaperSize kPaperA4{21000, 29700};
inline constexpr PaperSize kPaperLetter{21590, 27940};

struct PageGeometry {
  int dpi = 300;
  int paperWidth = 0;  // device pixels, as the paper lies for printing
  int paperHeight = 0;
  int offsetX = 0;  // of the printable area
  int offsetY = 0;
  int width = 0;  // the printable area: HORZRES, VERTRES
  int height = 0;
  double paperWidthPoints = 0;  // 1/72 inch
  double paperHeightPoints = 0;
};

// A laser printer's quarter-inch margins on every side.
PageGeometry GeometryOf(PaperSize paper, int dpi, bool landscape);

}  // namespace orvanta::detail
