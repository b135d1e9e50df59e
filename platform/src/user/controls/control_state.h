// The state each control window keeps, found by its handle. A window's
// entry is made when it is created and dropped with WM_NCDESTROY.
#pragma once

#include <map>
#include <memory>

#include "win16/user.h"

namespace orvanta::detail {

template <class State>
class ControlStates {
 public:
  State& Create(HWND window) {
    auto& slot = states_[window];
    slot = std::make_unique<State>();
    return *slot;
  }
  State* Find(HWND window) {
    auto it = states_.find(window);
    return it != states_.end() ? it->second.get() : nullptr;
  }
  void Erase(HWND window) { states_.erase(window); }
  // WM_NCDESTROY: the default handling, then the window's state goes.
  LRESULT Destroy(HWND window, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(window, WM_NCDESTROY, wParam, lParam);
    Erase(window);
    return result;
  }

 private:
  std::map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace orvanta::detail
