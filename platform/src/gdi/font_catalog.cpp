#include "gdi/font_catalog.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "host_modules/fontconfig_calls.h"

namespace orvanta::detail {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct HostFace {
  const char* family;    // fontconfig family name
  const char* files[4];  // regular, bold, italic, bold italic
};

// Preferred faces first; the second of each stand-in is used when the first
// is not installed.
constexpr std::array<std::array<HostFace, 2>, 3> kHostFaces{{
    {{{"Liberation Mono",
       {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-Italic.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationMono-BoldItalic.ttf"}},
      {"DejaVu Sans Mono",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-BoldOblique.ttf"}}}},
    {{{"Liberation Serif",
       {"/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf"}},
      {"DejaVu Serif",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"}}}},
    {{{"Liberation Sans",
       {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf"}},
      {"DejaVu Sans",
       {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"}}}},
}};

// The layer's own fontconfig configuration, so that the library's default
// one (which it never frees) is not made. Loading it reads every font and
// cache file of the host, so it is made only for a face whose file is not
// where the catalogue looks first.
FcConfig* Fontconfig(const FontconfigCalls& fc) {
  static const std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(fc.FcInitLoadConfigAndFonts(),
                                                                     fc.FcConfigDestroy);
  return config.get();
}

// The file fontconfig has for exactly this family and style; empty when its
// best match is another family (fontconfig always offers something).
std::string AskFontconfig(const char* family, bool bold, bool italic) {
  const FontconfigCalls* calls = HostModule<FontconfigCalls>();
  if (calls == nullptr) return {};
  const FontconfigCalls& fc = *calls;
  FcConfig* config = Fontconfig(fc);
  if (config == nullptr) return {};
  FcPattern* pattern = fc.FcPatternCreate();
  if (pattern == nullptr) return {};
  fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  fc.FcConfigSubstitute(config, pattern, FcMatchPattern);
  fc.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc.FcFontMatch(config, pattern, &result);
  fc.FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  std::string file;
  FcChar8* matchedFamily = nullptr;
  FcChar8* matchedFile = nullptr;
  int weight = 0;
  int slant = 0;
  if (fc.FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      fc.FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
      fc.FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
      fc.FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
      std::strcmp(reinterpret_cast<const char*>(matchedFamily), family) == 0 &&
      (weight >= FC_WEIGHT_BOLD) == bold && (slant != FC_SLANT_ROMAN) == italic) {
    file = reinterpret_cast<const char*>(matchedFile);
  }
  fc.FcPatternDestroy(match);
  return file;
}

// A face's file where its package puts it, else where fontconfig has it.
std::string FindHostFile(StandIn standIn, bool bold, bool italic) {
  const auto& candidates = kHostFaces[static_cast<size_t>(standIn)];
  const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
  for (const HostFace& face : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(face.files[style], error)) return face.files[style];
    std::string file = AskFontconfig(face.family, bold, italic);
    if (!file.empty()) return file;
  }
  return {};
}

// The raster families' sizes on a 96-dpi screen. Each proportional size is
// a point size (8, 10, 12, 14, 18, 24) whose character height is that size
// in pixels (11, 13, 16, 19, 24, 32); the cell adds the internal leading
// above it (2, 3, 4, then 5 rows). The descent is about a fifth of the cell,
// as in these faces' designs, and the average width is that of an "x", half
// the character height. Courier's cells are its 10, 12 and 15 points with no
// internal leading, and its pitch that of a typewriter face, 0.6 of the
// character height (8, 9, 12). The System font is the 10-point sans cell in
// its bold weight.
const std::vector<RasterSize>& ProportionalSizes() {
  static const std::vector<RasterSize> sizes{
      {13, 11, 2, 0, 5}, {16, 13, 3, 0, 6},  {20, 16, 4, 0, 8},
      {24, 19, 5, 0, 9}, {29, 23, 5, 0, 12}, {37, 30, 5, 0, 16},
  };
  return sizes;
}

std::vector<int> CellsOf(const std::vector<RasterSize>& sizes) {
  std::vector<int> cells;
  for (const RasterSize& size : sizes) cells.push_back(size.cellHeight);
  return cells;
}

FontFamily Raster(const char* name, StandIn standIn, BYTE pitchAndFamily,
                  std::vector<RasterSize> sizes) {
  return {name, standIn, false, pitchAndFamily, CellsOf(sizes), std::move(sizes)};
}

}  // namespace

const std::vector<FontFamily>& FontFamilies() {
  static const std::vector<FontFamily> families{
      {"Courier New", StandIn::Mono, true, FIXED_PITCH | FF_MODERN, {16}, {}},
      {"Times New Roman", StandIn::Serif, true, VARIABLE_PITCH | FF_ROMAN, {16}, {}},
      {"Arial", StandIn::Sans, true, VARIABLE_PITCH | FF_SWISS, {16}, {}},
      Raster("MS Sans Serif", StandIn::Sans, VARIABLE_PITCH | FF_SWISS, ProportionalSizes()),
      Raster("System", StandIn::Sans, VARIABLE_PITCH | FF_SWISS, {{16, 13, 3, 0, 7}}),
      Raster("Courier", StandIn::Mono, FIXED_PITCH | FF_MODERN,
             {{13, 11, 0, 0, 8}, {16, 13, 0, 0, 9}, {20, 16, 0, 0, 12}}),
      Raster("Helv", StandIn::Sans, VARIABLE_PITCH | FF_SWISS, ProportionalSizes()),
      Raster("Tms Rmn", StandIn::Serif, VARIABLE_PITCH | FF_ROMAN, ProportionalSizes()),
      // Names that map onto the families above but are not offered.
      {"Roman", StandIn::Serif, false, VARIABLE_PITCH | FF_ROMAN, {}, {}},
  };
  return families;
}

std::optional<RasterSize> ChooseRasterSize(const FontFamily& family, int lfHeight) {
  if (family.rasterSizes.empty()) return std::nullopt;
  // Costs as the screen's mapper weighs them: each row of difference, more
  // for a font bigger than asked (text must fit where it was measured to
  // fit), and a little for each multiple a size is stretched by. Sizes are
  // stretched only for a request beyond the largest.
  constexpr int kPerRow = 150;
  constexpr int kBigger = 600;
  constexpr int kPerMultiple = 50;
  constexpr int kMaxMultiple = 8;
  const bool character = lfHeight < 0;
  const long wanted = lfHeight == 0 ? 16 : std::labs(static_cast<long>(lfHeight));
  const RasterSize& largest = family.rasterSizes.back();
  const long largestHeight =
      character ? largest.cellHeight - largest.internalLeading : largest.cellHeight;
  const int multiples = wanted > largestHeight ? kMaxMultiple : 1;
  std::optional<RasterSize> best;
  long bestCost = 0;
  for (int multiple = 1; multiple <= multiples; ++multiple) {
    for (const RasterSize& size : family.rasterSizes) {
      const long height =
          static_cast<long>(character ? size.cellHeight - size.internalLeading : size.cellHeight) *
          multiple;
      const long cost = kPerRow * std::labs(height - wanted) + (height > wanted ? kBigger : 0) +
                        kPerMultiple * (multiple - 1);
      if (best && cost >= bestCost) continue;
      bestCost = cost;
      best = RasterSize{size.cellHeight * multiple, size.ascent * multiple,
                        size.internalLeading * multiple, size.externalLeading * multiple,
                        size.averageWidth * multiple};
    }
  }
  return best;
}

const FontFamily* FindFontFamily(std::string_view name) {
  for (const FontFamily& family : FontFamilies())
    if (SameName(family.name, name)) return &family;
  return nullptr;
}

const FontFamily& MapLogicalFont(const LOGFONT& font) {
  const std::string_view name(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  if (const FontFamily* family = FindFontFamily(name)) return *family;
  const bool fixed =
      (font.lfPitchAndFamily & 0x03) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN;
  if (fixed) return *FindFontFamily("Courier New");
  if ((font.lfPitchAndFamily & 0xF0) == FF_ROMAN) return *FindFontFamily("Times New Roman");
  return *FindFontFamily(name.empty() ? "System" : "Arial");
}

std::string StandInFile(StandIn standIn, bool bold, bool italic) {
  // Looked up once per face: the answer does not change in a session.
  static std::map<std::tuple<StandIn, bool, bool>, std::string> known;
  const auto key = std::make_tuple(standIn, bold, italic);
  auto it = known.find(key);
  if (it == known.end()) it = known.emplace(key, FindHostFile(standIn, bold, italic)).first;
  return it->second;
}

}  // namespace orvanta::detail
