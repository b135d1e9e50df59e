// The Windows font families the layer offers and the host faces that stand
// in for them. The mapping is fixed, so that text has the same metrics on
// every machine with the same font packages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/gdi.h"

namespace orvanta::detail {

enum class StandIn { Mono, Serif, Sans };

// One size of a raster family as a 96-dpi screen has it (pixels).
struct RasterSize {
  int cellHeight;
  int ascent;
  int internalLeading;
  int externalLeading;
  int averageWidth;  // for a fixed-pitch family, every advance
};

struct FontFamily {
  const char* name;  // the Windows family name, as GetTextFace gives it
  StandIn standIn;
  bool trueType;                        // scalable in Windows; the others came in fixed sizes
  BYTE pitchAndFamily;                  // as a LOGFONT gives it
  std::vector<int> cellHeights;         // the sizes EnumFonts offers (pixels); none: not offered
  std::vector<RasterSize> rasterSizes;  // a raster family's sizes, smallest first; else none
};

// The size a raster family gives for a request of lfHeight pixels (> 0: cell
// height, < 0: character height, 0: the default), nearest first and a
// smaller one rather than a bigger; sizes beyond the largest are whole
// multiples of one. Nothing for a scalable family.
std::optional<RasterSize> ChooseRasterSize(const FontFamily& family, int lfHeight);

// Every family, in the order EnumFonts offers them.
const std::vector<FontFamily>& FontFamilies();

// The family of a name, case-insensitively; nullptr for an unknown one.
const FontFamily* FindFontFamily(std::string_view name);

// The family a logical font is drawn with: its named family when known, the
// fixed-pitch family for a fixed-pitch or modern request, else the default
// sans family (the System family for an empty name).
const FontFamily& MapLogicalFont(const LOGFONT& font);

// The host file of a stand-in face in a style; empty when none is installed.
std::string StandInFile(StandIn standIn, bool bold, bool italic);

}  // namespace orvanta::detail
