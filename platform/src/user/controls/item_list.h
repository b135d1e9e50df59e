// The strings of a list box or a combo box with their item data, kept in
// Windows' case-insensitive order when sorted.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

struct ListItem {
  std::string text;
  DWORD data = 0;
  bool selected = false;
};

class ItemList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  ListItem& At(int index) { return items_[static_cast<size_t>(index)]; }
  const ListItem& At(int index) const { return items_[static_cast<size_t>(index)]; }

  // Where the text goes: in order when sorted, else at the end.
  int Add(const std::string& text, bool sorted);
  // At `index`, or the end for -1; -1 when the index is past the end.
  int Insert(int index, const std::string& text);
  bool Remove(int index);
  void Clear() { items_.clear(); }

  // The first item after `start` (-1: from the first) whose text begins with
  // `prefix` (or equals it when exact), any case, wrapping round; -1 if none.
  int Find(int start, const std::string& prefix, bool exact) const;

 private:
  std::vector<ListItem> items_;
};

}  // namespace orvanta::detail
