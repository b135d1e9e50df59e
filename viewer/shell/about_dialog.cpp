// ABOUT: the product, free memory and free disk space of the current drive.
#include <cstdint>

#include "viewer/resources/dialog_templates.h"
#include "viewer/shell/shell_dialogs.h"

namespace {

// Kilobytes free on the current drive. The product is taken in 64 bits: a
// host disk easily holds more than 4 GB, which 32 bits would wrap.
DWORD FreeDiskKilobytes() {
  diskfree_t info{};
  if (_dos_getdiskfree(0, &info) != 0) return 0;
  const uint64_t bytes =
      static_cast<uint64_t>(info.avail_clusters) * info.sectors_per_cluster * info.bytes_per_sector;
  const uint64_t kilobytes = bytes / 1024;
  return kilobytes > UINT32_MAX ? UINT32_MAX : static_cast<DWORD>(kilobytes);
}

}  // namespace

BOOL CALLBACK ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char text[16];
      wsprintf(text, "%luK", FreeDiskKilobytes());
      SetDlgItemText(dialog, IDC_ABOUT_DISK, text);
      wsprintf(text, "%luK", GlobalCompact(0) / 1024);
      SetDlgItemText(dialog, IDC_ABOUT_MEMORY, text);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}
