// The parts of the desktop a presenter puts on the screen again: runs of
// changed rows, each across the columns of any of its rows.
#pragma once

#include <vector>

namespace orvanta::detail::display {

struct ChangedArea {
  int x, y, width, height;
};

class ChangedAreas {
 public:
  // Row y changed in columns [left, right); rows come top to bottom.
  void AddRow(int y, int left, int right);
  // The areas; beyond a few dozen, one that holds them all.
  std::vector<ChangedArea> Take();

 private:
  std::vector<ChangedArea> areas_;
};

}  // namespace orvanta::detail::display
