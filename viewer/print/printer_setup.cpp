// The default printer: chosen with the common Print Setup dialog, kept in
// WIN.INI [windows] device as "printer,driver,port", opened for each job.
#include <cstring>
#include <string>

#include "orvanta/scoped.h"
#include "viewer/print/print_job.h"
#include "viewer/viewer_messages.h"

namespace {

constexpr int IDS_NO_DEFAULT_PRINTER = 502;
constexpr int IDS_PRINTER_INIT_FAILED = 503;
constexpr int IDS_NO_RASTER_OPERATIONS = 504;
constexpr int IDS_NO_BITBLT = 505;

constexpr DWORD kPrintDlgSize = 52;  // PRINTDLG of the 16-bit system
// The value with its end. A port of the layer's printers can be a folder
// of the host, longer than the 79 characters of old, so the value may run
// to 511.
constexpr int kDeviceSize = 512;

// The next part of `text` between commas, from `at` on; empty parts are
// skipped. Null when none is left.
char* NextPart(char*& at) {
  while (*at == ',') ++at;
  if (*at == '\0') return nullptr;
  char* part = at;
  while (*at != '\0' && *at != ',') ++at;
  if (*at == ',') *at++ = '\0';
  return part;
}

}  // namespace

HDC OpenDefaultPrinter(HWND owner) {
  // One character more than the value may have: a longer value is refused
  // rather than cut, since a cut name or port could name another printer
  // or file.
  char device[kDeviceSize + 1];
  const int length = GetProfileString("windows", "device", ",,,", device, sizeof device);
  char* at = device;
  char* printer = length < kDeviceSize ? NextPart(at) : nullptr;
  char* driver = printer != nullptr ? NextPart(at) : nullptr;
  char* port = driver != nullptr ? NextPart(at) : nullptr;
  if (port == nullptr) {
    ShowViewerMessage(IDS_NO_DEFAULT_PRINTER, owner);
    return 0;
  }
  orvanta::OwnedDc dc(CreateDC(driver, printer, port, nullptr));
  if (!dc) {
    ShowViewerMessage(IDS_PRINTER_INIT_FAILED, owner);
    return 0;
  }
  const int caps = GetDeviceCaps(dc.Get(), RASTERCAPS);
  if (caps == 0) {
    ShowViewerMessage(IDS_NO_RASTER_OPERATIONS, owner);
    return 0;
  }
  if ((caps & RC_BITBLT) == 0) {
    ShowViewerMessage(IDS_NO_BITBLT, owner);
    return 0;
  }
  return dc.Release();
}

void PrinterSetup(HWND mainWindow) {
  PRINTDLG pd{};
  pd.lStructSize = kPrintDlgSize;
  pd.hwndOwner = mainWindow;
  pd.Flags = PD_PRINTSETUP;
  PrintDlg(&pd);
  if (pd.hDevNames != 0) {
    const orvanta::GlobalBlock block(pd.hDevNames);
    const orvanta::GlobalLockGuard<char> names(block.Get());
    const DWORD size = GlobalSize(block.Get());
    if (names && size >= sizeof(DEVNAMES)) {
      const auto* offsets = reinterpret_cast<const DEVNAMES*>(names.Get());
      // Each name ends inside the block, or is taken up to its end.
      const auto name = [&](UINT offset) {
        if (offset >= size) return std::string();
        const char* start = names.Get() + offset;
        return std::string(start, strnlen(start, size - offset));
      };
      const std::string device = name(offsets->wDeviceOffset) + "," + name(offsets->wDriverOffset) +
                                 "," + name(offsets->wOutputOffset);
      WriteProfileString("windows", "device", device.c_str());
    }
  }
  if (pd.hDevMode != 0) GlobalFree(pd.hDevMode);
}
