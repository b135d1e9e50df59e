#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <new>

namespace orvanta::detail {
namespace {

// Sizes beyond these are refused as absurd and cut to them.
constexpr int kMaxPixelSize = 1024;
constexpr int kDefaultCellHeight = 16;

constexpr std::array<uint16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::shared_ptr<FT_LibraryRec_> Library() {
  // Faces keep the library alive, so it is released after the last face
  // whatever order the session's objects go in.
  static std::shared_ptr<FT_LibraryRec_> library = [] {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return std::shared_ptr<FT_LibraryRec_>();
    return std::shared_ptr<FT_LibraryRec_>(raw, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return library;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

uint32_t CodePage1252ToUnicode(BYTE code) {
  if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
  return code;
}

struct FontFace::FreeTypeFace {
  std::shared_ptr<FT_LibraryRec_> library;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

FontFace::FontFace(const FontFamily& family, std::unique_ptr<FreeTypeFace> face)
    : family_(family), face_(std::move(face)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Realize(const LOGFONT& font) {
  const FontFamily& family = MapLogicalFont(font);
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  const bool italic = font.lfItalic != 0;
  const std::string file = StandInFile(family.standIn, bold, italic);
  if (file.empty()) return nullptr;
  auto face = std::unique_ptr<FreeTypeFace>(new (std::nothrow) FreeTypeFace);
  if (!face) return nullptr;
  face->library = Library();
  if (!face->library || FT_New_Face(face->library.get(), file.c_str(), 0, &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face->face)) return nullptr;
  std::unique_ptr<FontFace> realized(new (std::nothrow) FontFace(family, std::move(face)));
  if (!realized || !realized->Scale(font)) return nullptr;
  return realized;
}

bool FontFace::Scale(const LOGFONT& font) {
  FT_Face face = face_->face;
  const double units = face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  if (units <= 0) return false;
  // Windows sizes a face by its win ascent and descent.
  const double winAscent = os2 != nullptr ? os2->usWinAscent : face->ascender;
  const double winDescent = os2 != nullptr ? os2->usWinDescent : -face->descender;
  const double averageUnits =
      os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
  if (winAscent + winDescent <= 0) return false;

  std::optional<RasterSize> raster = ChooseRasterSize(family_, font.lfHeight);
  // Bold strokes need room: a proportional raster size comes wider in bold,
  // by about what the stand-in's bold "x" is wider than its regular one.
  // The system font's table already gives its bold face.
  if (raster && font.lfWeight >= FW_SEMIBOLD && (family_.pitchAndFamily & 0x03) != FIXED_PITCH &&
      std::string_view(family_.name) != "System")
    raster->averageWidth = Round(raster->averageWidth * 1.11);
  const int requested = font.lfHeight == 0 ? kDefaultCellHeight : font.lfHeight;
  const int magnitude = std::min(std::abs(requested), kMaxPixelSize);
  double emY = 0;
  double emX = 0;
  int ascent = 0;
  int descent = 0;
  if (raster) {
    // A raster size keeps its own metrics; the stand-in is scaled to its
    // character height (or less, so that a cell without internal leading
    // holds the face) and narrowed or widened so that its "x" has the
    // size's average width. Each size comes in one width: lfWidth is not
    // used.
    ascent = raster->ascent;
    descent = raster->cellHeight - raster->ascent;
    emY = std::min<double>(raster->cellHeight - raster->internalLeading,
                           raster->cellHeight * units / (winAscent + winDescent));
    FT_Fixed xAdvance = 0;
    const FT_UInt x = FT_Get_Char_Index(face, 'x');
    if (x != 0 && FT_Get_Advance(face, x, FT_LOAD_NO_SCALE, &xAdvance) == 0 && xAdvance > 0)
      emX = raster->averageWidth * units / static_cast<double>(xAdvance);
    else
      emX = raster->averageWidth * units / averageUnits;
  } else if (requested > 0) {  // cell height
    emY = magnitude * units / (winAscent + winDescent);
    ascent = std::min(magnitude, Round(winAscent * emY / units));
    descent = magnitude - ascent;
  } else {  // character height
    emY = magnitude;
    ascent = Round(winAscent * emY / units);
    descent = Round(winDescent * emY / units);
  }
  if (!raster) {
    const int width = std::min(std::abs(static_cast<int>(font.lfWidth)), kMaxPixelSize);
    emX = width == 0 ? emY : width * units / averageUnits;
  }
  if (FT_Set_Char_Size(face, std::max<FT_F26Dot6>(64, std::lround(emX * 64)),
                       std::max<FT_F26Dot6>(64, std::lround(emY * 64)), 72, 72) != 0)
    return false;
  const double scaleX = emX / units;
  const double scaleY = emY / units;

  // Glyphs are drawn hinted, so a proportional face advances by the hinted
  // widths that fit them; a fixed-pitch face keeps one width for all.
  const bool fixedPitch = (family_.pitchAndFamily & 0x03) == FIXED_PITCH;
  int maxWidth = 0;
  for (int code = 0; code < 256; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, CodePage1252ToUnicode(static_cast<BYTE>(code)));
    int advance = 0;
    if (fixedPitch && raster) {
      advance = raster->averageWidth;
    } else if (fixedPitch) {
      FT_Fixed linear = 0;
      if (FT_Get_Advance(face, index, FT_LOAD_NO_HINTING, &linear) == 0)
        advance = static_cast<int>((linear + 0x8000) >> 16);
    } else if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
      advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    advances_[static_cast<size_t>(code)] = advance;
    if (code >= 0x20) maxWidth = std::max(maxWidth, advance);
  }

  int externalLeading = 0;
  if (raster) {
    externalLeading = raster->externalLeading;
  } else if (hhea != nullptr) {
    const double hheaHeight = hhea->Ascender - hhea->Descender;
    externalLeading =
        std::max(0, Round((hhea->Line_Gap - (winAscent + winDescent - hheaHeight)) * scaleY));
  }
  metrics_.tmHeight = static_cast<int16_t>(ascent + descent);
  metrics_.tmAscent = static_cast<int16_t>(ascent);
  metrics_.tmDescent = static_cast<int16_t>(descent);
  metrics_.tmInternalLeading = static_cast<int16_t>(
      raster ? raster->internalLeading : std::max(0, ascent + descent - Round(emY)));
  metrics_.tmExternalLeading = static_cast<int16_t>(externalLeading);
  metrics_.tmAveCharWidth = static_cast<int16_t>(
      raster ? raster->averageWidth : std::max(1, Round(averageUnits * scaleX)));
  metrics_.tmMaxCharWidth = static_cast<int16_t>(maxWidth);
  metrics_.tmWeight = static_cast<int16_t>(font.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL);
  metrics_.tmItalic = font.lfItalic != 0 ? 1 : 0;
  metrics_.tmUnderlined = font.lfUnderline != 0 ? 1 : 0;
  metrics_.tmStruckOut = font.lfStrikeOut != 0 ? 1 : 0;
  metrics_.tmFirstChar = 0x20;
  metrics_.tmLastChar = 0xFF;
  metrics_.tmDefaultChar = 0x1F;
  metrics_.tmBreakChar = 0x20;
  const bool fixed = (family_.pitchAndFamily & 0x03) == FIXED_PITCH;
  metrics_.tmPitchAndFamily =
      static_cast<BYTE>((family_.pitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH) |
                        (family_.trueType ? TMPF_TRUETYPE | TMPF_VECTOR : 0));
  metrics_.tmCharSet = ANSI_CHARSET;
  metrics_.tmOverhang = 0;
  metrics_.tmDigitizedAspectX = 96;
  metrics_.tmDigitizedAspectY = 96;

  lineThickness_ = std::max(1, post != nullptr ? Round(post->underlineThickness * scaleY) : 1);
  underlineOffset_ = post != nullptr ? std::max(1, Round(-post->underlinePosition * scaleY)) : 1;
  underlineOffset_ = std::min(underlineOffset_, std::max(0, descent - lineThickness_));
  strikeOutOffset_ = -(os2 != nullptr ? Round(os2->yStrikeoutPosition * scaleY) : ascent / 3);
  return true;
}

int FontFace::Width(const char* text, size_t length) const {
  int width = 0;
  for (size_t i = 0; i < length; ++i) width += advances_[static_cast<BYTE>(text[i])];
  return width;
}

const GlyphImage* FontFace::Glyph(BYTE code) {
  if (tried_[code]) return glyphs_[code] ? &*glyphs_[code] : nullptr;
  tried_[code] = true;
  FT_Face face = face_->face;
  const FT_UInt index = FT_Get_Char_Index(face, CodePage1252ToUnicode(code));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return nullptr;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return nullptr;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return nullptr;
  if (bitmap.pitch < 0 || static_cast<unsigned>(bitmap.pitch) < (bitmap.width + 7) / 8)
    return nullptr;
  GlyphImage image;
  image.left = face->glyph->bitmap_left;
  image.top = face->glyph->bitmap_top;
  image.width = static_cast<int>(bitmap.width);
  image.rows = static_cast<int>(bitmap.rows);
  image.pitch = (image.width + 7) / 8;
  try {
    image.bits.resize(static_cast<size_t>(image.pitch) * static_cast<size_t>(image.rows));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (int y = 0; y < image.rows; ++y) {
    const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    std::copy_n(source, image.pitch, image.bits.begin() + static_cast<ptrdiff_t>(y) * image.pitch);
  }
  glyphs_[code] = std::move(image);
  return &*glyphs_[code];
}

}  // namespace orvanta::detail
