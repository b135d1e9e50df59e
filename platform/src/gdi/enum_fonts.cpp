// EnumFonts: the families the layer offers and their sizes.
#include <cstring>

#include "gdi/dc.h"
#include "gdi/font_catalog.h"
#include "gdi/font_face.h"
#include "guarded.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

namespace {

LOGFONT DescriptionOf(const FontFamily& family, int cellHeight) {
  LOGFONT font{};
  font.lfHeight = static_cast<int16_t>(cellHeight);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfOutPrecision = family.trueType ? OUT_STROKE_PRECIS : OUT_STRING_PRECIS;
  font.lfClipPrecision = CLIP_STROKE_PRECIS;
  font.lfQuality = family.trueType ? PROOF_QUALITY : DRAFT_QUALITY;
  font.lfPitchAndFamily = family.pitchAndFamily;
  std::strncpy(font.lfFaceName, family.name, LF_FACESIZE - 1);
  return font;
}

// Offers one size of a family; -1 when no host face stands in for it.
int Offer(const FontFamily& family, int cellHeight, FONTENUMPROC callback, LPARAM data) {
  LOGFONT font = DescriptionOf(family, cellHeight);
  const auto face = FontFace::Realize(font);
  if (!face) return -1;
  const TEXTMETRIC metrics = face->Metrics();
  font.lfWidth = metrics.tmAveCharWidth;
  // A callback that throws ends the enumeration, as one that gives 0.
  return Guarded(Component::Gdi, "font enumeration procedure", 0, 0, [&] {
    return callback(&font, &metrics, family.trueType ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
  });
}

}  // namespace

int EnumFonts(HDC dc, LPCSTR faceName, FONTENUMPROC callback, LPARAM data) {
  if (FindDC(dc) == nullptr || callback == nullptr) return 0;
  int result = 0;
  if (faceName == nullptr) {
    for (const FontFamily& family : FontFamilies()) {
      if (family.cellHeights.empty()) continue;
      const int offered = Offer(family, family.cellHeights.front(), callback, data);
      if (offered < 0) continue;
      result = offered;
      if (result == 0) break;
    }
    return result;
  }
  const FontFamily* family =
      FindFontFamily(std::string_view(faceName, strnlen(faceName, LF_FACESIZE)));
  if (family == nullptr) return 0;
  for (const int height : family->cellHeights) {
    const int offered = Offer(*family, height, callback, data);
    if (offered < 0) break;
    result = offered;
    if (result == 0) break;
  }
  return result;
}
