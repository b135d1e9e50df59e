// Memory device contexts: CreateCompatibleDC and DeleteDC.
#include "faults.h"
#include "gdi/dc.h"
#include "win16/gdi.h"

using namespace orvanta::detail;

HDC CreateCompatibleDC(HDC dc) {
  if (dc != 0 && FindDC(dc) == nullptr) return 0;
  if (ShouldFail(orvanta::testing::Fault::CreateDC)) return 0;
  return NewDC(DeviceKind::Memory);
}

BOOL DeleteDC(HDC dc) {
  const DeviceContext* context = FindDC(dc);
  if (context == nullptr || context->fromGetDC) return FALSE;
  return RemoveDC(dc) ? TRUE : FALSE;
}
