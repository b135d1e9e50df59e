// What each of the layer's own dialogs keeps while it runs, found by its
// window: the state its caller passes as WM_INITDIALOG's lParam, given up
// when the dialog box returns.
#pragma once

#include <iterator>
#include <map>

#include "win16/types.h"

namespace orvanta::detail {

template <typename State>
class DialogStates {
 public:
  // At WM_INITDIALOG.
  State* Start(HWND dialog, LPARAM lParam) {
    auto* state = reinterpret_cast<State*>(lParam);
    states_[dialog] = state;
    return state;
  }
  State* Of(HWND dialog) const {
    const auto it = states_.find(dialog);
    return it != states_.end() ? it->second : nullptr;
  }
  // After the dialog box returned.
  void End(const State* state) {
    for (auto it = states_.begin(); it != states_.end();)
      it = it->second == state ? states_.erase(it) : std::next(it);
  }

 private:
  std::map<HWND, State*> states_;
};

}  // namespace orvanta::detail
