// PrintDlg: checks the program's record, runs Print Setup (or gives the
// default printer straight away), hands the choice back as DEVNAMES and
// DEVMODE blocks that the program frees.
#include <cstring>
#include <string>

#include "commdlg/extended_error.h"
#include "commdlg/print_dialog.h"
#include "orvanta/scoped.h"
#include "print/printer_setup.h"
#include "win16/commdlg.h"
#include "win16/win16.h"

namespace orvanta::detail::commdlg {
namespace {

// The record's size on the 16-bit system; programs written for it pass it.
constexpr DWORD kSixteenBitRecordSize = 52;

BOOL Fail(DWORD error) {
  LastError() = error;
  return FALSE;
}

std::string Text(const char* text, size_t most) { return std::string(text, strnlen(text, most)); }

// The printer a DEVNAMES block names; nothing for a bad block.
std::optional<PrinterEntry> NamesIn(HGLOBAL block) {
  if (block == 0) return std::nullopt;
  const DWORD size = GlobalSize(block);
  GlobalLockGuard<char> names(block);
  if (!names || size < sizeof(DEVNAMES)) return std::nullopt;
  DEVNAMES header;
  std::memcpy(&header, names.Get(), sizeof header);
  auto at = [&](UINT offset) -> std::optional<std::string> {
    if (offset < sizeof(DEVNAMES) || offset >= size) return std::nullopt;
    return Text(names.Get() + offset, size - offset);
  };
  auto driver = at(header.wDriverOffset);
  auto device = at(header.wDeviceOffset);
  auto port = at(header.wOutputOffset);
  if (!driver || !device || !port) return std::nullopt;
  return PrinterEntry{*device, *driver, *port};
}

std::optional<DEVMODE> ModeIn(HGLOBAL block) {
  if (block == 0 || GlobalSize(block) < sizeof(DEVMODE)) return std::nullopt;
  GlobalLockGuard<DEVMODE> mode(block);
  if (!mode) return std::nullopt;
  return *mode.Get();
}

HGLOBAL NamesBlock(const PrinterEntry& printer, bool isDefault) {
  const std::string strings = printer.driver + '\0' + printer.device + '\0' + printer.port + '\0';
  GlobalBlock block(GlobalAlloc(GHND, sizeof(DEVNAMES) + strings.size()));
  if (!block) return 0;
  GlobalLockGuard<char> bytes(block.Get());
  if (!bytes) return 0;
  DEVNAMES header{};
  header.wDriverOffset = sizeof(DEVNAMES);
  header.wDeviceOffset = static_cast<UINT>(sizeof(DEVNAMES) + printer.driver.size() + 1);
  header.wOutputOffset = static_cast<UINT>(header.wDeviceOffset + printer.device.size() + 1);
  header.wDefault = isDefault ? DN_DEFAULTPRN : 0;
  std::memcpy(bytes.Get(), &header, sizeof header);
  std::memcpy(bytes.Get() + sizeof header, strings.data(), strings.size());
  bytes.Unlock();
  return block.Release();
}

HGLOBAL ModeBlock(const DEVMODE& mode) {
  GlobalBlock block(GlobalAlloc(GHND, sizeof(DEVMODE)));
  if (!block) return 0;
  GlobalLockGuard<DEVMODE> bytes(block.Get());
  if (!bytes) return 0;
  *bytes.Get() = mode;
  bytes.Unlock();
  return block.Release();
}

// The blocks replace the program's; a DC when it asked for one.
BOOL GiveBack(PRINTDLG& pd, const PrinterEntry& printer, bool isDefault, const DEVMODE& mode) {
  GlobalBlock names(NamesBlock(printer, isDefault));
  GlobalBlock modeBlock(ModeBlock(mode));
  if (!names || !modeBlock) return Fail(CDERR_MEMALLOCFAILURE);
  if (pd.hDevNames != 0) GlobalFree(pd.hDevNames);
  if (pd.hDevMode != 0) GlobalFree(pd.hDevMode);
  pd.hDevNames = names.Release();
  pd.hDevMode = modeBlock.Release();
  pd.hDC = 0;
  if ((pd.Flags & (PD_RETURNDC | PD_RETURNIC)) != 0) {
    const auto open = (pd.Flags & PD_RETURNDC) != 0 ? CreateDC : CreateIC;
    pd.hDC = open(printer.driver.c_str(), printer.device.c_str(), printer.port.c_str(), &mode);
    if (pd.hDC == 0) return Fail(PDERR_CREATEICFAILURE);
  }
  return TRUE;
}

BOOL PrintDialog(PRINTDLG* pd) {
  LastError() = 0;
  if (pd == nullptr) return Fail(CDERR_INITIALIZATION);
  if (pd->lStructSize != sizeof(PRINTDLG) && pd->lStructSize != kSixteenBitRecordSize)
    return Fail(CDERR_STRUCTSIZE);
  // Only the layer's own templates exist.
  if ((pd->Flags & (PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE | PD_ENABLEPRINTTEMPLATEHANDLE |
                    PD_ENABLESETUPTEMPLATEHANDLE)) != 0)
    return Fail(CDERR_NOTEMPLATE);
  if ((pd->Flags & PD_ENABLESETUPHOOK) != 0 && pd->lpfnSetupHook == nullptr)
    return Fail(CDERR_NOHOOK);

  if ((pd->Flags & PD_RETURNDEFAULT) != 0) {
    if (pd->hDevMode != 0 || pd->hDevNames != 0) return Fail(PDERR_RETDEFFAILURE);
    const std::optional<PrinterEntry> printer = DefaultPrinter();
    if (!printer) return Fail(PDERR_NODEFAULTPRN);
    return GiveBack(*pd, *printer, true, CurrentDevMode(*printer));
  }
  // The Print dialog of a job (page range, copies) is not offered.
  if ((pd->Flags & PD_PRINTSETUP) == 0) return Fail(PDERR_INITFAILURE);

  const std::optional<PrinterEntry> start = NamesIn(pd->hDevNames);
  const std::optional<DEVMODE> startMode = ModeIn(pd->hDevMode);
  bool failed = false;
  const PrintSetupOutcome outcome =
      RunPrintSetup(*pd, start, startMode ? &*startMode : nullptr, failed);
  if (failed) return Fail(outcome.noPrinters ? PDERR_NODEVICES : CDERR_DIALOGFAILURE);
  if (!outcome.chosen) return FALSE;  // cancelled: no error, no blocks
  SaveDevMode(outcome.printer, outcome.mode);
  return GiveBack(*pd, outcome.printer, outcome.isDefault, outcome.mode);
}

}  // namespace
}  // namespace orvanta::detail::commdlg

BOOL PrintDlg(PRINTDLG FAR* pd) { return orvanta::detail::commdlg::PrintDialog(pd); }
