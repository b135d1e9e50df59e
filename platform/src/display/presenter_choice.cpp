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

enum class Choice { Headless, Window, X11, Sdl };

// A scripted run, or a test that answers for the user, is headless unless
// told otherwise; so is a host without a display.
Choice Wanted(bool saysWhy) {
  const std::string forced = Setting("ORVANTA_DISPLAY");
  if (forced == "x11") return Choice::X11;
  if (forced == "sdl") return Choice::Sdl;
  if (forced == "headless") return Choice::Headless;
  if (!forced.empty() && saysWhy)
    std::fprintf(stderr, "ORVANTA_DISPLAY=%s is neither x11, sdl nor headless: choosing\n",
                 forced.c_str());
  if (!Setting("ORVANTA_SCRIPT").empty() || !Setting("ORVANTA_SNAPSHOT").empty())
    return Choice::Headless;
  if (HasIdleHook() || HasNoInputHandler()) return Choice::Headless;
  if (!Setting("DISPLAY").empty()) return Choice::Window;
  return Setting("WAYLAND_DISPLAY").empty() ? Choice::Headless : Choice::Sdl;
}

// An X server is reached directly; SDL2 is for Wayland without one, and
// where Xlib cannot show the server's visual.
std::unique_ptr<Presenter> MakeChosen(Choice choice) {
  std::unique_ptr<Presenter> presenter;
  if (choice == Choice::Window || choice == Choice::X11) presenter = MakeX11Presenter();
  if (!presenter && (choice == Choice::Window || choice == Choice::Sdl))
    presenter = MakeSdlPresenter();
  if (!presenter || presenter->Kind() != orvanta::display::PresenterKind::X11)
    ForgetPreparedX11Window();
  if (!presenter && choice != Choice::Headless)
    std::fputs("no display can be opened: running headless\n", stderr);
  return presenter ? std::move(presenter) : MakeHeadlessPresenter();
}

std::unique_ptr<Presenter>& Slot() {
  static std::unique_ptr<Presenter> presenter;
  return presenter;
}

}  // namespace

Presenter& ThePresenter() {
  std::unique_ptr<Presenter>& presenter = Slot();
  if (!presenter) presenter = MakeChosen(Wanted(true));
  return *presenter;
}

Presenter* ChosenPresenter() { return Slot().get(); }

void PrepareHostWindow(int desktopWidth, int desktopHeight) {
  if (Slot()) return;
  const Choice choice = Wanted(false);
  if (choice == Choice::Window || choice == Choice::X11)
    PrepareX11Window(desktopWidth, desktopHeight);
}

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
