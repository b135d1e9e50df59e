// The printers of WIN.INI, listed as Windows listed them:
//   [devices]       name=driver,port
//   [PrinterPorts]  name=driver,port,15,45
//   [windows]       device=name,driver,port   (the default printer)
// At a session's first use the layer adds its PDF printer and, when
// [windows] device is empty, makes it the default printer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanta::detail {

// The PDF printer the layer adds: one file per job in C:\PDF.
inline constexpr char kPdfPrinterName[] = "PDF Printer";
inline constexpr char kPdfPrinterPort[] = "C:\\PDF\\";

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
