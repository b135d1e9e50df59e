// DrawText: text laid out in a rectangle, in lines broken at line breaks
// and, when asked, at spaces; '&' marks the character to underline.
#include <algorithm>
#include <string>
#include <vector>

#include "debug_trace.h"
#include "gdi/dc.h"
#include "gdi/font_object.h"
#include "gdi/mapping.h"
#include "gdi/text_out.h"
#include "guarded.h"
#include "win16/gdi.h"
#include "win16/user.h"

using namespace orvanta::detail;

namespace {

constexpr int kTabColumns = 8;  // tab stops every 8 average characters

// A character shown, and whether it is the one a '&' marked.
struct Cell {
  char code;
  bool underlined;
};
using Cells = std::vector<Cell>;

struct Layout {
  const FontFace& face;
  bool expandTabs;
  int tabWidth;

  // The advance of a cell at `x` from the line's start.
  int Advance(const Cell& cell, int x) const {
    if (expandTabs && cell.code == '\t') return tabWidth - x % tabWidth;
    return face.Advance(static_cast<BYTE>(cell.code));
  }
  int Width(Cells::const_iterator begin, Cells::const_iterator end) const {
    int x = 0;
    for (auto it = begin; it != end; ++it) x += Advance(*it, x);
    return x;
  }
};

Cells ShownCells(std::string_view text, bool prefixes) {
  Cells cells;
  cells.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (prefixes && text[i] == '&') {
      if (++i == text.size()) break;  // a final '&' marks nothing
      cells.push_back({text[i], text[i] != '&'});
      continue;
    }
    cells.push_back({text[i], false});
  }
  return cells;
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// The lines of a text: split at CR, LF and CR LF, then at spaces so that
// each fits `width`; a word wider than the line stays whole on a line of
// its own. A final line break starts no further line.
std::vector<Cells> BreakLines(const Cells& cells, const Layout& layout, bool singleLine,
                              bool wordBreak, int width) {
  std::vector<Cells> lines;
  if (singleLine) {
    lines.push_back(cells);
    return lines;
  }
  auto start = cells.begin();
  while (start != cells.end() || lines.empty()) {
    auto stop = std::find_if(start, cells.end(), [](const Cell& c) { return IsBreak(c.code); });
    if (!wordBreak) {
      lines.emplace_back(start, stop);
    } else {
      auto from = start;
      do {
        // Take words while they fit; always at least one.
        auto end = from;
        auto scan = from;
        while (scan != stop) {
          auto wordEnd = std::find_if(scan, stop, [](const Cell& c) { return c.code != ' '; });
          wordEnd = std::find_if(wordEnd, stop, [](const Cell& c) { return c.code == ' '; });
          if (end != from && layout.Width(from, wordEnd) > width) break;
          end = wordEnd;
          scan = wordEnd;
        }
        auto trimmed = end;
        while (trimmed != from && std::prev(trimmed)->code == ' ') --trimmed;
        lines.emplace_back(from, trimmed);
        from = std::find_if(end, stop, [](const Cell& c) { return c.code != ' '; });
      } while (from != stop);
    }
    if (stop == cells.end()) break;
    start = stop;
    if (start->code == '\r' && std::next(start) != cells.end() && std::next(start)->code == '\n')
      ++start;
    ++start;
  }
  return lines;
}

// Draws one line whose cell starts at device point `at`.
void PaintLine(const DeviceContext& dc, const DrawTarget& target, FontFace& face,
               const Layout& layout, const Cells& line, POINT at, int lineHeight,
               const TextClip& clip) {
  const int width = layout.Width(line.begin(), line.end());
  if (dc.backgroundMode == OPAQUE)
    FillTextBox(target, RECT{at.x, at.y, at.x + width, at.y + lineHeight}, dc.backgroundColor,
                clip);
  const TEXTMETRIC& metrics = face.Metrics();
  std::string run;
  int x = 0;
  int runStart = 0;
  const auto flush = [&] {
    PaintGlyphs(dc, target, face, POINT{at.x + runStart, at.y}, run, clip);
    run.clear();
  };
  for (const Cell& cell : line) {
    const int advance = layout.Advance(cell, x);
    if (layout.expandTabs && cell.code == '\t') {
      flush();
      runStart = x + advance;
    } else {
      if (run.empty()) runStart = x;
      run.push_back(cell.code);
    }
    if (cell.underlined) {
      const int y = at.y + metrics.tmAscent + face.UnderlineOffset();
      FillTextBox(target, RECT{at.x + x, y, at.x + x + advance, y + face.LineThickness()},
                  dc.textColor, clip);
    }
    x += advance;
  }
  flush();
}

int DrawFormattedText(HDC dcHandle, LPCSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = FindDC(dcHandle);
  if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
  FontFace* face = SelectedFace(*dc);
  if (face == nullptr) return 0;
  const TEXTMETRIC& metrics = face->Metrics();
  // Measuring in the System font is not done.
  if ((format & DT_TABSTOP) == 0 && (format & DT_INTERNAL) != 0)
    TraceUnhandled(Component::Gdi, "DrawText format", DT_INTERNAL);
  int tabColumns = kTabColumns;
  if ((format & DT_TABSTOP) != 0) {
    // The high byte is the tab stop's width in characters, not flags.
    tabColumns = std::max(1, (format >> 8) & 0xFF);
    format &= 0x00FF;
  }
  const Layout layout{*face, (format & DT_EXPANDTABS) != 0,
                      std::max(1, tabColumns * metrics.tmAveCharWidth)};
  const int lineHeight =
      metrics.tmHeight + ((format & DT_EXTERNALLEADING) != 0 ? metrics.tmExternalLeading : 0);
  const bool singleLine = (format & DT_SINGLELINE) != 0;

  // The face measures device pixels. When the DC scales, the text is laid
  // out in the device rectangle and the results go back in logical units.
  const FontScale scale(*dc);
  const bool inDevice = !scale.Identity();
  const RECT area = inDevice ? ToDeviceRect(*dc, Normalized(*rect)) : *rect;
  const auto logicalHeight = [&](int h) { return inDevice ? scale.LogicalHeight(h) : h; };

  const Cells cells = ShownCells(TextOf(text, count), (format & DT_NOPREFIX) == 0);
  const std::vector<Cells> lines =
      BreakLines(cells, layout, singleLine, (format & DT_WORDBREAK) != 0, area.right - area.left);
  const int height = lineHeight * static_cast<int>(lines.size());

  if ((format & DT_CALCRECT) != 0) {
    int widest = 0;
    for (const Cells& line : lines)
      widest = std::max(widest, layout.Width(line.begin(), line.end()));
    rect->right = rect->left + (inDevice ? scale.LogicalWidth(widest) : widest);
    rect->bottom = rect->top + logicalHeight(height);
    return logicalHeight(height);
  }

  int top = area.top;
  if (singleLine && (format & DT_VCENTER) != 0)
    top = area.top + (area.bottom - area.top - lineHeight) / 2;
  else if (singleLine && (format & DT_BOTTOM) != 0)
    top = area.bottom - lineHeight;

  const DrawTarget target = TargetOf(*dc);
  TextClip clip;
  if ((format & DT_NOCLIP) == 0) clip.rect = inDevice ? area : ToDeviceRect(*dc, Normalized(*rect));
  int y = top;
  for (const Cells& line : lines) {
    const int width = layout.Width(line.begin(), line.end());
    int x = area.left;
    if ((format & DT_CENTER) != 0)
      x = area.left + (area.right - area.left - width) / 2;
    else if ((format & DT_RIGHT) != 0)
      x = area.right - width;
    const POINT at = inDevice ? POINT{x, y} : ToDevice(*dc, POINT{x, y});
    PaintLine(*dc, target, *face, layout, line, at, lineHeight, clip);
    y += lineHeight;
  }
  return logicalHeight(y - area.top);
}

}  // namespace

int DrawText(HDC dcHandle, LPCSTR text, int count, LPRECT rect, UINT format) {
  // The cells and lines of a long text take memory in proportion to it.
  return Guarded(Component::Gdi, "DrawText, format", format, 0,
                 [&] { return DrawFormattedText(dcHandle, text, count, rect, format); });
}
