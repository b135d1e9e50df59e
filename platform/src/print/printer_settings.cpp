#include "print/printer_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/paths.h"
#include "win16/kernel.h"

namespace orvanta::detail {
namespace {

constexpr int kTextSize = 128;

std::string ReadKey(const std::string& section, const char* key) {
  char text[kTextSize] = "";
  GetProfileString(section.c_str(), key, "", text, sizeof text);
  return text;
}

bool ReadFlag(const std::string& section, const char* key) {
  const std::string value = ReadKey(section, key);
  return value == "1" || EqualNoCase(value, "yes") || EqualNoCase(value, "true");
}

bool SamePaper(PaperSize a, PaperSize b) {
  // A queue may give a size a millimetre off its name.
  return std::abs(a.widthMm100 - b.widthMm100) <= 100 &&
         std::abs(a.lengthMm100 - b.lengthMm100) <= 100;
}

}  // namespace

std::optional<DriverKind> DriverKindOf(const std::string& driverName) {
  std::string name = driverName;
  if (name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), ".DRV"))
    name.resize(name.size() - 4);
  for (DriverKind kind : {DriverKind::Pdf, DriverKind::Cups, DriverKind::Recorder})
    if (EqualNoCase(name, DriverNameOf(kind))) return kind;
  return std::nullopt;
}

const char* DriverNameOf(DriverKind kind) {
  switch (kind) {
    case DriverKind::Pdf: return "PDF";
    case DriverKind::Cups: return "CUPS";
    case DriverKind::Recorder: return "RECORDER";
  }
  return "";
}

PaperSize KnownPaper(PaperSize paper) {
  if (SamePaper(paper, kPaperA4)) return kPaperA4;
  if (SamePaper(paper, kPaperLetter)) return kPaperLetter;
  return paper;
}

PaperSize SessionDefaultPaper() {
  const UINT country = GetProfileInt("intl", "iCountry", 1);
  return country == 1 || country == 2 ? kPaperLetter : kPaperA4;
}

std::string SettingsSection(const std::string& device, const std::string& port) {
  return device + "," + port;
}

PrinterSettings ReadPrinterSettings(const std::string& device, const std::string& port,
                                    PrinterSettings settings) {
  const std::string section = SettingsSection(device, port);
  const std::string paper = ReadKey(section, "Paper");
  if (EqualNoCase(paper, "A4")) settings.paper = kPaperA4;
  if (EqualNoCase(paper, "Letter")) settings.paper = kPaperLetter;
  if (const int dpi = std::atoi(ReadKey(section, "Resolution").c_str()); dpi > 0)
    settings.dpi = dpi;
  const std::string orientation = ReadKey(section, "Orientation");
  if (EqualNoCase(orientation, "Landscape")) settings.landscape = true;
  if (EqualNoCase(orientation, "Portrait")) settings.landscape = false;
  if (const int rows = std::atoi(ReadKey(section, "BandHeight").c_str()); rows > 0)
    settings.bandHeight = rows;
  RecorderFaults& f = settings.faults;
  f.zeroHorzRes = ReadFlag(section, "ZeroHorzRes");
  f.zeroVertRes = ReadFlag(section, "ZeroVertRes");
  f.noBitBlt = ReadFlag(section, "NoBitBlt");
  f.noRasterCaps = ReadFlag(section, "NoRasterCaps");
  f.failStartDoc = ReadFlag(section, "FailStartDoc");
  int page = 0;
  int band = 0;
  int result = 0;
  if (std::sscanf(ReadKey(section, "FailBand").c_str(), "%d,%d,%d", &page, &band, &result) == 3 &&
      page > 0 && band > 0) {
    f.failPage = page;
    f.failBand = band;
    f.failResult = result;
  }
  return settings;
}

void WritePrinterSettings(const std::string& device, const std::string& port,
                          const PrinterSettings& settings) {
  const std::string section = SettingsSection(device, port);
  if (SamePaper(settings.paper, kPaperA4))
    WriteProfileString(section.c_str(), "Paper", "A4");
  else if (SamePaper(settings.paper, kPaperLetter))
    WriteProfileString(section.c_str(), "Paper", "Letter");
  WriteProfileString(section.c_str(), "Resolution", std::to_string(settings.dpi).c_str());
  WriteProfileString(section.c_str(), "Orientation", settings.landscape ? "Landscape" : "Portrait");
}

int DriverResolution(DriverKind kind, int dpi) {
  if (kind == DriverKind::Recorder) return std::clamp(dpi, 72, 1200);
  return dpi >= 450 ? 600 : 300;
}

void ApplyDevMode(const DEVMODE& mode, PrinterSettings& settings) {
  if (mode.dmFields & DM_ORIENTATION) settings.landscape = mode.dmOrientation == DMORIENT_LANDSCAPE;
  if (mode.dmFields & DM_PAPERSIZE) {
    if (mode.dmPaperSize == DMPAPER_A4) settings.paper = kPaperA4;
    if (mode.dmPaperSize == DMPAPER_LETTER) settings.paper = kPaperLetter;
    if (mode.dmPaperSize == DMPAPER_USER && mode.dmPaperWidth > 0 && mode.dmPaperLength > 0)
      settings.paper = PaperSize{mode.dmPaperWidth * 10, mode.dmPaperLength * 10};
  }
  if ((mode.dmFields & DM_PRINTQUALITY) && mode.dmPrintQuality > 0)
    settings.dpi = mode.dmPrintQuality;
}

DEVMODE DevModeOf(const std::string& device, const PrinterSettings& settings) {
  DEVMODE mode{};
  std::strncpy(mode.dmDeviceName, device.c_str(), CCHDEVICENAME - 1);
  mode.dmSpecVersion = DM_SPECVERSION;
  mode.dmDriverVersion = 0x0100;
  mode.dmSize = sizeof(DEVMODE);
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY |
                  DM_COLOR | DM_YRESOLUTION;
  mode.dmOrientation = settings.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if (SamePaper(settings.paper, kPaperA4)) {
    mode.dmPaperSize = DMPAPER_A4;
  } else if (SamePaper(settings.paper, kPaperLetter)) {
    mode.dmPaperSize = DMPAPER_LETTER;
  } else {
    mode.dmPaperSize = DMPAPER_USER;
    mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
  }
  mode.dmPaperWidth = static_cast<int16_t>(settings.paper.widthMm100 / 10);
  mode.dmPaperLength = static_cast<int16_t>(settings.paper.lengthMm100 / 10);
  mode.dmScale = 100;
  mode.dmCopies = 1;
  mode.dmDefaultSource = DMBIN_AUTO;
  mode.dmPrintQuality = static_cast<int16_t>(settings.dpi);
  mode.dmColor = DMCOLOR_MONOCHROME;
  mode.dmYResolution = static_cast<int16_t>(settings.dpi);
  return mode;
}

}  // namespace orvanta::detail
