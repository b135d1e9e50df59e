// Helpers of the control tests: a parent window whose WM_COMMAND and
// scroll notifications are logged, and controls made on it.
#pragma once

#include <vector>

#include "orvanta/input.h"
#include "window_test_support.h"

namespace controls_test {

struct Notification {
  int id;
  HWND control;
  UINT code;
};

class ControlTest : public window_test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent_ = Popup(10, 10, 400, 300, WS_BORDER | WS_VISIBLE);
    window_test::Log().clear();
  }
  HWND Make(const char* className, const char* text, DWORD style, int id, int x, int y, int w,
            int h) {
    return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                        static_cast<HMENU>(id), window_test::kInstance, nullptr);
  }
  // The WM_COMMAND notifications the parent got, in order.
  std::vector<Notification> Commands() const {
    std::vector<Notification> result;
    for (const auto& m : window_test::Log()) {
      if (m.hwnd != parent_ || m.message != WM_COMMAND) continue;
      result.push_back(Notification{m.wParam,
                                    static_cast<HWND>(LOWORD(static_cast<DWORD>(m.lParam))),
                                    HIWORD(static_cast<DWORD>(m.lParam))});
    }
    return result;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const auto& n : Commands()) codes.push_back(n.code);
    return codes;
  }
  // A click of the left button at a point of `window`'s client area.
  static void Click(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    orvanta::input::MouseMove(p.x, p.y);
    orvanta::input::MouseButton(orvanta::input::Button::Left, true);
    orvanta::input::MouseButton(orvanta::input::Button::Left, false);
    Drain();
  }
  HWND parent_ = 0;
};

}  // namespace controls_test
