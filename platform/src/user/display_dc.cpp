// Display contexts handed out by GetDC and given back by ReleaseDC.
#include "gdi/dc.h"
#include "user/paint.h"
#include "win16/user.h"

using namespace orvanta::detail;

HDC GetDC(HWND window) {
  if (window != 0) return NewWindowDC(window, nullptr);
  const HDC handle = NewDC(DeviceKind::Display);
  if (DeviceContext* dc = FindDC(handle)) {
    dc->window = window;
    dc->fromGetDC = true;
  }
  return handle;
}

int ReleaseDC(HWND window, HDC handle) {
  const DeviceContext* dc = FindDC(handle);
  if (dc == nullptr || !dc->fromGetDC || dc->window != window) return 0;
  return RemoveDC(handle) ? 1 : 0;
}
