// The Print Setup dialog: which printer, its orientation and paper, and
// the driver's Options.
#pragma once

#include <optional>

#include "print/printer_lists.h"
#include "win16/commdlg.h"
#include "win16/print.h"

namespace orvanta::detail::commdlg {

struct PrintSetupOutcome {
  bool chosen = false;
  PrinterEntry printer;
  bool isDefault = false;  // the default printer was chosen
  DEVMODE mode{};
  bool noPrinters = false;  // WIN.INI lists none: there was nothing to show
};

// Runs the dialog modally for the program's record, starting on `start`
// (nothing: the default printer) with `startMode` when given; `failed` is
// set when it could not be made.
PrintSetupOutcome RunPrintSetup(PRINTDLG& pd, const std::optional<PrinterEntry>& start,
                                const DEVMODE* startMode, bool& failed);

}  // namespace orvanta::detail::commdlg
