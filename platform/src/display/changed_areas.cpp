#include "display/changed_areas.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orvanta::detail::display {
namespace {

constexpr size_t kMaxAreas = 32;

}  // namespace

void ChangedAreas::AddRow(int y, int left, int right) {
  ChangedArea* band = areas_.empty() ? nullptr : &areas_.back();
  if (band != nullptr && band->y + band->height == y) {
    const int bandRight = std::max(band->x + band->width, right);
    band->x = std::min(band->x, left);
    band->width = bandRight - band->x;
    ++band->height;
  } else {
    areas_.push_back(ChangedArea{left, y, right - left, 1});
  }
}

std::vector<ChangedArea> ChangedAreas::Take() {
  if (areas_.size() > kMaxAreas) {
    ChangedArea all = areas_.front();
    for (const ChangedArea& area : areas_) {
      const int right = std::max(all.x + all.width, area.x + area.width);
      all.x = std::min(all.x, area.x);
      all.width = right - all.x;
    }
    all.height = areas_.back().y + areas_.back().height - all.y;
    areas_.assign(1, all);
  }
  return std::exchange(areas_, {});
}

}  // namespace orvanta::detail::display
