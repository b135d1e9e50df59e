// The printing calls of GDI: CreateDC and CreateIC for the layer's
// drivers, Escape and the job calls on a printer DC.
#include <memory>
#include <new>

#include "gdi/dc.h"
#include "print/printer_device.h"
#include "win16/print.h"

using namespace orvanta::detail;

namespace {

HDC OpenPrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* init,
                  bool informationOnly) {
  try {
    std::shared_ptr<PrinterDevice> printer =
        PrinterDevice::Open(driver, device, output, init, informationOnly);
    if (!printer) return 0;
    const HDC handle = NewDC(DeviceKind::Printer);
    DeviceContext* dc = FindDC(handle);
    if (dc == nullptr) return 0;
    dc->deviceCaps = printer->Caps();
    dc->printer = printer;
    printer->AttachTo(handle);
    return handle;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// The printer of a DC, held for the call: the program's abort procedure may
// delete the DC while the call runs.
std::shared_ptr<PrinterDevice> PrinterOf(HDC handle) {
  const DeviceContext* dc = FindDC(handle);
  return dc != nullptr ? dc->printer : nullptr;
}

template <class Call>
int OnPrinter(HDC dc, int otherwise, Call call) {
  const std::shared_ptr<PrinterDevice> printer = PrinterOf(dc);
  if (!printer) return otherwise;
  try {
    return call(*printer);
  } catch (const std::bad_alloc&) {
    printer->DropJob();
    return SP_OUTOFMEMORY;
  }
}

}  // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE FAR* init) {
  return OpenPrinterDC(driver, device, output, init, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE FAR* init) {
  return OpenPrinterDC(driver, device, output, init, true);
}

int Escape(HDC dc, int escape, int count, LPCSTR inData, void FAR* outData) {
  return OnPrinter(dc, 0,
                   [&](PrinterDevice& p) { return p.Escape(escape, count, inData, outData); });
}

int StartDoc(HDC dc, const DOCINFO FAR* info) {
  return OnPrinter(dc, SP_ERROR, [&](PrinterDevice& p) { return p.StartDoc(info); });
}

int StartPage(HDC dc) {
  return OnPrinter(dc, SP_ERROR, [](PrinterDevice& p) { return p.StartPage(); });
}

int EndPage(HDC dc) {
  return OnPrinter(dc, SP_ERROR, [](PrinterDevice& p) { return p.EndPage(); });
}

int EndDoc(HDC dc) {
  return OnPrinter(dc, SP_ERROR, [](PrinterDevice& p) { return p.EndDoc(); });
}

int AbortDoc(HDC dc) {
  return OnPrinter(dc, SP_ERROR, [](PrinterDevice& p) { return p.AbortDoc(); });
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  return OnPrinter(dc, SP_ERROR, [&](PrinterDevice& p) { return p.SetAbortProc(proc); });
}
