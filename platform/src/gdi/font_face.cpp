#include "gdi/font_face.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "host_modules/freetype_calls.h"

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
  // FreeType is loaded with the first font made.
  static std::shared_ptr<FT_LibraryRec_> library = [] {
    if (HostModule<FreeTypeCalls>() == nullptr) return std::shared_ptr<FT_LibraryRec_>();
    FT_Library raw = nullptr;
    if (FreeType().FT_Init_FreeType(&raw) != 0) return std::shared_ptr<FT_LibraryRec_>();
    return std::shared_ptr<FT_LibraryRec_>(raw,
                                           [](FT_Library l) { FreeType().FT_Done_FreeType(l); });
  }();
  return library;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

// What a face is sized by, in font units: Windows sizes a face by its win
// ascent and descent.
struct FaceTables {
  double units;
  double winAscent;
  double winDescent;
  double averageUnits;  // the average character width
  const TT_OS2* os2;
  const TT_HoriHeader* hhea;
  const TT_Postscript* post;
};

std::optional<FaceTables> TablesOf(FT_Face face) {
  FaceTables t{};
  t.units = face->units_per_EM;
  t.os2 = static_cast<const TT_OS2*>(FreeType().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  t.hhea = static_cast<const TT_HoriHeader*>(FreeType().FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  t.post = static_cast<const TT_Postscript*>(FreeType().FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  if (t.units <= 0) return std::nullopt;
  t.winAscent = t.os2 != nullptr ? t.os2->usWinAscent : face->ascender;
  t.winDescent = t.os2 != nullptr ? t.os2->usWinDescent : -face->descender;
  t.averageUnits =
      t.os2 != nullptr && t.os2->xAvgCharWidth > 0 ? t.os2->xAvgCharWidth : t.units / 2;
  if (t.winAscent + t.winDescent <= 0) return std::nullopt;
  return t;
}

// The em the face is set to, in pixels across and down, and the ascent
// and descent of the cell it makes.
struct EmSize {
  double x;
  double y;
  int ascent;
  int descent;
};

// A raster size keeps its own metrics; the stand-in is scaled to its
// character height (or less, so that a cell without internal leading holds
// the face) and narrowed or widened so that its "x" has the size's average
// width. Each size comes in one width: lfWidth is not used.
EmSize RasterEm(FT_Face face, const FaceTables& t, const RasterSize& raster) {
  EmSize em{};
  em.ascent = raster.ascent;
  em.descent = raster.cellHeight - raster.ascent;
  em.y = std::min<double>(raster.cellHeight - raster.internalLeading,
                          raster.cellHeight * t.units / (t.winAscent + t.winDescent));
  FT_Fixed xAdvance = 0;
  const FT_UInt x = FreeType().FT_Get_Char_Index(face, 'x');
  if (x != 0 && FreeType().FT_Get_Advance(face, x, FT_LOAD_NO_SCALE, &xAdvance) == 0 &&
      xAdvance > 0)
    em.x = raster.averageWidth * t.units / static_cast<double>(xAdvance);
  else
    em.x = raster.averageWidth * t.units / t.averageUnits;
  return em;
}

// A scaled face: lfHeight gives the cell height (positive) or the
// character height (negative), lfWidth the average width or 0.
EmSize OutlineEm(const FaceTables& t, const LOGFONT& font) {
  const int requested = font.lfHeight == 0 ? kDefaultCellHeight : font.lfHeight;
  const int magnitude = std::min(std::abs(requested), kMaxPixelSize);
  EmSize em{};
  if (requested > 0) {  // cell height
    em.y = magnitude * t.units / (t.winAscent + t.winDescent);
    em.ascent = std::min(magnitude, Round(t.winAscent * em.y / t.units));
    em.descent = magnitude - em.ascent;
  } else {  // character height
    em.y = magnitude;
    em.ascent = Round(t.winAscent * em.y / t.units);
    em.descent = Round(t.winDescent * em.y / t.units);
  }
  const int width = std::min(std::abs(static_cast<int>(font.lfWidth)), kMaxPixelSize);
  em.x = width == 0 ? em.y : width * t.units / t.averageUnits;
  return em;
}

// The advance of every code at the size set; the widest of the printable
// ones. Glyphs are drawn hinted, so a proportional face advances by the
// hinted widths that fit them; a fixed-pitch face keeps one width for all.
int MeasureAdvances(FT_Face face, bool fixedPitch, const std::optional<RasterSize>& raster,
                    std::array<int, 256>& advances) {
  int maxWidth = 0;
  for (int code = 0; code < 256; ++code) {
    const FT_UInt index =
        FreeType().FT_Get_Char_Index(face, CodePage1252ToUnicode(static_cast<BYTE>(code)));
    int advance = 0;
    if (fixedPitch && raster) {
      advance = raster->averageWidth;
    } else if (fixedPitch) {
      FT_Fixed linear = 0;
      if (FreeType().FT_Get_Advance(face, index, FT_LOAD_NO_HINTING, &linear) == 0)
        advance = static_cast<int>((linear + 0x8000) >> 16);
    } else if (FreeType().FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
      advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    advances[static_cast<size_t>(code)] = advance;
    if (code >= 0x20) maxWidth = std::max(maxWidth, advance);
  }
  return maxWidth;
}

TEXTMETRIC MetricsOf(const FontFamily& family, const LOGFONT& font, const FaceTables& t,
                     const std::optional<RasterSize>& raster, const EmSize& em, int maxWidth) {
  const double scaleX = em.x / t.units;
  const double scaleY = em.y / t.units;
  int externalLeading = 0;
  if (raster) {
    externalLeading = raster->externalLeading;
  } else if (t.hhea != nullptr) {
    const double hheaHeight = t.hhea->Ascender - t.hhea->Descender;
    externalLeading =
        std::max(0, Round((t.hhea->Line_Gap - (t.winAscent + t.winDescent - hheaHeight)) * scaleY));
  }
  TEXTMETRIC metrics{};
  metrics.tmHeight = static_cast<int16_t>(em.ascent + em.descent);
  metrics.tmAscent = static_cast<int16_t>(em.ascent);
  metrics.tmDescent = static_cast<int16_t>(em.descent);
  metrics.tmInternalLeading = static_cast<int16_t>(
      raster ? raster->internalLeading : std::max(0, em.ascent + em.descent - Round(em.y)));
  metrics.tmExternalLeading = static_cast<int16_t>(externalLeading);
  metrics.tmAveCharWidth = static_cast<int16_t>(
      raster ? raster->averageWidth : std::max(1, Round(t.averageUnits * scaleX)));
  metrics.tmMaxCharWidth = static_cast<int16_t>(maxWidth);
  metrics.tmWeight = static_cast<int16_t>(font.lfWeight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL);
  metrics.tmItalic = font.lfItalic != 0 ? 1 : 0;
  metrics.tmUnderlined = font.lfUnderline != 0 ? 1 : 0;
  metrics.tmStruckOut = font.lfStrikeOut != 0 ? 1 : 0;
  metrics.tmFirstChar = 0x20;
  metrics.tmLastChar = 0xFF;
  metrics.tmDefaultChar = 0x1F;
  metrics.tmBreakChar = 0x20;
  const bool fixed = (family.pitchAndFamily & 0x03) == FIXED_PITCH;
  metrics.tmPitchAndFamily =
      static_cast<BYTE>((family.pitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH) |
                        (family.trueType ? TMPF_TRUETYPE | TMPF_VECTOR : 0));
  metrics.tmCharSet = ANSI_CHARSET;
  metrics.tmOverhang = 0;
  metrics.tmDigitizedAspectX = 96;
  metrics.tmDigitizedAspectY = 96;
  return metrics;
}

}  // namespace

uint32_t CodePage1252ToUnicode(BYTE code) {
  if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
  return code;
}

struct FontFace::FreeTypeFace {
  std::shared_ptr<FT_LibraryRec_> library;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face != nullptr) FreeType().FT_Done_Face(face);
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
  if (!face->library ||
      FreeType().FT_New_Face(face->library.get(), file.c_str(), 0, &face->face) != 0) {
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
  const std::optional<FaceTables> tables = TablesOf(face);
  if (!tables) return false;
  std::optional<RasterSize> raster = ChooseRasterSize(family_, font.lfHeight);
  // Bold strokes need room: a proportional raster size comes wider in bold,
  // by about what the stand-in's bold "x" is wider than its regular one.
  // The system font's table already gives its bold face.
  if (raster && font.lfWeight >= FW_SEMIBOLD && (family_.pitchAndFamily & 0x03) != FIXED_PITCH &&
      std::string_view(family_.name) != "System")
    raster->averageWidth = Round(raster->averageWidth * 1.11);
  const EmSize em = raster ? RasterEm(face, *tables, *raster) : OutlineEm(*tables, font);
  if (FreeType().FT_Set_Char_Size(face, std::max<FT_F26Dot6>(64, std::lround(em.x * 64)),
                                  std::max<FT_F26Dot6>(64, std::lround(em.y * 64)), 72, 72) != 0)
    return false;
  const int maxWidth =
      MeasureAdvances(face, (family_.pitchAndFamily & 0x03) == FIXED_PITCH, raster, advances_);
  metrics_ = MetricsOf(family_, font, *tables, raster, em, maxWidth);

  const double scaleY = em.y / tables->units;
  const TT_Postscript* post = tables->post;
  lineThickness_ = std::max(1, post != nullptr ? Round(post->underlineThickness * scaleY) : 1);
  underlineOffset_ = post != nullptr ? std::max(1, Round(-post->underlinePosition * scaleY)) : 1;
  underlineOffset_ = std::min(underlineOffset_, std::max(0, em.descent - lineThickness_));
  strikeOutOffset_ =
      -(tables->os2 != nullptr ? Round(tables->os2->yStrikeoutPosition * scaleY) : em.ascent / 3);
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
  const FT_UInt index = FreeType().FT_Get_Char_Index(face, CodePage1252ToUnicode(code));
  if (FreeType().FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0)
    return nullptr;
  if (FreeType().FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return nullptr;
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
