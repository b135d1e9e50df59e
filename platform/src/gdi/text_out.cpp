// TextOut and the text alignment of a DC.
#include "gdi/text_out.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gdi/font_object.h"
#include "gdi/mapping.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

constexpr uint8_t kPatternCopy = 0xF0;

// The device rectangles a text may touch: the target's visible rectangles,
// each cut to the clip rectangle.
template <class F>
void ForEachVisible(const DrawTarget& target, const TextClip& clip, F&& f) {
  for (const RECT& visible : target.visible.Rects()) {
    const RECT r = clip.rect ? Intersection(visible, *clip.rect) : visible;
    if (!IsEmptyRect(r)) f(r);
  }
}

void SetPixel(Bitmap& pixels, int x, int y, bool monoBit, const uint8_t bgr[3]) {
  uint8_t* row = pixels.Row(y);
  if (pixels.BitsPerPixel() == 1) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = monoBit ? static_cast<uint8_t>(row[x >> 3] | mask)
                          : static_cast<uint8_t>(row[x >> 3] & ~mask);
  } else {
    std::memcpy(row + static_cast<size_t>(x) * 3, bgr, 3);
  }
}

void PaintGlyph(const DrawTarget& target, const GlyphImage& glyph, POINT at, const RECT& area,
                bool monoBit, const uint8_t bgr[3]) {
  const int x0 = std::max(at.x, area.left);
  const int x1 = std::min(at.x + glyph.width, area.right);
  const int y0 = std::max(at.y, area.top);
  const int y1 = std::min(at.y + glyph.rows, area.bottom);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (glyph.IsSet(x - at.x, y - at.y))
        SetPixel(*target.pixels, x + target.origin.x, y + target.origin.y, monoBit, bgr);
}

}  // namespace

std::string_view TextOf(const char* text, int count) {
  if (text == nullptr) return {};
  if (count < 0) return std::string_view(text);
  return std::string_view(text, strnlen(text, static_cast<size_t>(count)));
}

void FillTextBox(const DrawTarget& target, const RECT& box, COLORREF colour, const TextClip& clip) {
  if (target.pixels == nullptr) return;
  const RECT r = clip.rect ? Intersection(box, *clip.rect) : box;
  if (!IsEmptyRect(r)) FillDeviceRectSolid(target, r, kPatternCopy, colour, false);
}

void PaintGlyphs(const DeviceContext& dc, const DrawTarget& target, FontFace& face, POINT cell,
                 std::string_view text, const TextClip& clip) {
  if (target.pixels == nullptr || text.empty()) return;
  const COLORREF colour = dc.textColor & 0x00FFFFFF;
  const bool monoBit = MonochromeBitOf(colour);
  const uint8_t bgr[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  const int baseline = cell.y + face.Metrics().tmAscent;
  // The pixel areas are few (usually one), the glyphs many: render first.
  int pen = cell.x;
  for (const char c : text) {
    const BYTE code = static_cast<BYTE>(c);
    if (const GlyphImage* glyph = face.Glyph(code); glyph != nullptr && glyph->width > 0) {
      const POINT at{pen + glyph->left, baseline - glyph->top};
      ForEachVisible(target, clip,
                     [&](const RECT& area) { PaintGlyph(target, *glyph, at, area, monoBit, bgr); });
    }
    pen += face.Advance(code);
  }
  const TEXTMETRIC& metrics = face.Metrics();
  const auto rule = [&](int offset) {
    const RECT line{cell.x, baseline + offset, pen, baseline + offset + face.LineThickness()};
    FillTextBox(target, line, colour, clip);
  };
  if (metrics.tmUnderlined) rule(face.UnderlineOffset());
  if (metrics.tmStruckOut) rule(face.StrikeOutOffset());
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

BOOL TextOut(HDC dcHandle, int x, int y, LPCSTR text, int count) {
  DeviceContext* dc = FindDC(dcHandle);
  if (dc == nullptr || text == nullptr || count < 0) return FALSE;
  FontFace* face = SelectedFace(*dc);
  if (face == nullptr) return FALSE;
  const std::string_view line = TextOf(text, count);
  const bool updateCP = (dc->textAlign & TA_UPDATECP) != 0;
  const POINT reference = ToDevice(*dc, updateCP ? dc->currentPosition : POINT{x, y});
  const int width = face->Width(line.data(), line.size());
  const TEXTMETRIC& metrics = face->Metrics();

  POINT cell = reference;
  switch (dc->textAlign & TA_CENTER) {
    case TA_RIGHT: cell.x -= width; break;
    case TA_CENTER: cell.x -= width / 2; break;
    default: break;
  }
  switch (dc->textAlign & TA_BASELINE) {
    case TA_BOTTOM: cell.y -= metrics.tmHeight; break;
    case TA_BASELINE: cell.y -= metrics.tmAscent; break;
    default: break;
  }
  if (updateCP) {
    // The current position moves past the text in the direction it runs.
    const int advance = (dc->textAlign & TA_CENTER) == TA_LEFT    ? width
                        : (dc->textAlign & TA_CENTER) == TA_RIGHT ? -width
                                                                  : 0;
    dc->currentPosition = ToLogical(*dc, POINT{reference.x + advance, reference.y});
  }

  const DrawTarget target = TargetOf(*dc);
  const TextClip noClip;
  if (dc->backgroundMode == OPAQUE) {
    const RECT box{cell.x, cell.y, cell.x + width, cell.y + metrics.tmHeight};
    FillTextBox(target, box, dc->backgroundColor, noClip);
  }
  PaintGlyphs(*dc, target, *face, cell, line, noClip);
  return TRUE;
}

UINT SetTextAlign(HDC dcHandle, UINT flags) {
  return WithDC(dcHandle, 0u,
                [&](DeviceContext& dc) { return std::exchange(dc.textAlign, flags); });
}

UINT GetTextAlign(HDC dcHandle) {
  return WithDC(dcHandle, 0u, [](const DeviceContext& dc) { return dc.textAlign; });
}
