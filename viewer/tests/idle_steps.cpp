#include "viewer/tests/idle_steps.h"

#include <gtest/gtest.h>

#include <deque>

#include "orvanta/script.h"
#include "orvanta/testing.h"

namespace idle_steps {
namespace {

std::deque<Step>& Pending() {
  static std::deque<Step> pending;
  return pending;
}

}  // namespace

void Start(std::vector<Step> steps) {
  Pending().assign(steps.begin(), steps.end());
  orvanta::testing::SetIdleHook([] {
    if (Pending().empty()) return false;
    const Step step = Pending().front();
    Pending().pop_front();
    step();
    // A step that ended a modal loop by a sent message leaves nothing in the
    // queue to let that loop see it.
    PostMessage(0, WM_NULL, 0, 0);
    return true;
  });
  orvanta::testing::SetNoInputHandler([] {
    ADD_FAILURE() << "the program waits with no step left";
    PostQuitMessage(0);
  });
}

bool Finish() {
  const bool all = Pending().empty();
  Pending().clear();
  orvanta::testing::SetIdleHook(nullptr);
  orvanta::testing::SetNoInputHandler(nullptr);
  // A session ended by the handler leaves its quit behind.
  MSG msg;
  while (PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return all;
}

Step Script(const std::string& step) {
  return [step] {
    const std::string failure = orvanta::script::RunStep(step);
    EXPECT_EQ(failure, "") << step;
  };
}

std::string ControlText(int id) {
  char text[256] = "";
  GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
  return text;
}

}  // namespace idle_steps
