// The X CLIPBOARD selection as the host clipboard's text, for the X11
// presenter: read from its owner (xclip, another program) when a program
// opens the session's clipboard, and offered by this program itself where
// no clipboard tool is installed.
#pragma once

#include <optional>
#include <string>

#include "display/host_clipboard.h"
#include "host_modules/x11_calls.h"

namespace orvanta::detail::display {

class X11Selection final : public HostText {
 public:
  struct Atoms {
    Atom clipboard;
    Atom utf8;
    Atom targets;
    Atom text;
    Atom incremental;
    Atom property;  // where owners put their answers to this window
  };
  X11Selection(Display* display, Window window, const Atoms& atoms);

  bool Set(const std::string& utf8) override;
  std::optional<std::string> Get() override;

  // A request for the text this program offers, or the end of its offer;
  // false for any other event.
  bool Handle(const XEvent& event);

 private:
  // The owner's answer to a conversion to `target`, read whole.
  std::optional<std::string> Convert(Atom target);
  // Waits for an event of `type` to this window within `patienceMs`.
  bool WaitFor(int type, XEvent& event, int patienceMs);
  void Answer(const XSelectionRequestEvent& request);

  Display* display_;
  Window window_;
  Atom clipboard_;
  Atom utf8_;
  Atom targets_;
  Atom text_;
  Atom incremental_;
  Atom property_;
  bool owned_ = false;
  std::string offered_;  // UTF-8, while owned
};

}  // namespace orvanta::detail::display
