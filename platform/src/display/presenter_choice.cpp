// Which presenter a session gets, and the hooks USER calls.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "display/presenter.h"
#include "tasks/scheduler.h"
#include "user/idle_hook.h"

namespace orvanta::detail::display {
namespace {

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A scripted run, or a test that answers for the user, is headless unless
// told otherwise; so is a host without a display.
bool WantsSdl() {
  const std::string forced = Setting("ORVANTA_DISPLAY");
  if (forced == "sdl") return true;
  if (forced == "headless") return false;
  if (!forced.empty())
    std::fprintf(stderr, "ORVANTA_DISPLAY=%s is neither sdl nor headless: choosing\n",
                 forced.c_str());
  if (!Setting("ORVANTA_SCRIPT").empty() || !Setting("ORVANTA_SNAPSHOT").empty()) return false;
  if (HasIdleHook() || HasNoInputHandler()) return false;
  return !Setting("DISPLAY").empty() || !Setting("WAYLAND_DISPLAY").empty();
}

std::unique_ptr<Presenter>& Slot() {
  static std::unique_ptr<Presenter> presenter;
  return presenter;
}

}  // namespace

Presenter& ThePresenter() {
  std::unique_ptr<Presenter>& presenter = Slot();
  if (!presenter) {
    if (WantsSdl()) {
      presenter = MakeSdlPresenter();
      if (!presenter) std::fputs("no display can be opened: running headless\n", stderr);
    }
    if (!presenter) presenter = MakeHeadlessPresenter();
  }
  return *presenter;
}

Presenter* ChosenPresenter() { return Slot().get(); }

// The host's display is driven from the host task's thread only; other
// tasks hand it their calls.
bool WaitForHostInput(Deadline deadline) { return ThePresenter().WaitForInput(deadline); }
void PollHostInput() {
  RunOnHostThread([] { ThePresenter().PollInput(); });
}

bool HasHostInput() {
  const Presenter* presenter = ChosenPresenter();
  return presenter != nullptr && presenter->Kind() != orvanta::display::PresenterKind::Headless;
}

void HostBeep(UINT style) {
  RunOnHostThread([style] {
    if (Presenter* presenter = ChosenPresenter()) presenter->Beep(style);
  });
}
void HostClipboardOpened() {
  RunOnHostThread([] {
    if (Presenter* presenter = ChosenPresenter()) presenter->ClipboardOpened();
  });
}
void HostClipboardChanged() {
  RunOnHostThread([] {
    if (Presenter* presenter = ChosenPresenter()) presenter->ClipboardChanged();
  });
}

}  // namespace orvanta::detail::display

namespace orvanta::display {

PresenterKind ActivePresenter() {
  PresenterKind kind = PresenterKind::Headless;
  detail::RunOnHostThread([&kind] { kind = detail::display::ThePresenter().Kind(); });
  return kind;
}

}  // namespace orvanta::display
