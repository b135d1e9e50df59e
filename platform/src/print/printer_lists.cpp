#include "print/printer_lists.h"

#include <cstring>
#include <vector>

#include "kernel/paths.h"
#include "kernel/profiles.h"
#include "kernel/session.h"
#include "print/ansi_text.h"
#include "print/cups_client.h"
#include "print/printer_settings.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

// What programs read of [windows] device: 80 characters with the NUL.
constexpr size_t kDeviceStringLimit = 79;
constexpr int kListBytes = 32 * 1024;

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text + ",") {
    if (c != ',') {
      part += c;
      continue;
    }
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (!part.empty()) parts.push_back(part);
    part.clear();
  }
  return parts;
}

std::vector<std::string> DeviceNames() {
  std::vector<char> list(kListBytes, '\0');
  GetProfileString("devices", nullptr, "", list.data(), kListBytes);
  std::vector<std::string> names;
  for (const char* p = list.data(); *p != '\0'; p += std::strlen(p) + 1) names.emplace_back(p);
  return names;
}

std::string ReadValue(const char* section, const std::string& key) {
  char text[256] = "";
  GetProfileString(section, key.c_str(), "", text, sizeof text);
  return text;
}

// A queue name WIN.INI and the programs' three-part device string can hold.
std::optional<std::string> ListableName(const std::string& cupsName) {
  std::optional<std::string> name = AnsiFromUtf8(cupsName);
  if (!name || name->empty()) return std::nullopt;
  if (name->find_first_of(",=;[]") != std::string::npos) return std::nullopt;
  for (unsigned char c : *name)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  const std::string device = *name + "," + DriverNameOf(DriverKind::Cups) + "," + kCupsPort;
  if (device.size() > kDeviceStringLimit) return std::nullopt;
  return name;
}

void AddPrinter(const PrinterEntry& printer) {
  const std::string value = printer.driver + "," + printer.port;
  WriteProfileString("devices", printer.device.c_str(), value.c_str());
  WriteProfileString("PrinterPorts", printer.device.c_str(), (value + ",15,45").c_str());
}

// The session the lists were last brought up to date for.
std::string& PreparedRoot() {
  static std::string root;
  return root;
}

void OnWinIniRead(LPCSTR section, LPCSTR key) {
  if (section == nullptr) return;
  if (EqualNoCase(section, "devices") || EqualNoCase(section, "PrinterPorts") ||
      (EqualNoCase(section, "windows") && (key == nullptr || EqualNoCase(key, "device"))))
    PreparePrinterLists();
}

// Programs read the default printer straight from WIN.INI, so the lists
// are made before the first such read.
[[maybe_unused]] const bool kWinIniHooked = (SetWinIniReadHook(OnWinIniRead), true);

}  // namespace

void PreparePrinterLists() {
  const std::string& root = CurrentSession().root;
  if (PreparedRoot() == root) return;
  PreparedRoot() = root;  // first: the reads below come back through the hook

  const std::vector<std::string> known = DeviceNames();
  auto listed = [&](const std::string& name) {
    for (const std::string& k : known)
      if (EqualNoCase(k, name)) return true;
    return false;
  };
  // The PDF printer comes with the session's first use, which also makes
  // the default printer; a default the user emptied later stays empty.
  const PrinterEntry pdf{kPdfPrinterName, DriverNameOf(DriverKind::Pdf), kPdfPrinterPort};
  const bool firstUse = !listed(pdf.device);
  if (firstUse) AddPrinter(pdf);

  const CupsDestinations cups = ListCupsDestinations();
  std::optional<PrinterEntry> cupsDefault;
  for (const std::string& queue : cups.names) {
    const std::optional<std::string> name = ListableName(queue);
    if (!name) continue;
    const PrinterEntry entry{*name, DriverNameOf(DriverKind::Cups), kCupsPort};
    if (!listed(*name)) AddPrinter(entry);
    if (queue == cups.defaultName) cupsDefault = entry;
  }

  if (firstUse && SplitAtCommas(ReadValue("windows", "device")).empty()) {
    const PrinterEntry& chosen = cupsDefault ? *cupsDefault : pdf;
    WriteProfileString("windows", "device", DeviceString(chosen).c_str());
  }
}

std::vector<PrinterEntry> InstalledPrinters() {
  PreparePrinterLists();
  std::vector<PrinterEntry> printers;
  for (const std::string& name : DeviceNames()) {
    const std::vector<std::string> parts = SplitAtCommas(ReadValue("devices", name));
    if (parts.size() < 2) continue;
    printers.push_back(PrinterEntry{name, parts[0], parts[1]});
  }
  return printers;
}

std::optional<PrinterEntry> FindInstalledPrinter(const std::string& device) {
  for (PrinterEntry& printer : InstalledPrinters())
    if (EqualNoCase(printer.device, device)) return std::move(printer);
  return std::nullopt;
}

std::optional<PrinterEntry> DefaultPrinter() {
  PreparePrinterLists();
  const std::vector<std::string> parts = SplitAtCommas(ReadValue("windows", "device"));
  if (parts.size() < 3) return std::nullopt;
  return PrinterEntry{parts[0], parts[1], parts[2]};
}

std::string DeviceString(const PrinterEntry& printer) {
  return printer.device + "," + printer.driver + "," + printer.port;
}

}  // namespace orvanta::detail
