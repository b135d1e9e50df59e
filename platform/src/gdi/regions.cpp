#include "gdi/regions.h"

#include <algorithm>
#include <new>
#include <utility>

#include "handle_space.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

using Span = std::pair<int, int>;  // [first, second) on x

// Spans of the region's band covering [top, bottom); rects of one band are
// in order already.
std::vector<Span> SpansIn(const std::vector<RECT>& rects, int top, int bottom) {
  std::vector<Span> spans;
  for (const RECT& r : rects)
    if (r.top <= top && r.bottom >= bottom) spans.emplace_back(r.left, r.right);
  return spans;
}

bool Inside(const std::vector<Span>& spans, int x) {
  for (const Span& s : spans)
    if (x >= s.first && x < s.second) return true;
  return false;
}

bool Keep(int mode, bool inA, bool inB) {
  switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return inA;
  }
}

std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode) {
  std::vector<int> xs;
  for (const Span& s : a) xs.insert(xs.end(), {s.first, s.second});
  for (const Span& s : b) xs.insert(xs.end(), {s.first, s.second});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<Span> out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!Keep(mode, Inside(a, xs[i]), Inside(b, xs[i]))) continue;
    if (!out.empty() && out.back().second == xs[i])
      out.back().second = xs[i + 1];
    else
      out.emplace_back(xs[i], xs[i + 1]);
  }
  return out;
}

HandleTable<RegionObject>& Regions() {
  static HandleTable<RegionObject> table(HandleKind::Region);
  return table;
}

}  // namespace

RECT Normalized(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

Region::Region(const RECT& rect) {
  if (!IsEmptyRect(rect)) rects_.push_back(rect);
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<int> ys;
  for (const RECT& r : a.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECT& r : b.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  std::vector<Span> previous;
  size_t previousFirst = 0;  // index of the previous band's first rect
  int previousBottom = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int top = ys[i];
    const int bottom = ys[i + 1];
    const std::vector<Span> spans =
        CombineSpans(SpansIn(a.rects_, top, bottom), SpansIn(b.rects_, top, bottom), mode);
    if (spans.empty()) {
      previous.clear();
      continue;
    }
    if (!previous.empty() && previousBottom == top && spans == previous) {
      for (size_t k = previousFirst; k < out.rects_.size(); ++k) out.rects_[k].bottom = bottom;
    } else {
      previousFirst = out.rects_.size();
      for (const Span& s : spans) out.rects_.push_back(RECT{s.first, top, s.second, bottom});
      previous = spans;
    }
    previousBottom = bottom;
  }
  return out;
}

RECT Region::Box() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT box = rects_.front();
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Region::Intersects(const RECT& rect) const {
  const RECT n = Normalized(rect);
  for (const RECT& r : rects_)
    if (!IsEmptyRect(Intersection(r, n))) return true;
  return false;
}

bool Region::operator==(const Region& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT& a = rects_[i];
    const RECT& b = other.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
      return false;
  }
  return true;
}

RegionObject* FindRegion(HRGN handle) { return Regions().Find(handle); }

HRGN AddRegion(Region region) {
  try {
    auto object = std::make_unique<RegionObject>();
    object->region = std::move(region);
    return Regions().Add(std::move(object));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

bool DeleteRegion(HRGN handle) { return Regions().Remove(handle); }

int LiveRegions() { return Regions().Count(); }

}  // namespace orvanta::detail

using namespace orvanta::detail;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return AddRegion(Region(Normalized(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT FAR* rect) {
  if (rect == nullptr) return 0;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  if (RegionObject* object = FindRegion(handle))
    object->region = Region(Normalized(RECT{left, top, right, bottom}));
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
  RegionObject* out = FindRegion(destination);
  const RegionObject* a = FindRegion(first);
  if (out == nullptr || a == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  const RegionObject* b = FindRegion(second);
  if (mode != RGN_COPY && b == nullptr) return ERROR;
  try {
    out->region = Region::Combine(a->region, b != nullptr ? b->region : Region(), mode);
  } catch (const std::bad_alloc&) {
    return ERROR;
  }
  return out->region.Complexity();
}

int GetRgnBox(HRGN handle, RECT FAR* box) {
  const RegionObject* object = FindRegion(handle);
  if (object == nullptr || box == nullptr) return ERROR;
  *box = object->region.Box();
  return object->region.Complexity();
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  RegionObject* object = FindRegion(handle);
  if (object == nullptr) return ERROR;
  object->region.Offset(dx, dy);
  return object->region.Complexity();
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  const RegionObject* object = FindRegion(handle);
  return object != nullptr && object->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT FAR* rect) {
  const RegionObject* object = FindRegion(handle);
  if (object == nullptr || rect == nullptr) return FALSE;
  return object->region.Intersects(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN first, HRGN second) {
  const RegionObject* a = FindRegion(first);
  const RegionObject* b = FindRegion(second);
  if (a == nullptr || b == nullptr) return FALSE;
  return a->region == b->region ? TRUE : FALSE;
}
