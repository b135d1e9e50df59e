// The GDI objects a task leaves when it ends.
#include "gdi/dc.h"
#include "handle_space.h"
#include "tasks/task_life.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace orvanta::detail {

void FreeGdiObjectsOfTask(HTASK task) {
  // Its DCs first, so that what they hold selected can go too.
  for (HANDLE handle : Handles().OwnedBy(task, HandleKind::DeviceContext)) {
    const DeviceContext* dc = FindDC(handle);
    if (dc == nullptr) continue;
    if (dc->fromGetDC)
      ReleaseDC(dc->window, handle);
    else
      DeleteDC(handle);
  }
  // DeleteObject keeps what is stock or still selected into a DC of
  // another task; what the clipboard or a class holds is owned by none.
  for (HandleKind kind : {HandleKind::Bitmap, HandleKind::Pen, HandleKind::Brush, HandleKind::Font,
                          HandleKind::Region, HandleKind::Palette})
    for (HANDLE handle : Handles().OwnedBy(task, kind)) DeleteObject(handle);
}

}  // namespace orvanta::detail
