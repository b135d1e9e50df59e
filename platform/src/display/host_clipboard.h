// The session's clipboard offered to the host's (a bitmap as image/png,
// text as UTF-8 text) and the host's text taken into it for pasting.
#pragma once

#include <optional>
#include <string>

namespace orvanta::detail::display {

// The host clipboard's text as the presenter's window system reaches it.
class HostText {
 public:
  virtual ~HostText() = default;
  // Offers text from this process, while it runs; false when it cannot.
  virtual bool Set(const std::string& utf8) = 0;
  // The text the clipboard holds now; nothing when it holds none.
  virtual std::optional<std::string> Get() = 0;
};

class HostClipboard {
 public:
  // `wayland`: the host window is on a Wayland display (wl-copy), else X11
  // (xclip). Without the tool text goes through `text` (the presenter's
  // window system) and bitmaps stay inside.
  HostClipboard(bool wayland, HostText& text);

  // Offers the session clipboard's content; called when it is closed.
  void Offer();
  // Called with the session clipboard just opened: new host text (put there
  // by another application since we last looked) replaces its content.
  void TakeNewHostText();

 private:
  bool OfferBitmap();
  bool OfferText(const std::string& utf8);

  std::string tool_;  // xclip or wl-copy, empty when not installed
  bool wayland_;
  HostText& text_;
  std::string lastHostText_;  // what the host's text was when we last offered or took it
  bool busy_ = false;         // our own OpenClipboard calls
  bool warnedNoTool_ = false;
};

}  // namespace orvanta::detail::display
