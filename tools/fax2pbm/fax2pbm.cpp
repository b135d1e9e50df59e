// fax2pbm: a fax page as the viewer holds it, written as a binary PBM.
//
//   fax2pbm [--all-codings] [--page N] FILE OUT.pbm
//   fax2pbm --raw --width W [--height H] [--offset N] [--reverse-bit] FILE OUT.pbm
//   fax2pbm [--all-codings] --info FILE
//
// The page goes through the viewer's own loading path; on failure the
// viewer's message goes to stderr and nothing is written. --all-codings
// opens Group 4 and modified Huffman pages too, as the viewer does with
// OpenAllCodings=1 in ZELTA_VW.INI.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "orvanta/command_line.h"
#include "orvanta/host.h"
#include "orvanta/scoped.h"
#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"
#include "win16/win16.h"

namespace {

constexpr int kExitFailed = 1;

const orvanta::ProgramUsage kUsage{
    "fax2pbm",
    "fax2pbm [--all-codings] [--page N] FILE OUT.pbm\n"
    "fax2pbm --raw --width W [--height H] [--offset N] [--reverse-bit] FILE OUT.pbm\n"
    "fax2pbm [--all-codings] --info FILE",
    "Writes a page of a TIFF or raw T.4 fax file as a binary PBM, as the viewer\n"
    "holds it (standard-resolution rows doubled, 1 for black).\n\n"
    "  --page N            the page to write (1 and up; default 1)\n"
    "  --raw               FILE is raw T.4 code, described by the options below\n"
    "  --width W           pixels per line of a raw file\n"
    "  --height H          lines of a raw file (0 or none: 1000)\n"
    "  --offset N          bytes before the code of a raw file\n"
    "  --reverse-bit       a raw file's bytes start with their least significant bit\n"
    "  --info              print pages=N and a line per page instead\n"
    "  --all-codings       also open Group 4 (T.6) and modified Huffman (RLE) pages\n",
    orvanta::OtherOptions::Own};

enum class Mode { Page, Raw, Info };

struct Options {
  Mode mode = Mode::Page;
  long page = 1;
  long width = 0;
  long height = 0;
  long offset = 0;
  bool reverseBit = false;
  AcceptedCodings codings = AcceptedCodings::Group3;
  std::vector<std::string> files;
};

// A whole decimal number within [low, high], or nothing.
std::optional<long> ParseNumber(const char* text, long low, long high) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<Options> ParseCommandLine(int argc, char** argv) {
  Options options;
  bool sawRawOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto number = [&](long low, long high) -> std::optional<long> {
      if (i + 1 >= argc) return std::nullopt;
      return ParseNumber(argv[++i], low, high);
    };
    std::optional<long> value;
    if (arg == "--info") {
      options.mode = Mode::Info;
    } else if (arg == "--raw") {
      options.mode = Mode::Raw;
    } else if (arg == "--all-codings") {
      options.codings = AcceptedCodings::All;
    } else if (arg == "--page") {
      if (!(value = number(1, INT16_MAX))) return std::nullopt;
      options.page = *value;
    } else if (arg == "--width") {
      if (!(value = number(1, UINT16_MAX))) return std::nullopt;
      options.width = *value;
      sawRawOnly = true;
    } else if (arg == "--height") {
      if (!(value = number(0, UINT16_MAX))) return std::nullopt;
      options.height = *value;
      sawRawOnly = true;
    } else if (arg == "--offset") {
      if (!(value = number(0, INT32_MAX))) return std::nullopt;
      options.offset = *value;
      sawRawOnly = true;
    } else if (arg == "--reverse-bit") {
      options.reverseBit = true;
      sawRawOnly = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return std::nullopt;
    } else {
      options.files.emplace_back(arg);
    }
  }
  switch (options.mode) {
    case Mode::Info:
      if (options.files.size() != 1 || sawRawOnly) return std::nullopt;
      break;
    case Mode::Raw:
      if (options.files.size() != 2 || options.width == 0 ||
          options.codings != AcceptedCodings::Group3)
        return std::nullopt;
      break;
    case Mode::Page:
      if (options.files.size() != 2 || sawRawOnly) return std::nullopt;
      break;
  }
  return options;
}

// The texts of the message boxes shown since the last call, to stderr
// (unless the layer already echoes them there).
void ReportMessages() {
  const bool echoed = [] {
    const char* echo = std::getenv("ORVANTA_MESSAGEBOX_STDERR");
    return echo != nullptr && std::strcmp(echo, "1") == 0;
  }();
  if (!echoed) {
    for (const auto& box : orvanta::testing::MessageBoxes())
      std::fprintf(stderr, "%s\n", box.text.c_str());
  }
  orvanta::testing::ClearRecords();
}

// The bitmap as a P4 image: rows of whole bytes, bits past the width 0.
std::optional<std::string> PbmOf(HBITMAP bitmap) {
  BITMAP description{};
  if (bitmap == 0 || GetObject(bitmap, sizeof description, &description) == 0) return std::nullopt;
  const int width = description.bmWidth;
  const int height = description.bmHeight;
  const int stride = description.bmWidthBytes;
  if (width <= 0 || height <= 0 || stride <= 0) return std::nullopt;
  std::vector<BYTE> bits(static_cast<size_t>(stride) * static_cast<size_t>(height));
  const LONG got = GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  if (got != static_cast<LONG>(bits.size())) return std::nullopt;

  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  const int tailBits = width % 8;
  const BYTE tailMask = tailBits == 0 ? BYTE{0xFF} : static_cast<BYTE>(0xFF << (8 - tailBits));
  std::string pbm = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  const size_t header = pbm.size();
  pbm.resize(header + rowBytes * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    BYTE* out = reinterpret_cast<BYTE*>(pbm.data()) + header + rowBytes * static_cast<size_t>(row);
    std::memcpy(out, bits.data() + static_cast<size_t>(stride) * static_cast<size_t>(row),
                rowBytes);
    out[rowBytes - 1] &= tailMask;
  }
  return pbm;
}

// Writes the whole image under a temporary name beside `path`, then puts it
// in place, so a failed run leaves no output file.
bool WriteFileAtomically(const std::string& path, const std::string& content) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = write(fd, content.data() + written, content.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool ok = written == content.size() && close(fd) == 0;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

int WritePage(HBITMAP bitmap, const std::string& out) {
  const std::optional<std::string> pbm = PbmOf(bitmap);
  if (!pbm || !WriteFileAtomically(out, *pbm)) {
    std::fprintf(stderr, "fax2pbm: cannot write %s\n", out.c_str());
    return kExitFailed;
  }
  return EXIT_SUCCESS;
}

const char* CodingName(FaxCoding coding) {
  switch (coding) {
    case FaxCoding::OneDimensional: return "1d";
    case FaxCoding::TwoDimensional: return "2d";
    case FaxCoding::Group4: return "g4";
    case FaxCoding::HuffmanRows: return "mh";
  }
  return "?";
}

// One walk of the file's directories, however many pages it has.
int RunInfo(const std::string& file, AcceptedCodings codings) {
  FaxDocument doc;
  std::ostringstream pages;
  const Outcome read = ReadTiffPages(
      file.c_str(), doc, codings,
      [&pages](int index, const FaxDocument& page, const TiffPageData& data) {
        const orvanta::GlobalLockGuard<const BITMAPINFOHEADER> header(page.bitmapInfo);
        if (!header) return;
        pages << "page=" << index << " width=" << header->biWidth << " height=" << header->biHeight
              << " resolution=" << (page.highResolution != 0 ? "fine" : "standard")
              << " coding=" << CodingName(data.coding.coding) << "\n";
      });
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  if (read == Outcome::Failed) {
    ReportMessages();
    return kExitFailed;
  }
  std::printf("pages=%d\n", doc.pageCount);
  std::fputs(pages.str().c_str(), stdout);
  return EXIT_SUCCESS;
}

int RunPage(const Options& options) {
  g_ViewerState.acceptedCodings = options.codings;
  FaxDocument& doc = g_ViewerState.FaxDocument;
  doc.fileKind = kFileKindTiff;
  const std::string& file = options.files[0];
  const Outcome loaded = LoadTiffPage(file.c_str(), 0, 0, static_cast<int>(options.page));
  ReportMessages();
  if (loaded == Outcome::Failed) return kExitFailed;
  return WritePage(doc.displayedBitmap, options.files[1]);
}

int RunRaw(const Options& options) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  doc.fileKind = kFileKindRawFirst;
  RawT4Dimensions dimensions;
  dimensions.width = static_cast<WORD>(options.width);
  dimensions.height = static_cast<WORD>(options.height);
  dimensions.offset = static_cast<LONG>(options.offset);
  dimensions.fillOrder = options.reverseBit ? 2 : 1;
  const std::string& file = options.files[0];
  const HBITMAP bitmap = LoadRawT4Page(file.c_str(), doc.fileKind, dimensions, 0);
  ReportMessages();
  if (bitmap == 0) return kExitFailed;
  return WritePage(bitmap, options.files[1]);
}

}  // namespace

int main(int argc, char** argv) {
  const orvanta::StandardOptions standard = orvanta::ReadStandardOptions(argc, argv, kUsage);
  if (standard.exitStatus) return *standard.exitStatus;
  std::optional<Options> options = ParseCommandLine(argc, argv);
  if (!options) return orvanta::UsageError(kUsage);
  // The fax is read through the layer, by its DOS name.
  options->files[0] =
      orvanta::DosPathOf(std::filesystem::absolute(options->files[0]).lexically_normal().string());
  RegisterViewerModule();
  switch (options->mode) {
    case Mode::Info: return RunInfo(options->files[0], options->codings);
    case Mode::Raw: return RunRaw(*options);
    case Mode::Page: break;
  }
  return RunPage(*options);
}
