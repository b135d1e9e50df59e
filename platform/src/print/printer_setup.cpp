#include "print/printer_setup.h"

#include <cstdio>
#include <iterator>
#include <map>
#include <string>

#include "print/ansi_text.h"
#include "print/cups_client.h"
#include "print/printer_settings.h"
#include "user/dialog_states.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

PrinterSettings DefaultsOf(const PrinterEntry& printer) {
  PrinterSettings defaults;
  defaults.paper = SessionDefaultPaper();
  if (DriverKindOf(printer.driver) == DriverKind::Cups) {
    CupsDefaults queue;
    if (LookUpCupsDestination(Utf8FromAnsi(printer.device), queue) == CupsLookup::Found) {
      if (queue.paper.widthMm100 > 0) defaults.paper = KnownPaper(queue.paper);
      if (queue.dpi > 0) defaults.dpi = queue.dpi;
    }
  }
  return defaults;
}

struct OptionsState {
  const PrinterEntry* printer = nullptr;
  DEVMODE* mode = nullptr;
  DriverKind kind = DriverKind::Pdf;
};

DialogStates<OptionsState>& OpenOptions() {
  static DialogStates<OptionsState> dialogs;
  return dialogs;
}

const DialogItem kItems[] = {
    {-1, "STATIC", "&Resolution:", SS_LEFT, 6, 8, 60, 9},
    {kOptionsResolutionId, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
     70, 6, 90, 50},
    {-1, "STATIC", "Paper Si&ze:", SS_LEFT, 6, 26, 60, 9},
    {kOptionsPaperId, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 70, 24,
     90, 50},
    {IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 168, 6, 44, 14},
    {IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 168, 24, 44, 14},
};

const DialogResource kTemplate = {
    nullptr,
    0,
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    48,
    40,
    218,
    46,
    nullptr,
    nullptr,
    nullptr,
    8,
    "Helv",
    kItems,
    static_cast<int>(sizeof kItems / sizeof kItems[0]),
};

LRESULT AddItem(HWND dialog, int id, const std::string& text, LPARAM data) {
  const LRESULT index =
      SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendDlgItemMessage(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
  return index;
}

LPARAM SelectedData(HWND dialog, int id) {
  const LRESULT index = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  if (index < 0) return -1;
  return SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

void FillOptions(HWND dialog, OptionsState& s) {
  const DEVMODE& mode = *s.mode;
  std::vector<int> resolutions = {300, 600};
  if (s.kind == DriverKind::Recorder && mode.dmPrintQuality != 300 && mode.dmPrintQuality != 600)
    resolutions.insert(resolutions.begin(), mode.dmPrintQuality);
  for (int dpi : resolutions) {
    const LRESULT index =
        AddItem(dialog, kOptionsResolutionId, std::to_string(dpi) + " dots per inch", dpi);
    if (dpi == mode.dmPrintQuality)
      SendDlgItemMessage(dialog, kOptionsResolutionId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  DEVMODE paper = mode;
  for (int16_t size : {DMPAPER_A4, DMPAPER_LETTER}) {
    paper.dmPaperSize = size;
    const LRESULT index = AddItem(dialog, kOptionsPaperId, PaperName(paper), size);
    if (size == mode.dmPaperSize)
      SendDlgItemMessage(dialog, kOptionsPaperId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  if (mode.dmPaperSize == DMPAPER_USER) {
    const LRESULT index = AddItem(dialog, kOptionsPaperId, PaperName(mode), DMPAPER_USER);
    SendDlgItemMessage(dialog, kOptionsPaperId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

BOOL CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OptionsState* s = OpenOptions().Start(dialog, lParam);
    const std::string caption = s->printer->device + " on " + s->printer->port;
    SetWindowText(dialog, caption.c_str());
    FillOptions(dialog, *s);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  OptionsState* found = OpenOptions().Of(dialog);
  if (found == nullptr) return FALSE;
  OptionsState& s = *found;
  if (wParam == IDOK) {
    const LPARAM dpi = SelectedData(dialog, kOptionsResolutionId);
    if (dpi > 0) {
      s.mode->dmPrintQuality = static_cast<int16_t>(dpi);
      s.mode->dmYResolution = static_cast<int16_t>(dpi);
    }
    const LPARAM paper = SelectedData(dialog, kOptionsPaperId);
    if (paper == DMPAPER_A4 || paper == DMPAPER_LETTER) {
      s.mode->dmPaperSize = static_cast<int16_t>(paper);
      s.mode->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool IsLayerPrinter(const PrinterEntry& printer) {
  return DriverKindOf(printer.driver).has_value();
}

DEVMODE CurrentDevMode(const PrinterEntry& printer) {
  PrinterSettings settings = ReadPrinterSettings(printer.device, printer.port, DefaultsOf(printer));
  if (const std::optional<DriverKind> kind = DriverKindOf(printer.driver))
    settings.dpi = DriverResolution(*kind, settings.dpi);
  return DevModeOf(printer.device, settings);
}

void SaveDevMode(const PrinterEntry& printer, const DEVMODE& mode) {
  if (!IsLayerPrinter(printer)) return;
  PrinterSettings settings = ReadPrinterSettings(printer.device, printer.port, DefaultsOf(printer));
  ApplyDevMode(mode, settings);
  WritePrinterSettings(printer.device, printer.port, settings);
}

bool RunPrinterOptions(HWND owner, const PrinterEntry& printer, DEVMODE& mode) {
  const std::optional<DriverKind> kind = DriverKindOf(printer.driver);
  if (!kind) return false;
  DEVMODE edited = mode;
  OptionsState state{&printer, &edited, *kind};
  const int result =
      DialogBoxIndirectParam(0, &kTemplate, owner, OptionsProc, reinterpret_cast<LPARAM>(&state));
  OpenOptions().End(&state);
  if (result != IDOK) return false;
  mode = edited;
  return true;
}

std::string PaperName(const DEVMODE& mode) {
  switch (mode.dmPaperSize) {
    case DMPAPER_A4: return "A4 210 x 297 mm";
    case DMPAPER_LETTER: return "Letter 8 1/2 x 11 in";
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "%d x %d mm", (mode.dmPaperWidth + 5) / 10,
                    (mode.dmPaperLength + 5) / 10);
      return text;
    }
  }
}

}  // namespace orvanta::detail
