// The calls of Xlib and its shared-memory extension that the X11 presenter
// and its selection make, through the `x11` module (libX11 and libXext,
// without a toolkit).
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "host_modules/host_module.h"

// clang-format off
#define ORVANTA_X11_CALLS(X) \
  X(XOpenDisplay) X(XCloseDisplay) X(XListPixmapFormats) X(XSetErrorHandler) X(XCreateWindow) X(XDestroyWindow) \
  X(XMapWindow) X(XUnmapWindow) X(XSelectInput) X(XChangeProperty) X(XInternAtoms) \
  X(XSetWMProtocols) X(XSetWMHints) X(XSetClassHint) X(XFlush) X(XSync) X(XPending) \
  X(XEventsQueued) X(XNextEvent) X(XPeekEvent) X(XCheckTypedWindowEvent) X(XLookupString) \
  X(XkbKeycodeToKeysym) X(XkbSetDetectableAutoRepeat) X(XCreateGC) X(XFreeGC) X(XPutImage) \
  X(XCreateImage) X(XGrabPointer) X(XUngrabPointer) X(XCreateFontCursor) \
  X(XCreatePixmapCursor) X(XCreateBitmapFromData) X(XFreePixmap) X(XDefineCursor) \
  X(XFreeCursor) X(XBell) X(XSetSelectionOwner) X(XGetSelectionOwner) X(XConvertSelection) \
  X(XGetWindowProperty) X(XFree) X(XSendEvent) X(XDeleteProperty) X(XFilterEvent) \
  X(XSetLocaleModifiers) X(XOpenIM) X(XCloseIM) X(XCreateIC) X(XDestroyIC) X(XSetICFocus) \
  X(XUnsetICFocus) X(Xutf8LookupString) X(XShmQueryExtension) X(XShmCreateImage) \
  X(XShmAttach) X(XShmDetach) X(XShmPutImage)
// clang-format on

namespace orvanta::detail {

struct X11Calls {
  static constexpr const char* kModule = "x11";
  ORVANTA_X11_CALLS(ORVANTA_HOST_CALL_MEMBER)
};

// Xlib's calls once the presenter has opened the module.
inline const X11Calls& X11() { return *HostModule<X11Calls>(); }

}  // namespace orvanta::detail
