// The item list of list boxes and combo boxes.
#include "user/controls/item_list.h"

#include <algorithm>

#include "kernel/collation.h"
#include "win16/kernel.h"

namespace orvanta::detail {

bool ItemList::HasRoomFor(const std::string& text) const {
  return Count() < kMostItems && textBytes_ + text.size() + 1 <= kMostTextBytes;
}

AddResult ItemList::Add(const std::string& text, bool sorted, int& index) {
  if (!HasRoomFor(text)) return AddResult::NoRoom;
  auto at = items_.end();
  if (sorted) {
    // After the equal ones, as Windows adds them.
    at = std::upper_bound(items_.begin(), items_.end(), text,
                          [](const std::string& t, const ListItem& item) {
                            return lstrcmpi(t.c_str(), item.text.c_str()) < 0;
                          });
  }
  index = static_cast<int>(at - items_.begin());
  items_.insert(at, ListItem{text, 0, false});
  textBytes_ += text.size() + 1;
  return AddResult::Added;
}

AddResult ItemList::Insert(int index, const std::string& text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return AddResult::BadIndex;
  if (!HasRoomFor(text)) return AddResult::NoRoom;
  items_.insert(items_.begin() + index, ListItem{text, 0, false});
  textBytes_ += text.size() + 1;
  return AddResult::Added;
}

bool ItemList::Remove(int index) {
  if (!Valid(index)) return false;
  textBytes_ -= At(index).text.size() + 1;
  items_.erase(items_.begin() + index);
  return true;
}

int ItemList::Find(int start, const std::string& prefix, bool exact) const {
  const int n = Count();
  if (n == 0) return -1;
  if (start < -1 || start >= n) start = -1;
  for (int step = 1; step <= n; ++step) {
    const int i = (start + step) % n;
    const std::string& text = At(i).text;
    if (exact && text.size() != prefix.size()) continue;
    if (BeginsWithAnyCase(text.c_str(), prefix.c_str(), prefix.size())) return i;
  }
  return -1;
}

}  // namespace orvanta::detail
