// The system colours of a Windows 3.1 session with the default scheme, and
// one brush of each that the layer keeps.
#include <array>

#include "handle_space.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace {

constexpr std::array<COLORREF, COLOR_ENDCOLORS + 1> kDefaultColours{
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(192, 192, 192),  // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

}  // namespace

DWORD GetSysColor(int index) {
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  return kDefaultColours[static_cast<size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
  static std::array<HBRUSH, COLOR_ENDCOLORS + 1> brushes{};
  if (index < 0 || index > COLOR_ENDCOLORS) return 0;
  HBRUSH& brush = brushes[static_cast<size_t>(index)];
  if (brush == 0) {
    brush = CreateSolidBrush(kDefaultColours[static_cast<size_t>(index)]);
    // Kept for the whole session, whichever task asked first.
    orvanta::detail::Handles().SetOwner(brush, 0);
  }
  return brush;
}
