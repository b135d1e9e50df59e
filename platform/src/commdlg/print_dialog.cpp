#include "commdlg/print_dialog.h"

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "commdlg/print_dialog_template.h"
#include "kernel/paths.h"
#include "print/printer_setup.h"
#include "user/dialog_states.h"
#include "win16/win16.h"

namespace orvanta::detail::commdlg {
namespace {

struct SetupState {
  PRINTDLG* pd = nullptr;
  std::vector<PrinterEntry> printers;
  std::optional<PrinterEntry> defaultPrinter;
  size_t specific = 0;  // the printer chosen in the list
  bool usingDefault = true;
  DEVMODE mode{};
  PrintSetupOutcome outcome;
};

DialogStates<SetupState>& OpenDialogs() {
  static DialogStates<SetupState> dialogs;
  return dialogs;
}

std::string OnPort(const PrinterEntry& printer) { return printer.device + " on " + printer.port; }

const PrinterEntry& Current(const SetupState& s) {
  return s.usingDefault ? *s.defaultPrinter : s.printers[s.specific];
}

LRESULT AddItem(HWND dialog, int id, const std::string& text, LPARAM data) {
  const LRESULT index =
      SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendDlgItemMessage(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
  return index;
}

// Orientation, paper and source as the mode has them.
void ShowMode(HWND dialog, SetupState& s) {
  CheckRadioButton(dialog, rad1, rad2, s.mode.dmOrientation == DMORIENT_LANDSCAPE ? rad2 : rad1);
  SendDlgItemMessage(dialog, cmb2, CB_RESETCONTENT, 0, 0);
  DEVMODE paper = s.mode;
  for (int16_t size : {DMPAPER_A4, DMPAPER_LETTER}) {
    paper.dmPaperSize = size;
    AddItem(dialog, cmb2, PaperName(paper), size);
  }
  if (s.mode.dmPaperSize == DMPAPER_USER) AddItem(dialog, cmb2, PaperName(s.mode), DMPAPER_USER);
  const int count = static_cast<int>(SendDlgItemMessage(dialog, cmb2, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (SendDlgItemMessage(dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) ==
        s.mode.dmPaperSize)
      SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  SendDlgItemMessage(dialog, cmb3, CB_RESETCONTENT, 0, 0);
  AddItem(dialog, cmb3, "Automatic", DMBIN_AUTO);
  SendDlgItemMessage(dialog, cmb3, CB_SETCURSEL, 0, 0);
  EnableWindow(GetDlgItem(dialog, psh1), IsLayerPrinter(Current(s)));
}

void UsePrinter(HWND dialog, SetupState& s, bool usingDefault) {
  s.usingDefault = usingDefault && s.defaultPrinter.has_value();
  CheckRadioButton(dialog, rad3, rad4, s.usingDefault ? rad3 : rad4);
  s.mode = CurrentDevMode(Current(s));
  ShowMode(dialog, s);
}

void Initialise(HWND dialog, SetupState& s) {
  for (size_t i = 0; i < s.printers.size(); ++i)
    AddItem(dialog, cmb1, OnPort(s.printers[i]), static_cast<LPARAM>(i));
  SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(s.specific), 0);
  const std::string current =
      s.defaultPrinter ? "(currently " + OnPort(*s.defaultPrinter) + ")" : "(none)";
  SetDlgItemText(dialog, stc1, current.c_str());
  EnableWindow(GetDlgItem(dialog, rad3), s.defaultPrinter.has_value());
  if ((s.pd->Flags & PD_SHOWHELP) == 0) ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
  CheckRadioButton(dialog, rad3, rad4, s.usingDefault ? rad3 : rad4);
  ShowMode(dialog, s);
}

LPARAM SelectedData(HWND dialog, int id) {
  const LRESULT index = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
  if (index < 0) return -1;
  return SendDlgItemMessage(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

void Command(HWND dialog, SetupState& s, int id, UINT code) {
  switch (id) {
    case IDOK:
      s.outcome.chosen = true;
      s.outcome.printer = Current(s);
      s.outcome.isDefault =
          s.defaultPrinter && EqualNoCase(s.outcome.printer.device, s.defaultPrinter->device);
      s.outcome.mode = s.mode;
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case rad3:
      if (code == BN_CLICKED) UsePrinter(dialog, s, true);
      break;
    case rad4:
      if (code == BN_CLICKED && !s.printers.empty()) UsePrinter(dialog, s, false);
      break;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        const LPARAM chosen = SelectedData(dialog, cmb1);
        if (chosen < 0 || static_cast<size_t>(chosen) >= s.printers.size()) break;
        s.specific = static_cast<size_t>(chosen);
        UsePrinter(dialog, s, false);
      }
      break;
    case rad1:
    case rad2:
      if (code == BN_CLICKED)
        s.mode.dmOrientation = id == rad2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
      break;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        const LPARAM size = SelectedData(dialog, cmb2);
        if (size == DMPAPER_A4 || size == DMPAPER_LETTER)
          s.mode.dmPaperSize = static_cast<int16_t>(size);
      }
      break;
    case psh1:
      if (code == BN_CLICKED && RunPrinterOptions(dialog, Current(s), s.mode)) ShowMode(dialog, s);
      break;
    default: break;
  }
}

BOOL CALLBACK PrintSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetupState* s = OpenDialogs().Start(dialog, lParam);
    Initialise(dialog, *s);
    if ((s->pd->Flags & PD_ENABLESETUPHOOK) != 0 && s->pd->lpfnSetupHook != nullptr)
      return s->pd->lpfnSetupHook(dialog, message, wParam, reinterpret_cast<LPARAM>(s->pd));
    return TRUE;
  }
  SetupState* s = OpenDialogs().Of(dialog);
  if (s == nullptr) return FALSE;
  if ((s->pd->Flags & PD_ENABLESETUPHOOK) != 0 && s->pd->lpfnSetupHook != nullptr &&
      s->pd->lpfnSetupHook(dialog, message, wParam, lParam) != 0)
    return TRUE;
  if (message == WM_COMMAND) {
    Command(dialog, *s, wParam, HIWORD(static_cast<DWORD>(lParam)));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

PrintSetupOutcome RunPrintSetup(PRINTDLG& pd, const std::optional<PrinterEntry>& start,
                                const DEVMODE* startMode, bool& failed) {
  SetupState state;
  state.pd = &pd;
  state.printers = InstalledPrinters();
  state.defaultPrinter = DefaultPrinter();
  failed = false;
  if (state.printers.empty() && !state.defaultPrinter) {
    failed = true;
    state.outcome.noPrinters = true;
    return state.outcome;
  }
  const std::optional<PrinterEntry>& first = start ? start : state.defaultPrinter;
  if (first) {
    for (size_t i = 0; i < state.printers.size(); ++i)
      if (EqualNoCase(state.printers[i].device, first->device)) state.specific = i;
  }
  if (start &&
      (!state.defaultPrinter || !EqualNoCase(start->device, state.defaultPrinter->device))) {
    // A printer that is not listed is still the one the program asked for.
    bool listed = false;
    for (const PrinterEntry& p : state.printers)
      listed = listed || EqualNoCase(p.device, start->device);
    if (!listed) {
      state.printers.push_back(*start);
      state.specific = state.printers.size() - 1;
    }
    state.usingDefault = false;
  }
  state.usingDefault = state.usingDefault && state.defaultPrinter.has_value();
  state.mode = CurrentDevMode(Current(state));
  if (startMode != nullptr &&
      EqualNoCase(
          std::string(startMode->dmDeviceName, strnlen(startMode->dmDeviceName, CCHDEVICENAME)),
          Current(state).device))
    state.mode = *startMode;
  const int result = DialogBoxIndirectParam(pd.hInstance, &PrintSetupTemplate(), pd.hwndOwner,
                                            PrintSetupProc, reinterpret_cast<LPARAM>(&state));
  OpenDialogs().End(&state);
  failed = result == -1;
  if (result != IDOK) return PrintSetupOutcome{};
  return state.outcome;
}

}  // namespace orvanta::detail::commdlg
