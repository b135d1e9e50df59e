// The strings of a list box or a combo box with their item data, kept in
// Windows' case-insensitive order when sorted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

struct ListItem {
  std::string text;
  DWORD data = 0;
  bool selected = false;
};

// What Windows 3.1's lists held: indices are signed 16-bit, and the texts
// with their NULs share one 64 KB segment.
constexpr int kMostItems = 32767;
constexpr size_t kMostTextBytes = 65536;

enum class AddResult {
  Added,
  NoRoom,    // the list holds as many items or as much text as it can
  BadIndex,  // an insertion past the end
};

class ItemList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  ListItem& At(int index) { return items_[static_cast<size_t>(index)]; }
  const ListItem& At(int index) const { return items_[static_cast<size_t>(index)]; }

  // Where the text goes: in order when sorted (after the items that
  // compare equal), else at the end. `index` is where it went.
  AddResult Add(const std::string& text, bool sorted, int& index);
  // At `index`, or the end for -1.
  AddResult Insert(int index, const std::string& text);
  bool Remove(int index);
  void Clear() {
    items_.clear();
    textBytes_ = 0;
  }

  // The first item after `start` (-1: from the first) whose text begins with
  // `prefix` (or equals it when exact), any case, wrapping round; -1 if none.
  int Find(int start, const std::string& prefix, bool exact) const;

 private:
  bool HasRoomFor(const std::string& text) const;

  std::vector<ListItem> items_;
  size_t textBytes_ = 0;  // the texts with their NULs
};

}  // namespace orvanta::detail
