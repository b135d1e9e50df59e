// The session's clipboard offered to the host's (a bitmap as image/png,
// text as UTF-8 text) and the host's text taken into it for pasting.
#pragma once

#include <string>

namespace orvanta::detail::display {

class HostClipboard {
 public:
  // `wayland`: the host window is on a Wayland display (wl-copy), else X11
  // (xclip). Without the tool text goes through SDL and bitmaps stay inside.
  explicit HostClipboard(bool wayland);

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
  std::string lastHostText_;  // what the host's text was when we last offered or took it
  bool busy_ = false;         // our own OpenClipboard calls
  bool warnedNoTool_ = false;
};

}  // namespace orvanta::detail::display
