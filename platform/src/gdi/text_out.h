// Putting text on a DC's pixels: one line of glyphs in the text colour,
// optionally on a box of the background colour, clipped to what the DC may
// touch and to an extra device rectangle.
#pragma once

#include <optional>
#include <string_view>

#include "gdi/dc.h"
#include "gdi/drawing_surface.h"
#include "gdi/font_face.h"

namespace orvanta::detail {

// The bytes of a text a program passes with a count: up to `count` bytes,
// never past a terminating 0; a negative count means up to the 0.
std::string_view TextOf(const char* text, int count);

struct TextClip {
  std::optional<RECT> rect;  // device coordinates; none: only the DC's clipping
};

// Fills a device rectangle with a colour within the target and the clip.
void FillTextBox(const DrawTarget& target, const RECT& box, COLORREF colour, const TextClip& clip);

// Draws a line of text whose cell has its top-left corner at device point
// `cell`: glyphs in the DC's text colour, and the font's underline and
// strike-out. Nothing else is painted.
void PaintGlyphs(const DeviceContext& dc, const DrawTarget& target, FontFace& face, POINT cell,
                 std::string_view text, const TextClip& clip);

}  // namespace orvanta::detail
