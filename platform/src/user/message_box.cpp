#include "user/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "display/presenter.h"
#include "guarded.h"
#include "tasks/scheduler.h"
#include "user/idle_hook.h"
#include "win16/user.h"

namespace orvanta::detail {
namespace {

struct Records {
  std::vector<testing::MessageBoxRecord> boxes;
  std::vector<UINT> beeps;
  std::deque<int> answers;
};

Records& Session() {
  static Records records;
  return records;
}

bool EchoToStderr() {
  const char* setting = std::getenv("ORVANTA_MESSAGEBOX_STDERR");
  return setting != nullptr && std::strcmp(setting, "1") == 0;
}

// Asked of the presenter already chosen: a box never makes the choice.
bool ShownOnADisplay() {
  bool shown = false;
  RunOnHostThread([&shown] {
    // A box before the program first waits is what makes the choice: the
    // user must see why a file did not open.
    shown = display::ThePresenter().Kind() != orvanta::display::PresenterKind::Headless;
  });
  return shown;
}

}  // namespace

int FirstButtonOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

int ShowMessageBox(const testing::MessageBoxRecord& box) {
  Records& records = Session();
  records.boxes.push_back(box);
  if (EchoToStderr()) std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
  if (records.answers.empty()) {
    // A real box is shown to a person at a display, and to something
    // running in the idle hook that can answer it; a headless run with
    // neither has no one to answer.
    if (HasIdleHook() || ShownOnADisplay()) {
      const int answer = RunMessageBoxWindow(
          box.owner, box.text.c_str(), box.nullCaption ? "Error" : box.caption.c_str(), box.style);
      if (answer > 0) return answer;
    }
    return FirstButtonOf(box.style);
  }
  const int answer = records.answers.front();
  records.answers.pop_front();
  return answer;
}

}  // namespace orvanta::detail

namespace orvanta::testing {

std::vector<MessageBoxRecord> MessageBoxes() { return detail::Session().boxes; }
std::vector<UINT> Beeps() { return detail::Session().beeps; }

void ClearRecords() {
  detail::Records& records = detail::Session();
  records.boxes.clear();
  records.beeps.clear();
  records.answers.clear();
}

void QueueMessageBoxAnswer(int answer) { detail::Session().answers.push_back(answer); }

}  // namespace orvanta::testing

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  using namespace orvanta::detail;
  // 0: the box could not be made.
  return Guarded(Component::User, "MessageBox, style", style, 0, [&] {
    return ShowMessageBox(orvanta::testing::MessageBoxRecord{owner, text != nullptr ? text : "",
                                                             caption != nullptr ? caption : "",
                                                             caption == nullptr, style});
  });
}

void MessageBeep(UINT style) {
  orvanta::detail::Session().beeps.push_back(style);
  orvanta::detail::display::HostBeep(style);
}
