// SelectionIndexArray: the indices of the selected items of the destination
// dialog's list, in a moveable global block that grows as needed.
#pragma once

#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace teldir {

constexpr int kInitialSelectionCapacity = 50;

// Makes the array anew with room for kInitialSelectionCapacity indices,
// zero-filled; false when the memory cannot be had (no array then).
bool MakeSelectionIndexArray();

// Room for `count` indices: the array grows to count + 2 when it holds
// fewer. False when it cannot grow (it stays as it was).
bool EnsureSelectionCapacity(int count);

// The selected indices of a list box, ascending, fetched into the array,
// which stays locked while this lives.
class SelectedIndices {
 public:
  SelectedIndices(HWND dialog, int listId);

  int Count() const { return count_; }
  int operator[](int i) const { return indices_.Get()[i]; }

 private:
  orvanta::GlobalLockGuard<int> indices_;
  int count_ = 0;
};

}  // namespace teldir
