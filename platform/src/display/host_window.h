// What the presenters with a host window share: where the desktop stands
// in the window, what the window shows of the session (visible, title,
// mouse capture and clipping), and what the host's wheel and close button
// do to the session's windows.
#pragma once

#include <optional>
#include <string>

#include "win16/user.h"

namespace orvanta::detail::display {

// ORVANTA_ZOOM: how many host pixels each desktop pixel takes (1 to 8).
int ZoomSetting();

// Where the desktop stands in a host window's area: scaled to it with its
// proportions kept, by whole multiples where they fit so pixels stay
// sharp, and centred.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Placement&) const = default;
  bool OneToOne(int desktopWidth, int desktopHeight) const {
    return width == desktopWidth && height == desktopHeight;
  }
};
Placement PlaceDesktop(int areaWidth, int areaHeight, int desktopWidth, int desktopHeight);

// The desktop point under a point of the host window.
POINT DesktopPointOf(const Placement& placement, int x, int y);

// The session as the host window shows it.
struct SessionView {
  bool visible = false;              // some top-level window is visible
  std::optional<std::string> title;  // UTF-8, of the active window (or the first visible)
  bool captured = false;             // a window has the mouse capture
  bool clipped = false;              // the cursor is clipped to less than the screen
};
SessionView ViewOfSession();

// The wheel turned by `lines` (down or right when positive): the window
// under the cursor, or the nearest parent with that scroll bar, scrolls.
void ScrollUnderCursor(int lines, bool horizontal);

// The host window's close button: the system menu's Close of the program's
// main window; while a modal dialog disables it, of the dialog.
void RequestClose();

}  // namespace orvanta::detail::display
