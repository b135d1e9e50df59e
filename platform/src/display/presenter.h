// The presenter shows the desktop surface and brings the host's input.
// USER calls the free functions below where it waits for input, beeps and
// changes the clipboard; they do nothing in a headless run.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "orvanta/display.h"
#include "win16/user.h"

namespace orvanta::detail::display {

using Deadline = std::optional<std::chrono::steady_clock::time_point>;

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual orvanta::display::PresenterKind Kind() const = 0;
  // Shows the desktop, waits for host input until the deadline (none: until
  // some comes) and turns it into input messages. False when this presenter
  // has no input to wait for.
  virtual bool WaitForInput(Deadline deadline) = 0;
  // Takes host input that is already there and shows the desktop now and
  // then, for programs that poll with PeekMessage.
  virtual void PollInput() = 0;
  virtual void Beep(UINT style) = 0;
  // The session's clipboard was opened (it may take the host's text) or
  // has new content (it is offered to the host).
  virtual void ClipboardOpened() = 0;
  virtual void ClipboardChanged() = 0;
};

// The presenter of the session, chosen on first use.
Presenter& ThePresenter();
// The presenter when one is chosen already, else nullptr.
Presenter* ChosenPresenter();

// The headless presenter, the X11 one and the SDL2 one (nullptr when no
// display can be opened).
std::unique_ptr<Presenter> MakeHeadlessPresenter();
std::unique_ptr<Presenter> MakeX11Presenter();
std::unique_ptr<Presenter> MakeSdlPresenter();

// Called as the desktop is made: where the session will show a window on
// an X server, its connection and window are made in the background
// meanwhile, so that they are there when the program first waits.
void PrepareHostWindow(int desktopWidth, int desktopHeight);
// The X11 presenter's side of it; and the end of a window made so when
// another presenter is chosen.
void PrepareX11Window(int desktopWidth, int desktopHeight);
void ForgetPreparedX11Window();

// Hooks for USER.
bool WaitForHostInput(Deadline deadline);
void PollHostInput();
// Whether a presenter that brings the host's input is chosen.
bool HasHostInput();
void HostBeep(UINT style);
void HostClipboardOpened();
void HostClipboardChanged();

}  // namespace orvanta::detail::display
