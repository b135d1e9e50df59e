// Decodes the same fax pages with our decoder and with libtiff, taken in
// turns, and prints the medians and their ratios. Pages are made at run
// time in a temp folder: a dense dithered standard page, a text page and a
// fine page coded one-dimensionally, and the dense and the text page again
// coded two-dimensionally (T.4) and in Group 4 (T.6).
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_decoder.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;
using bench::Run;

// Arguments are applied from left to right, so "--quick --repetitions 5" gives the small pages and
// five rounds, while "--repetitions 5 --quick" ends with one round.
struct Options {
  bool quick = false;
  int repetitions = 21;
  std::string only;                // when set, only pages whose name contains it
  std::vector<std::string> files;  // the first page of each instead of the pages made
};

// Handed to DecodeT4Stream as its line callback; it does nothing, so the decode times hold no work
// of a receiver.
int CALLBACK IgnoreLine(LPBYTE, WORD, WORD, WORD) { return 0; }

// A dithered page whose runs are mostly 1 to 3 pixels long.
void WriteDensePbm(const std::string& path, int width, int height) {
  // A fixed seed gives the same page on each run, so times from separate runs can be compared.
  std::mt19937 rng(1728);
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << width << ' ' << height << '\n';
  // PBM rows are padded to whole bytes, hence the rounding up: 1728 pixels take 216 bytes, 10
  // pixels would take 2.
  std::vector<unsigned char> row(static_cast<size_t>((width + 7) / 8));
  // The colour carries over from one row to the next, so a row may start in black.
  bool black = false;
  for (int y = 0; y < height; ++y) {
    // The buffer serves all rows and the loop below only sets bits, so the last row's black must
    // be wiped first.
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < width; ++x) {
      // The colour flips at 70 of 100 pixels, so a run averages about 1.4 pixels and fewer than 3
      // in 100 are longer than three (0.3 cubed is 0.027).
      if (rng() % 100 < 70) black = !black;
      // The leftmost pixel is the top bit and a set bit is black: x = 10 sets 0x80 >> 2 = 0x20 in
      // byte 1.
      if (black) row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
  }
}

// `name` is what --page searches and what the table prints; `path` is the TIFF that both decoders
// open.
struct Page {
  std::string name;
  std::string path;
};

// Returns the pages whose commands succeeded. One that fails is reported by Run and left out, and
// the others are still made, so the list may be short or empty.
std::vector<Page> MakePages(const fs::path& dir, const Options& options) {
  const int height = options.quick ? 120 : 1100;
  const std::string d = dir.string() + "/";
  std::vector<Page> pages;
  WriteDensePbm(d + "dense.pbm", 1728, height);
  if (Run("pnmtotiff -g3 " + d + "dense.pbm > " + d + "dense.tif 2>/dev/null"))
    pages.push_back({"dense standard 1728x" + std::to_string(height), d + "dense.tif"});

  std::string text;
  for (int k = 0; k < (options.quick ? 3 : 30); ++k)
    text += "Telecopie numero " + std::to_string(k) +
            ": the quick brown fox jumps over the lazy dog 0123456789.\n";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // shell command reads it.
  std::ofstream(d + "text.txt") << text;
  if (Run("pbmtext -builtin fixed < " + d + "text.txt 2>/dev/null | pnmpad -width 1728 -height " +
          std::to_string(height) + " 2>/dev/null | pnmtotiff -g3 > " + d + "text.tif 2>/dev/null"))
    pages.push_back({"text standard 1728x" + std::to_string(height), d + "text.tif"});

  // The same pages in the two-dimensional codings, as libtiff writes them.
  const std::vector<Page> oneDimensional = pages;
  // Walks a copy, because the push_back below may move the storage of `pages` and would also feed
  // the new pages back into the loop.
  for (const Page& page : oneDimensional) {
    // Cuts at the first space: "dense standard 1728x1100" becomes "dense", which also keeps spaces
    // out of the file name in the shell command.
    const std::string name = page.name.substr(0, page.name.find(' '));
    struct Coding {
      const char* option;
      const char* label;
    };
    for (const Coding coding : {Coding{"g3:2d", "2-D G3"}, Coding{"g4", "G4"}}) {
      // The first letter of the label tells the files apart: dense-2.tif and dense-G.tif.
      const std::string out = d + name + "-" + coding.label[0] + ".tif";
      if (Run("tiffcp -c " + std::string(coding.option) + " " + page.path + " " + out))
        pages.push_back({name + " " + coding.label, out});
    }
  }

  // Twice the rows of the standard pages: 2200, or 240 with --quick. This page is added after the
  // recoding loop, so it stays in one coding.
  const std::string fineHeight = std::to_string(2 * height);
  if (Run("pgmramp -diag 1728 " + fineHeight + " | pamditherbw 2>/dev/null | pamtopnm > " + d +
          "fine.pbm && efix -i pbm -o tiffg3 " + d + "fine.pbm > " + d + "fine.tif 2>/dev/null"))
    pages.push_back({"dithered fine (efix) 1728x" + fineHeight, d + "fine.tif"});
  return pages;
}

// What DecodeT4Stream needs to know of a TIFF, read once before the timing. `codedBytes` serves
// the size column alone.
struct StripLayout {
  uint32_t width = 0;
  uint32_t rows = 0;
  uint16_t fillOrder = 1;
  PageCoding coding;
  uint64_t codedBytes = 0;
  std::vector<CodedRange> ranges;
};

// Gives false when libtiff cannot open the file. Where TIFFGetField finds no tag it leaves its
// variable alone, so the values set beforehand act as defaults.
bool ReadLayout(const std::string& path, StripLayout& layout) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return false;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.rows);
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &layout.fillOrder);
  uint16_t compression = COMPRESSION_CCITTFAX3;
  uint32_t rowsPerStrip = 0;
  uint32_t t4Options = 0;
  TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  if (compression == COMPRESSION_CCITTFAX3) TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &t4Options);
  layout.coding.width = layout.width;
  layout.coding.rowsPerStrip = rowsPerStrip;
  // Group 4 is settled by the compression tag; within Group 3 the 2-D option bit decides. Options
  // of 1 give TwoDimensional, while 4 (fill bits alone) gives OneDimensional.
  layout.coding.coding = compression == COMPRESSION_CCITTFAX4      ? FaxCoding::Group4
                         : (t4Options & GROUP3OPT_2DENCODING) != 0 ? FaxCoding::TwoDimensional
                                                                   : FaxCoding::OneDimensional;
  // Both arrays belong to the TIFF handle, so their entries are copied into `ranges` before
  // TIFFClose frees them.
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets);
  TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts);
  for (uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
    layout.ranges.push_back({static_cast<uint32_t>(offsets[s]), static_cast<uint32_t>(counts[s])});
    layout.codedBytes += counts[s];
  }
  TIFFClose(tif);
  return true;
}

// Opening the file and reading its directory are part of the measured time, as is each strip's
// decoding. The pixels are dropped.
void DecodeWithLibtiff(const std::string& path) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) return;
  // Sized for a full decoded strip and used again for each one; a shorter last strip fits as well.
  std::vector<unsigned char> strip(static_cast<size_t>(TIFFStripSize(tif)));
  for (uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s)
    TIFFReadEncodedStrip(tif, s, strip.data(), static_cast<tmsize_t>(strip.size()));
  TIFFClose(tif);
}

// Undoes a successful LoadTiffPage so the next round starts with an empty document. The handles
// are zeroed once freed, which makes a second call skip them.
void ReleaseLoadedPage() {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  if (doc.displayedBitmap != 0) DeleteObject(doc.displayedBitmap);
  doc.displayedBitmap = 0;
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = 0;
  FreeRunStore(doc.runStore);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--quick") {
      options.quick = true;
      options.repetitions = 1;
    } else if (arg == "--page" && k + 1 < argc) {
      options.only = argv[++k];
    } else if (arg == "--file" && k + 1 < argc) {
      options.files.push_back(argv[++k]);
    } else if (arg == "--repetitions" && k + 1 < argc) {
      // Text that is no number reads as 0 and is raised to 1, so there is at least one time to
      // take a median of.
      options.repetitions = std::max(1, std::atoi(argv[++k]));
    } else {
      // An option that lacks its value ends up here too, since its branch asks for a following
      // argument.
      std::fprintf(
          stderr,
          "usage: decode_bench [--quick] [--repetitions N] [--page NAME] [--file TIFF]...\n");
      return 2;
    }
  }
  TIFFSetWarningHandler(nullptr);
  // A writable array, because mkdtemp puts the real folder name over the X's.
  char pattern[] = "/tmp/decode_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  std::vector<Page> pages;
  // Files given by hand go by their file name, so --page filters them too.
  for (const std::string& file : options.files) pages.push_back({fs::path(file).filename(), file});
  if (pages.empty()) pages = MakePages(dir, options);

  std::printf("median of %d, taken in turns; times in ms; ratio = ours / libtiff\n",
              options.repetitions);
  std::printf("%-32s %9s %9s %9s %6s %9s %6s %9s %6s\n", "page", "coded KB", "libtiff", "decode",
              "ratio", "no store", "ratio", "load", "ratio");
  const HDC screen = CreateCompatibleDC(0);
  for (const Page& page : pages) {
    // With no --page the search text is empty, which is found in any name, so nothing is skipped.
    if (page.name.find(options.only) == std::string::npos) continue;
    StripLayout layout;
    if (!ReadLayout(page.path, layout)) continue;
    // One more than the page's rows, capped so that the cast to WORD cannot wrap: 2200 rows give
    // 2201, 70000 give 65535.
    const auto lines = static_cast<WORD>(std::min<uint32_t>(layout.rows + 1, 65535));
    const auto decode = [&page, &layout, lines] {
      DecodeT4Stream(page.path.c_str(), layout.ranges, layout.coding, lines, layout.fillOrder,
                     &IgnoreLine);
    };
    g_ViewerState.acceptedCodings = AcceptedCodings::All;
    // The order of the works fixes the meaning of medians[0] to medians[3] below. The unit is
    // whole seconds, hence the factors of 1e3 when printing.
    const std::vector<double> medians = bench::MediansInTurns<std::ratio<1>>(
        options.repetitions, {[&page] { DecodeWithLibtiff(page.path); }, decode,
                              [&decode] {
                                g_ViewerState.printingFlag =
                                    true;  // no run store: the bare decoding loop
                                decode();
                                // The flag is global and the works take turns, so leaving it set
                                // would take the run store away from the next plain decode or
                                // load.
                                g_ViewerState.printingFlag = false;
                              },
                              [&page, screen] {
                                g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
                                // The release is inside the timed work, so "load" includes freeing
                                // the page.
                                if (LoadTiffPage(page.path.c_str(), 0, screen, 1) == Outcome::Done)
                                  ReleaseLoadedPage();
                              }});
    const double libtiff = medians[0];
    const double ours = medians[1];
    const double bare = medians[2];
    const double load = medians[3];
    // With libtiff at 0.004 s and ours at 0.006 s the row shows 4.000, 6.000 and a ratio of 1.50;
    // above 1 means slower than libtiff.
    std::printf("%-32s %9.1f %9.3f %9.3f %6.2f %9.3f %6.2f %9.3f %6.2f\n", page.name.c_str(),
                static_cast<double>(layout.codedBytes) / 1024.0, libtiff * 1e3, ours * 1e3,
                ours / libtiff, bare * 1e3, bare / libtiff, load * 1e3, load / libtiff);
  }
  // The load work uses this DC in each round, so it goes after the last page.
  DeleteDC(screen);
  fs::remove_all(dir);
  return 0;
}
