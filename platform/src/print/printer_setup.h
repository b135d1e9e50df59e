// What the Print Setup dialog asks of the printers: a printer's settings
// as a DEVMODE, keeping the user's choice, and the driver's own Options
// dialog (resolution and paper).
#pragma once

#include <optional>

#include "print/printer_lists.h"
#include "win16/print.h"
#include "win16/types.h"

namespace orvanta::detail {

// Control ids of the Options dialog.
inline constexpr int kOptionsResolutionId = 0x0470;  // combo box: "300 dots per inch", ...
inline constexpr int kOptionsPaperId = 0x0471;       // combo box: paper sizes

// True when the printer's driver is one of the layer's.
bool IsLayerPrinter(const PrinterEntry& printer);

// The printer's settings now: its WIN.INI section over its driver's (or
// its CUPS queue's) defaults.
DEVMODE CurrentDevMode(const PrinterEntry& printer);

// Keeps paper, resolution and orientation in the printer's section, where
// CreateDC finds them.
void SaveDevMode(const PrinterEntry& printer, const DEVMODE& mode);

// The driver's Options dialog over `mode`; false when cancelled.
bool RunPrinterOptions(HWND owner, const PrinterEntry& printer, DEVMODE& mode);

// What a paper size is called in the setup dialogs.
std::string PaperName(const DEVMODE& mode);

}  // namespace orvanta::detail
