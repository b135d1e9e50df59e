// A logical font made real: a host face scaled to the pixel sizes the
// LOGFONT asks for, its text metrics, the advance of every code, and its
// glyphs rendered black-and-white on demand.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/font_catalog.h"
#include "win16/gdi.h"

namespace orvanta::detail {

// One glyph as a 1-bit image: bit 7 of a byte is the leftmost pixel.
struct GlyphImage {
  int left = 0;  // from the pen position to the image's first column
  int top = 0;   // from the baseline up to the image's first row
  int width = 0;
  int rows = 0;
  int pitch = 0;  // bytes of a row
  std::vector<uint8_t> bits;

  bool IsSet(int x, int y) const {
    return (bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
  }
};

class FontFace {
 public:
  // nullptr when no host face stands in for the font's family.
  static std::unique_ptr<FontFace> Realize(const LOGFONT& font);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const TEXTMETRIC& Metrics() const { return metrics_; }
  const FontFamily& Family() const { return family_; }
  int Advance(BYTE code) const { return advances_[code]; }
  // Width of a run of text: the sum of its codes' advances.
  int Width(const char* text, size_t length) const;
  // Rows below the baseline of the underline and of the strike-out (negative
  // is above), and the thickness of both lines.
  int UnderlineOffset() const { return underlineOffset_; }
  int StrikeOutOffset() const { return strikeOutOffset_; }
  int LineThickness() const { return lineThickness_; }
  // The rendered glyph of a code (nullptr when the face cannot render it).
  const GlyphImage* Glyph(BYTE code);

 private:
  struct FreeTypeFace;
  FontFace(const FontFamily& family, std::unique_ptr<FreeTypeFace> face);
  bool Scale(const LOGFONT& font);

  const FontFamily& family_;
  std::unique_ptr<FreeTypeFace> face_;
  TEXTMETRIC metrics_{};
  std::array<int, 256> advances_{};
  int underlineOffset_ = 1;
  int strikeOutOffset_ = -3;
  int lineThickness_ = 1;
  std::array<std::optional<GlyphImage>, 256> glyphs_;
  std::array<bool, 256> tried_{};
};

// The Unicode character of a Windows-1252 code (0 for the five codes that
// have none).
uint32_t CodePage1252ToUnicode(BYTE code);

}  // namespace orvanta::detail
