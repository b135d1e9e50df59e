// Regions: sets of pixels kept as y-x banded rectangles. The rectangles of
// a region never overlap, are sorted by band then by left edge, touching
// spans of a band are joined, and equal neighbouring bands are merged, so
// two regions covering the same pixels hold the same rectangles.
#pragma once

#include <memory>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);  // an empty rectangle gives an empty region

  // A region combined with another: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or
  // RGN_COPY (the first region).
  static Region Combine(const Region& a, const Region& b, int mode);

  const std::vector<RECT>& Rects() const { return rects_; }
  bool Empty() const { return rects_.empty(); }
  RECT Box() const;        // all zero for an empty region
  int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  void Offset(int dx, int dy);
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& rect) const;
  bool operator==(const Region& other) const;

 private:
  std::vector<RECT> rects_;
};

struct RegionObject {
  Region region;
};

RegionObject* FindRegion(HRGN handle);
HRGN AddRegion(Region region);  // 0 when the handle space is full
bool DeleteRegion(HRGN handle);
int LiveRegions();

// A rectangle with its edges put in order (left <= right, top <= bottom).
RECT Normalized(const RECT& rect);
// The common part of two rectangles; empty (right <= left or bottom <= top)
// when they do not meet.
RECT Intersection(const RECT& a, const RECT& b);
inline bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace orvanta::detail
