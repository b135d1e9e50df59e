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

// The source pixels a raster operation reads: null when the DC has none or
// they are of a format the transfer does not convert.
const Bitmap* SourcePixelsOf(const DeviceContext* source) {
  if (source == nullptr) return nullptr;
  const Bitmap* in = PixelsOf(*source);
  if (in == nullptr || in->Planes() != 1 || (in->BitsPerPixel() != 1 && in->BitsPerPixel() != 24))
    return nullptr;
  return in;
}

enum class Planned { Draw, NothingVisible, Failed };

// One transfer: where it draws, what it reads, and the scratch rows it
// builds each destination row in.
class TransferJob {
 public:
  TransferJob(DeviceContext& destination, const DrawTarget& target, const DeviceContext* source,
              const Bitmap* in, uint8_t index)
      : destination_(destination),
        target_(target),
        out_(*target.pixels),
        source_(source),
        in_(in),
        index_(index),
        usesPattern_(RopUsesPattern(index)),
        outBpp_(out_.BitsPerPixel()),
        outMono_(outBpp_ == 1),
        inMono_(in != nullptr && in->BitsPerPixel() == 1),
        samePixels_(in == &out_),
        merge_(MergeOf(destination.stretchMode)),
        outStride_(static_cast<size_t>(out_.Stride())) {}

  // The visible destination area, and with a source the source spans of
  // its columns and rows.
  Planned Plan(const DirectedRect& to, const DirectedRect& from);
  // The scratch rows and tables the rows are built with.
  bool PrepareScratch();
  void DrawRows();

 private:
  Planned PlanSpans(const Axis& dx, const Axis& dy, const DirectedRect& from);
  void FindMergedBytes();
  const uint8_t* SourceLine(int row);
  void DrawSpan(int y, int left, int right, const uint8_t* sourceLine, const uint8_t*& mergedSpans,
                const PatternRow& pattern);

  DeviceContext& destination_;
  const DrawTarget& target_;
  Bitmap& out_;
  const DeviceContext* source_;
  const Bitmap* in_;
  const uint8_t index_;
  const bool usesPattern_;
  const int outBpp_;
  const bool outMono_;
  const bool inMono_;
  const bool samePixels_;
  const Merge merge_;
  const size_t outStride_;

  RECT area_{};
  // Source spans of the area's columns and rows (index 0: its first), in
  // source pixels; columns and rows whose source lies outside the
  // source's pixels are not drawn.
  std::vector<SourceSpan> columns_;
  std::vector<SourceSpan> rows_;
  bool oneToOne_ = false;

  // Scratch rows: the merged source row, the source copy when source and
  // destination share pixels, and rows at destination positions in the
  // source's and the destination's formats.
  std::vector<uint8_t> merged_, sourceCopy_, stretched_, converted_;
  std::unique_ptr<ColourExpander> expander_;
  MonochromeShrink shrink_;
  bool packed_ = false;
  // Source bytes [mergeFrom_, mergeTo_) hold every visible column: rows
  // are merged only there.
  size_t mergeFrom_ = 0;
  size_t mergeTo_ = 0;
};

Planned TransferJob::Plan(const DirectedRect& to, const DirectedRect& from) {
  const Axis dx = AxisOf(to.x, to.width);
  const Axis dy = AxisOf(to.y, to.height);
  area_ = Intersection(RECT{dx.first, dy.first, dx.end, dy.end}, target_.visible.Box());
  if (IsEmptyRect(area_)) return Planned::NothingVisible;
  if (in_ == nullptr) return Planned::Draw;
  return PlanSpans(dx, dy, from);
}

Planned TransferJob::PlanSpans(const Axis& dx, const Axis& dy, const DirectedRect& from) {
  const int64_t dw = dx.end - dx.first;
  const int64_t dh = dy.end - dy.first;
  const Axis sx = AxisOf(from.x + source_->surfaceOrigin.x, from.width);
  const Axis sy = AxisOf(from.y + source_->surfaceOrigin.y, from.height);
  const bool flipX = sx.backwards != dx.backwards;
  const bool flipY = sy.backwards != dy.backwards;
  const int64_t sw = sx.end - sx.first;
  const int64_t sh = sy.end - sy.first;
  oneToOne_ = sw == dw && !flipX;
  try {
    columns_.reserve(static_cast<size_t>(area_.right - area_.left));
    rows_.reserve(static_cast<size_t>(area_.bottom - area_.top));
  } catch (const std::bad_alloc&) {
    return Planned::Failed;
  }
  int left = area_.left, right = area_.right, top = area_.top, bottom = area_.bottom;
  const int columnBase = area_.left;
  const int rowBase = area_.top;
  SpansOfAxis(columns_, left, right, area_.left - dx.first, area_.right - dx.first, sw, dw, flipX,
              sx.first, in_->Width());
  SpansOfAxis(rows_, top, bottom, area_.top - dy.first, area_.bottom - dy.first, sh, dh, flipY,
              sy.first, in_->Height());
  // Spans are indexed from the unclipped area's corner.
  area_ = RECT{left, top, right, bottom};
  if (IsEmptyRect(area_)) return Planned::NothingVisible;
  // Re-base so index 0 is the area's first column and row.
  columns_.erase(columns_.begin(), columns_.begin() + (left - columnBase));
  rows_.erase(rows_.begin(), rows_.begin() + (top - rowBase));
  return Planned::Draw;
}

void TransferJob::FindMergedBytes() {
  const size_t areaColumns = static_cast<size_t>(area_.right - area_.left);
  int64_t low = in_->Width();
  int64_t high = 0;
  for (size_t i = 0; i < areaColumns; ++i) {
    low = std::min<int64_t>(low, columns_[i].first);
    high = std::max<int64_t>(high, int64_t{columns_[i].first} + columns_[i].count);
  }
  const int64_t bpp = in_->BitsPerPixel();
  mergeFrom_ = static_cast<size_t>(low * bpp / 8);
  mergeTo_ =
      std::min(static_cast<size_t>((high * bpp + 7) / 8), static_cast<size_t>(in_->Stride()));
}

bool TransferJob::PrepareScratch() {
  if (in_ != nullptr) FindMergedBytes();
  try {
    if (inMono_ && !oneToOne_)
      packed_ =
          shrink_.Prepare(columns_.data(), static_cast<size_t>(area_.right - area_.left), merge_);
    if (inMono_ && !outMono_)
      expander_ =
          std::make_unique<ColourExpander>(destination_.textColor, destination_.backgroundColor);
    if (in_ != nullptr) {
      merged_.resize(static_cast<size_t>(in_->Stride()) + 8);
      sourceCopy_.resize(static_cast<size_t>(in_->Stride()) + 8);
      stretched_.resize(
          static_cast<size_t>(Bitmap::StrideFor(out_.Width(), 1, in_->BitsPerPixel())) + 8);
      converted_.resize(outStride_ + 8);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The source row of destination row `row` (counted from the area's top):
// its source rows merged, or a copy when it may be drawn over.
const uint8_t* TransferJob::SourceLine(int row) {
  const SourceSpan& span = rows_[static_cast<size_t>(row)];
  if (span.count > 1 && merge_ != Merge::First) {
    const size_t bytes = mergeTo_ - mergeFrom_;
    std::memcpy(merged_.data() + mergeFrom_, in_->Row(span.first) + mergeFrom_, bytes);
    for (int k = 1; k < span.count; ++k)
      MergeRow(merged_.data() + mergeFrom_, in_->Row(span.first + k) + mergeFrom_, bytes, merge_);
    return merged_.data();
  }
  if (samePixels_) {
    std::memcpy(sourceCopy_.data(), in_->Row(span.first), static_cast<size_t>(in_->Stride()));
    return sourceCopy_.data();
  }
  return in_->Row(span.first);
}

// Destination columns [left, right) of device row y, inside one clip
// rectangle: the source stretched to destination positions, converted to
// the destination's format and combined.
void TransferJob::DrawSpan(int y, int left, int right, const uint8_t* sourceLine,
                           const uint8_t*& mergedSpans, const PatternRow& pattern) {
  const int py = y + target_.origin.y;
  const int pl = left + target_.origin.x;  // pixel columns [pl, pr)
  const int pr = right + target_.origin.x;
  SourceRow sourceRow;
  if (in_ != nullptr) {
    // The source at destination pixel positions, in the source format
    // unless a conversion follows.
    const uint8_t* atPositions = sourceLine;
    int64_t offset = 0;  // source column of destination pixel x: x + offset
    if (oneToOne_) {
      offset = columns_[static_cast<size_t>(left - area_.left)].first - pl;
    } else {
      const SourceSpan* spans = columns_.data() + (left - area_.left);
      const size_t count = static_cast<size_t>(right - left);
      if (packed_) {
        if (mergedSpans == nullptr)
          mergedSpans = shrink_.MergeSpans(sourceLine, static_cast<size_t>(in_->Stride()));
        shrink_.Pack(mergedSpans, static_cast<size_t>(left - area_.left),
                     static_cast<size_t>(right - area_.left), stretched_.data(), pl);
      } else if (inMono_)
        StretchMonochromeRow(sourceLine, 0, spans, count, merge_, stretched_.data(), pl);
      else
        StretchColourRow(sourceLine, 0, spans, count, merge_, stretched_.data(), pl);
      atPositions = stretched_.data();
    }
    if (inMono_ == outMono_) {
      const size_t bytes =
          atPositions == stretched_.data() ? stretched_.size() : static_cast<size_t>(in_->Stride());
      sourceRow = SourceRow{atPositions, bytes, offset * outBpp_};
    } else {
      if (outMono_)
        ColourToMonochrome(atPositions, offset, converted_.data(), pl, pr,
                           source_->backgroundColor);
      else if (index_ == RopIndex(SRCCOPY)) {
        // Straight into the destination: nothing to combine.
        expander_->Expand(atPositions, offset, out_.Row(py), pl, pr);
        return;
      } else
        expander_->Expand(atPositions, offset, converted_.data(), pl, pr);
      sourceRow = SourceRow{converted_.data(), converted_.size(), 0};
    }
  }
  CombineRow(out_.Row(py), outStride_, static_cast<int64_t>(pl) * outBpp_,
             static_cast<int64_t>(pr) * outBpp_, sourceRow, pattern, index_);
}

void TransferJob::DrawRows() {
  const int destinationRows = area_.bottom - area_.top;
  // Rows run bottom up when a copy within the same pixels moves down.
  const bool bottomUp =
      samePixels_ && !rows_.empty() && rows_.front().first < area_.top + target_.origin.y;
  for (int step = 0; step < destinationRows; ++step) {
    const int row = bottomUp ? destinationRows - 1 - step : step;
    const int y = area_.top + row;
    PatternRow pattern;
    if (usesPattern_ && !BrushPattern(destination_.brush, out_, y + target_.origin.y, pattern))
      return;
    const uint8_t* sourceLine = in_ != nullptr ? SourceLine(row) : nullptr;
    const uint8_t* mergedSpans = nullptr;  // the packed path's row, once a clip needs it
    for (const RECT& clip : target_.visible.Rects()) {
      if (y < clip.top || y >= clip.bottom) continue;
      const int left = std::max<int>(clip.left, area_.left);
      const int right = std::min<int>(clip.right, area_.right);
      if (left < right) DrawSpan(y, left, right, sourceLine, mergedSpans, pattern);
    }
  }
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
  const Bitmap* in = nullptr;
  if (RopUsesSource(index)) {
    in = SourcePixelsOf(source);
    if (in == nullptr) return false;
  }
  if (to.width == 0 || to.height == 0) return true;
  if (in != nullptr && (from.width == 0 || from.height == 0)) return true;

  TransferJob job(destination, target, source, in, index);
  switch (job.Plan(to, from)) {
    case Planned::NothingVisible: return true;
    case Planned::Failed: return false;
    case Planned::Draw: break;
  }
  if (!job.PrepareScratch()) return false;
  job.DrawRows();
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
