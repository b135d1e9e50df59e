// GetSystemMetrics: the sizes of a screen (1024 x 768 unless a presenter's
// window gives another) with the window parts Windows 3.1 draws on a VGA
// display (3-pixel sizing border plus the window border make a 4-pixel frame).
#include <cstdio>
#include <cstdlib>

#include "debug_trace.h"
#include "user/desktop_size.h"
#include "win16/user.h"

namespace {

constexpr int kCaption = 20;

struct ScreenSize {
  int width = 1024;
  int height = 768;
};

// ORVANTA_DESKTOP=WIDTHxHEIGHT gives another first size.
ScreenSize FirstSize() {
  ScreenSize size;
  const char* setting = std::getenv("ORVANTA_DESKTOP");
  int width = 0;
  int height = 0;
  char end = 0;
  if (setting != nullptr && std::sscanf(setting, "%dx%d%c", &width, &height, &end) == 2 &&
      orvanta::detail::IsDesktopSize(width, height))
    size = ScreenSize{width, height};
  return size;
}

ScreenSize& Screen() {
  static ScreenSize screen = FirstSize();
  return screen;
}

}  // namespace

namespace orvanta::detail {

// The presenter's window was resized: the screen has this size now.
void SetScreenSize(int width, int height) { Screen() = ScreenSize{width, height}; }

}  // namespace orvanta::detail

int GetSystemMetrics(int index) {
  const int screenWidth = Screen().width;
  const int screenHeight = Screen().height;
  switch (index) {
    case SM_CXSCREEN: return screenWidth;
    case SM_CYSCREEN: return screenHeight;
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return screenWidth;
    case SM_CYFULLSCREEN: return screenHeight - kCaption;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_PENWINDOWS: return 0;
    case SM_DBCSENABLED: return 0;
    default:
      orvanta::detail::TraceUnhandled(orvanta::detail::Component::User, "GetSystemMetrics index",
                                      index);
      return 0;
  }
}
