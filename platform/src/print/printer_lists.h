// The printers of WIN.INI, listed as Windows listed them:
//   [devices]       name=driver,port
//   [PrinterPorts]  name=driver,port,15,45
//   [windows]       device=name,driver,port   (the default printer)
// Once a run (for each session) the layer adds the CUPS queues it finds;
// at a session's first use it adds its PDF printer and, when [windows]
// device is empty, makes the CUPS default queue or else the PDF printer the
// default printer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanta::detail {

// The PDF printer the layer adds: one file per job in C:\PDF.
inline constexpr char kPdfPrinterName[] = "PDF Printer";
inline constexpr char kPdfPrinterPort[] = "C:\\PDF\\";
// The port of a CUPS queue.
inline constexpr char kCupsPort[] = "CUPS:";

struct PrinterEntry {
  std::string device;
  std::string driver;
  std::string port;
};

void PreparePrinterLists();

std::vector<PrinterEntry> InstalledPrinters();
std::optional<PrinterEntry> FindInstalledPrinter(const std::string& device);
// [windows] device split at its commas (empty parts skipped); nothing
// unless it has all three parts.
std::optional<PrinterEntry> DefaultPrinter();

// "name,driver,port".
std::string DeviceString(const PrinterEntry& printer);

}  // namespace orvanta::detail
