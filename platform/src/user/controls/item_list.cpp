// The item list of list boxes and combo boxes.
#include "user/controls/item_list.h"

#include <strings.h>

#include "win16/kernel.h"

namespace orvanta::detail {

int ItemList::Add(const std::string& text, bool sorted) {
  int index = Count();
  if (sorted) {
    // After the equal ones, as Windows adds them.
    index = 0;
    while (index < Count() && lstrcmpi(At(index).text.c_str(), text.c_str()) <= 0) ++index;
  }
  items_.insert(items_.begin() + index, ListItem{text, 0, false});
  return index;
}

int ItemList::Insert(int index, const std::string& text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  items_.insert(items_.begin() + index, ListItem{text, 0, false});
  return index;
}

bool ItemList::Remove(int index) {
  if (!Valid(index)) return false;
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
    const bool match = exact ? strcasecmp(text.c_str(), prefix.c_str()) == 0
                             : strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
    if (match) return i;
  }
  return -1;
}

}  // namespace orvanta::detail
