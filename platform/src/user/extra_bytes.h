// The extra bytes a window or a class keeps for its program (cbWndExtra,
// cbClsExtra): words and longs at byte offsets from 0.
#pragma once

#include <cstring>
#include <optional>
#include <vector>

#include "win16/types.h"

namespace orvanta::detail {

// The value at `index`; nothing when it does not lie wholly inside.
template <typename T>
std::optional<T> ReadExtra(const std::vector<BYTE>& extra, int index) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > extra.size()) return std::nullopt;
  T value;
  std::memcpy(&value, extra.data() + index, sizeof(T));
  return value;
}

// Puts `value` at `index`; false when it does not lie wholly inside.
template <typename T>
bool WriteExtra(std::vector<BYTE>& extra, int index, T value) {
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > extra.size()) return false;
  std::memcpy(extra.data() + index, &value, sizeof(T));
  return true;
}

}  // namespace orvanta::detail
