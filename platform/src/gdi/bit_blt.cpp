#include "gdi/bit_blt.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/drawing_surface.h"
#include "gdi/mapping.h"
#include "gdi/raster_ops.h"
#include "gdi/stretch_modes.h"
#include "win16/gdi.h"

namespace orvanta::detail {
namespace {

// Pixels [first, end) of an axis and whether they run backwards.
struct Axis {
  int first;
  int end;
  bool backwards;
};

Axis AxisOf(int origin, int extent) {
  if (extent >= 0) return Axis{origin, origin + extent, false};
  return Axis{origin + extent + 1, origin + 1, true};
}

bool ReadBit(const uint8_t* row, int64_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

void WriteBit(uint8_t* row, int64_t x, bool bit) {
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
  row[x >> 3] =
      bit ? static_cast<uint8_t>(row[x >> 3] | mask) : static_cast<uint8_t>(row[x >> 3] & ~mask);
}

// Monochrome rows onto colour pixels: 0 takes the foreground colour, 1
// the background; whole source bytes go through a table of their eight
// pixels.
class ColourExpander {
 public:
  ColourExpander(COLORREF foreground, COLORREF background) {
    const uint8_t colours[2][3] = {
        {GetBValue(foreground), GetGValue(foreground), GetRValue(foreground)},
        {GetBValue(background), GetGValue(background), GetRValue(background)}};
    std::memcpy(colours_, colours, sizeof colours_);
    for (int byte = 0; byte < 256; ++byte)
      for (int bit = 0; bit < 8; ++bit)
        std::memcpy(&table_[byte][bit * 3], colours_[(byte >> (7 - bit)) & 1], 3);
  }

  // Pixels [first, end) of `out` from source columns x + offset.
  void Expand(const uint8_t* source, int64_t offset, uint8_t* out, int first, int end) const {
    int x = first;
    for (; x < end && ((x + offset) & 7) != 0; ++x) Pixel(source, x + offset, out + x * 3);
    for (; x + 8 <= end; x += 8) std::memcpy(out + x * 3, table_[source[(x + offset) >> 3]], 24);
    for (; x < end; ++x) Pixel(source, x + offset, out + x * 3);
  }

 private:
  void Pixel(const uint8_t* source, int64_t column, uint8_t* out) const {
    std::memcpy(out, colours_[ReadBit(source, column)], 3);
  }
  uint8_t colours_[2][3];
  uint8_t table_[256][24];
};

// Colour pixels onto a monochrome row: the background colour becomes 1,
// every other colour 0.
void ColourToMonochrome(const uint8_t* source, int64_t offset, uint8_t* out, int first, int end,
                        COLORREF background) {
  const uint8_t b = GetBValue(background), g = GetGValue(background), r = GetRValue(background);
  for (int x = first; x < end; ++x) {
    const uint8_t* p = source + (x + offset) * 3;
    WriteBit(out, x, p[0] == b && p[1] == g && p[2] == r);
  }
}

// The source spans of destination pixels [i0, i1) of an axis (counted from
// the destination rectangle's start), in source pixels from `start`.
// Pixels whose span starts outside [0, limit) get an empty span; [lo, hi)
// (destination coordinates, lo at i0) shrinks to the pixels that have one.
void SpansOfAxis(std::vector<SourceSpan>& spans, int& lo, int& hi, int64_t i0, int64_t i1,
                 int64_t s, int64_t d, bool flip, int start, int limit) {
  int first = -1, last = -1;
  for (int64_t i = i0; i < i1; ++i) {
    SourceSpan span = SpanOf(i, s, d, flip);
    span.first += start;
    if (span.first < 0 || span.first >= limit) {
      spans.push_back(SourceSpan{0, 0});
      continue;
    }
    span.count = std::min(span.count, limit - span.first);
    spans.push_back(span);
    if (first < 0) first = static_cast<int>(i - i0);
    last = static_cast<int>(i - i0);
  }
  if (first < 0) {
    hi = lo;
    return;
  }
  hi = lo + last + 1;
  lo = lo + first;
}

}  // namespace

DirectedRect ToDevice(const DeviceContext& dc, int x, int y, int width, int height) {
  // The far corner in 64 bits: the mapping saturates what does not fit.
  auto far = [](int origin, int extent) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{origin} + extent, INT32_MIN, INT32_MAX));
  };
  const POINT a = ToDevice(dc, POINT{x, y});
  const POINT b = ToDevice(dc, POINT{far(x, width), far(y, height)});
  return DirectedRect{a.x, a.y, b.x - a.x, b.y - a.y};
}

bool Transfer(DeviceContext& destination, const DirectedRect& to, const DeviceContext* source,
              const DirectedRect& from, DWORD rop) {
  const uint8_t index = RopIndex(rop);
  const DrawTarget target = TargetOf(destination);
  if (target.pixels == nullptr) return false;
  Bitmap& out = *target.pixels;
  const bool usesSource = RopUsesSource(index);
  const bool usesPattern = RopUsesPattern(index);
  const Bitmap* in = nullptr;
  if (usesSource) {
    if (source == nullptr) return false;
    in = PixelsOf(*source);
    if (in == nullptr || in->Planes() != 1 || (in->BitsPerPixel() != 1 && in->BitsPerPixel() != 24))
      return false;
  }
  if (to.width == 0 || to.height == 0) return true;
  if (usesSource && (from.width == 0 || from.height == 0)) return true;

  const Axis dx = AxisOf(to.x, to.width);
  const Axis dy = AxisOf(to.y, to.height);
  RECT area = Intersection(RECT{dx.first, dy.first, dx.end, dy.end}, target.visible.Box());
  if (IsEmptyRect(area)) return true;

  const int64_t dw = dx.end - dx.first;
  const int64_t dh = dy.end - dy.first;
  // Source spans of the visible destination columns and rows, in source
  // pixels; columns and rows whose source lies outside the source's
  // pixels are not drawn.
  std::vector<SourceSpan> columns;
  std::vector<SourceSpan> rows;
  Axis sx{0, 0, false};
  Axis sy{0, 0, false};
  bool oneToOne = false;
  if (usesSource) {
    sx = AxisOf(from.x + source->surfaceOrigin.x, from.width);
    sy = AxisOf(from.y + source->surfaceOrigin.y, from.height);
    const bool flipX = sx.backwards != dx.backwards;
    const bool flipY = sy.backwards != dy.backwards;
    const int64_t sw = sx.end - sx.first;
    const int64_t sh = sy.end - sy.first;
    oneToOne = sw == dw && !flipX;
    try {
      columns.reserve(static_cast<size_t>(area.right - area.left));
      rows.reserve(static_cast<size_t>(area.bottom - area.top));
    } catch (const std::bad_alloc&) {
      return false;
    }
    int left = area.left, right = area.right, top = area.top, bottom = area.bottom;
    const int columnBase = area.left;
    const int rowBase = area.top;
    SpansOfAxis(columns, left, right, area.left - dx.first, area.right - dx.first, sw, dw, flipX,
                sx.first, in->Width());
    SpansOfAxis(rows, top, bottom, area.top - dy.first, area.bottom - dy.first, sh, dh, flipY,
                sy.first, in->Height());
    // Spans are indexed from the unclipped area's corner.
    area = RECT{left, top, right, bottom};
    if (IsEmptyRect(area)) return true;
    // Re-base so index 0 is the area's first column and row.
    columns.erase(columns.begin(), columns.begin() + (left - columnBase));
    rows.erase(rows.begin(), rows.begin() + (top - rowBase));
  }

  const int outBpp = out.BitsPerPixel();
  const bool outMono = outBpp == 1;
  const bool inMono = in != nullptr && in->BitsPerPixel() == 1;
  const bool samePixels = in == &out;
  const Merge merge = MergeOf(destination.stretchMode);
  const size_t outStride = static_cast<size_t>(out.Stride());
  const int ox = target.origin.x;
  const int oy = target.origin.y;

  // Scratch rows: the merged source row, the source copy when source and
  // destination share pixels, and rows at destination positions in the
  // source's and the destination's formats.
  std::vector<uint8_t> merged, sourceCopy, stretched, converted;
  std::unique_ptr<ColourExpander> expander;
  MonochromeShrink shrink;
  bool packed = false;
  // Source bytes [mergeFrom, mergeTo) hold every visible column: rows are
  // merged only there.
  size_t mergeFrom = 0;
  size_t mergeTo = 0;
  if (in != nullptr) {
    const size_t areaColumns = static_cast<size_t>(area.right - area.left);
    int64_t low = in->Width();
    int64_t high = 0;
    for (size_t i = 0; i < areaColumns; ++i) {
      low = std::min<int64_t>(low, columns[i].first);
      high = std::max<int64_t>(high, int64_t{columns[i].first} + columns[i].count);
    }
    const int64_t bpp = in->BitsPerPixel();
    mergeFrom = static_cast<size_t>(low * bpp / 8);
    mergeTo =
        std::min(static_cast<size_t>((high * bpp + 7) / 8), static_cast<size_t>(in->Stride()));
  }
  try {
    if (inMono && !oneToOne)
      packed = shrink.Prepare(columns.data(), static_cast<size_t>(area.right - area.left), merge);
    if (inMono && !outMono)
      expander =
          std::make_unique<ColourExpander>(destination.textColor, destination.backgroundColor);
    if (in != nullptr) {
      merged.resize(static_cast<size_t>(in->Stride()) + 8);
      sourceCopy.resize(static_cast<size_t>(in->Stride()) + 8);
      stretched.resize(static_cast<size_t>(Bitmap::StrideFor(out.Width(), 1, in->BitsPerPixel())) +
                       8);
      converted.resize(outStride + 8);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }

  const int destinationRows = area.bottom - area.top;
  // Rows run bottom up when a copy within the same pixels moves down.
  const bool bottomUp = samePixels && !rows.empty() && rows.front().first < area.top + oy;
  for (int step = 0; step < destinationRows; ++step) {
    const int row = bottomUp ? destinationRows - 1 - step : step;
    const int y = area.top + row;
    const int py = y + oy;
    PatternRow pattern;
    if (usesPattern && !BrushPattern(destination.brush, out, py, pattern)) return true;

    SourceRow sourceRow;
    const uint8_t* sourceLine = nullptr;
    if (in != nullptr) {
      const SourceSpan& span = rows[static_cast<size_t>(row)];
      const size_t inStride = static_cast<size_t>(in->Stride());
      if (span.count > 1 && merge != Merge::First) {
        const size_t bytes = mergeTo - mergeFrom;
        std::memcpy(merged.data() + mergeFrom, in->Row(span.first) + mergeFrom, bytes);
        for (int k = 1; k < span.count; ++k)
          MergeRow(merged.data() + mergeFrom, in->Row(span.first + k) + mergeFrom, bytes, merge);
        sourceLine = merged.data();
      } else if (samePixels) {
        std::memcpy(sourceCopy.data(), in->Row(span.first), inStride);
        sourceLine = sourceCopy.data();
      } else {
        sourceLine = in->Row(span.first);
      }
    }

    const uint8_t* mergedSpans = nullptr;  // the packed path's row, once a clip needs it
    for (const RECT& clip : target.visible.Rects()) {
      if (y < clip.top || y >= clip.bottom) continue;
      const int left = std::max<int>(clip.left, area.left);
      const int right = std::min<int>(clip.right, area.right);
      if (left >= right) continue;
      const int pl = left + ox;  // pixel columns [pl, pr)
      const int pr = right + ox;
      if (in != nullptr) {
        // The source at destination pixel positions, in the source format
        // unless a conversion follows.
        const uint8_t* atPositions = sourceLine;
        int64_t offset = 0;  // source column of destination pixel x: x + offset
        if (oneToOne) {
          offset = columns[static_cast<size_t>(left - area.left)].first - pl;
        } else {
          const SourceSpan* spans = columns.data() + (left - area.left);
          const size_t count = static_cast<size_t>(right - left);
          if (packed) {
            if (mergedSpans == nullptr)
              mergedSpans = shrink.MergeSpans(sourceLine, static_cast<size_t>(in->Stride()));
            shrink.Pack(mergedSpans, static_cast<size_t>(left - area.left),
                        static_cast<size_t>(right - area.left), stretched.data(), pl);
          } else if (inMono)
            StretchMonochromeRow(sourceLine, 0, spans, count, merge, stretched.data(), pl);
          else
            StretchColourRow(sourceLine, 0, spans, count, merge, stretched.data(), pl);
          atPositions = stretched.data();
        }
        if (inMono == outMono) {
          const size_t bytes = atPositions == stretched.data() ? stretched.size()
                                                               : static_cast<size_t>(in->Stride());
          sourceRow = SourceRow{atPositions, bytes, offset * outBpp};
        } else {
          if (outMono)
            ColourToMonochrome(atPositions, offset, converted.data(), pl, pr,
                               source->backgroundColor);
          else if (index == RopIndex(SRCCOPY)) {
            // Straight into the destination: nothing to combine.
            expander->Expand(atPositions, offset, out.Row(py), pl, pr);
            continue;
          } else
            expander->Expand(atPositions, offset, converted.data(), pl, pr);
          sourceRow = SourceRow{converted.data(), converted.size(), 0};
        }
      }
      CombineRow(out.Row(py), outStride, static_cast<int64_t>(pl) * outBpp,
                 static_cast<int64_t>(pr) * outBpp, sourceRow, pattern, index);
    }
  }
  return true;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

BOOL BitBlt(HDC destinationHandle, int x, int y, int width, int height, HDC sourceHandle,
            int sourceX, int sourceY, DWORD rop) {
  return StretchBlt(destinationHandle, x, y, width, height, sourceHandle, sourceX, sourceY, width,
                    height, rop);
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || RopUsesSource(RopIndex(rop))) return FALSE;
  return Transfer(*dc, ToDevice(*dc, x, y, width, height), nullptr, DirectedRect{0, 0, 0, 0}, rop)
             ? TRUE
             : FALSE;
}
