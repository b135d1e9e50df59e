// The drivers of the layer and the settings of a printer, kept in WIN.INI
// in the printer's own section "[device,port]", as Windows drivers kept
// theirs:
//   Paper=A4 | Letter          (default: Letter where [intl] iCountry is 1
//                               or 2, A4 elsewhere; a CUPS queue's own)
//   Resolution=300 | 600       dots per inch (a CUPS queue's own)
//   Orientation=Portrait | Landscape
//   BandHeight=N               rows a NEXTBAND band holds; 0 or none: the
//                              page in 8 bands
// and the recording driver's misbehaviours (orvanta/print_recording.h).
#pragma once

#include <optional>
#include <string>

#include "print/page_geometry.h"
#include "win16/print.h"

namespace orvanta::detail {

enum class DriverKind {
  Pdf,       // "PDF": PDF files
  Cups,      // "CUPS": CUPS queues
  Recorder,  // "RECORDER": records what it is given, for tests
};

// The driver a name asks for (any case, with or without ".DRV").
std::optional<DriverKind> DriverKindOf(const std::string& driverName);
const char* DriverNameOf(DriverKind kind);

struct RecorderFaults {
  bool zeroHorzRes = false;
  bool zeroVertRes = false;
  bool noBitBlt = false;
  bool noRasterCaps = false;
  bool failStartDoc = false;
  int failPage = 0;  // 0: no band fails
  int failBand = 0;
  int failResult = 0;
};

struct PrinterSettings {
  PaperSize paper = kPaperA4;
  int dpi = 300;
  bool landscape = false;
  int bandHeight = 0;
  RecorderFaults faults;
};

// A4 or Letter for a size within a millimetre of it (a queue may say the
// size its driver rounded); any other size as it is.
PaperSize KnownPaper(PaperSize paper);

// Letter for the countries that use it, A4 for the others.
PaperSize SessionDefaultPaper();

std::string SettingsSection(const std::string& device, const std::string& port);

// The printer's section read over `defaults`.
PrinterSettings ReadPrinterSettings(const std::string& device, const std::string& port,
                                    PrinterSettings defaults);
// Writes paper, resolution and orientation (the Print Setup choices).
void WritePrinterSettings(const std::string& device, const std::string& port,
                          const PrinterSettings& settings);

// The resolutions a driver prints at: the PDF and CUPS drivers 300 or 600
// dpi; the recorder anything from 72 to 1200.
int DriverResolution(DriverKind kind, int dpi);

void ApplyDevMode(const DEVMODE& mode, PrinterSettings& settings);
DEVMODE DevModeOf(const std::string& device, const PrinterSettings& settings);

}  // namespace orvanta::detail
