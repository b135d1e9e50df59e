// Printing 20 pages through the PDF driver against libtiff writing the same
// pages as a Group 4 multi-page TIFF. The pages are 300 dpi A4 printable
// areas (2330 x 3358) with a fine fax page (1728 x 2200) centred on them,
// text-like and dithered by turns. Ours: StartDoc, each page by its bands
// (BitBlt from the page bitmap, as the viewer prints), EndDoc with the file
// renamed into place. Theirs: TIFFWriteEncodedStrip of each page as one
// strip, COMPRESSION_CCITTFAX4, to a file. Prints the medians, the file
// sizes and the ratios ours / libtiff. --quick: one run of four pages.
#include <stdlib.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "orvanta/host.h"
#include "win16/win16.h"

namespace {

using bench::Median;
using bench::Milliseconds;

constexpr int kWidth = 2330;
constexpr int kHeight = 3358;
constexpr int kFaxWidth = 1728;
constexpr int kFaxHeight = 2200;
constexpr int kStride = (kWidth + 15) / 16 * 2;

// 1 for white, rows padded as bitmaps are.
using Page = std::vector<uint8_t>;

void Black(Page& page, int x, int y) {
  page[static_cast<size_t>(y) * kStride + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
}

Page MakePage(bool dithered) {
  Page page(static_cast<size_t>(kStride) * kHeight, 0xFF);
  for (int y = 0; y < kHeight; ++y) page[static_cast<size_t>(y) * kStride + kStride - 1] &= 0xC0;
  const int left = (kWidth - kFaxWidth) / 2;
  const int top = (kHeight - kFaxHeight) / 2;
  std::mt19937 random(7);
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int y = 0; y < kFaxHeight; ++y) {
    if (dithered) {
      // A photograph's soft shades, ordered-dithered.
      for (int x = 0; x < kFaxWidth; ++x) {
        const double shade = 0.5 + 0.5 * std::sin(x / 90.0) * std::cos(y / 120.0);
        if (kBayer[y & 3][x & 3] >= static_cast<int>(shade * 16)) Black(page, left + x, top + y);
      }
    } else if (y % 32 < 22) {
      // Lines of text: short black runs between white gaps.
      int x = 100 + static_cast<int>(random() % 20);
      while (x < kFaxWidth - 100) {
        const int run = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < run; ++i, ++x) Black(page, left + x, top + y);
        x += 1 + static_cast<int>(random() % 12);
      }
    }
  }
  return page;
}

long FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

bool PrintPdf(const std::vector<HDC>& pages, int count, const std::string& output) {
  const HDC printer = CreateDC("PDF", "Bench PDF", "FILE:", nullptr);
  if (printer == 0 || GetDeviceCaps(printer, HORZRES) != kWidth) return false;
  DOCINFO info{sizeof(DOCINFO), "C:\\FAX\\BENCH.TIF", output.c_str()};
  bool ok = StartDoc(printer, &info) > 0;
  for (int p = 0; p < count && ok; ++p) {
    for (;;) {
      RECT band{};
      if (Escape(printer, NEXTBAND, 0, nullptr, &band) <= 0) {
        ok = false;
        break;
      }
      if (band.right <= band.left || band.bottom <= band.top) break;
      ok = BitBlt(printer, band.left, band.top, band.right - band.left, band.bottom - band.top,
                  pages[p % 2], band.left, band.top, SRCCOPY) &&
           ok;
    }
  }
  ok = (ok ? EndDoc(printer) : AbortDoc(printer)) > 0 && ok;
  DeleteDC(printer);
  return ok;
}

bool WriteTiff(const std::vector<Page>& minIsWhite, int count, const std::string& output) {
  TIFF* tiff = TIFFOpen(output.c_str(), "w");
  if (tiff == nullptr) return false;
  bool ok = true;
  for (int p = 0; p < count && ok; ++p) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kHeight);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, p, count);
    const Page& page = minIsWhite[p % 2];
    ok = TIFFWriteEncodedStrip(tiff, 0, const_cast<uint8_t*>(page.data()),
                               static_cast<tmsize_t>(page.size())) >= 0 &&
         TIFFWriteDirectory(tiff) == 1;
  }
  TIFFClose(tiff);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = bench::QuickRun(argc, argv);
  const int runs = quick ? 1 : 7;
  const int pages = quick ? 4 : 20;

  std::string folder = "/tmp/print-bench-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  ::setenv("CUPS_SERVER", (folder + "/no-cups.sock").c_str(), 1);  // no server asked
  orvanta::SetSessionRoot(folder + "/session");
  WriteProfileString("devices", "Bench PDF", "PDF,FILE:");
  WriteProfileString("Bench PDF,FILE:", "Paper", "A4");
  WriteProfileString("Bench PDF,FILE:", "Resolution", "300");

  std::vector<Page> ours = {MakePage(false), MakePage(true)};
  std::vector<Page> theirs;
  std::vector<HBITMAP> bitmaps;
  std::vector<HDC> dcs;
  for (const Page& page : ours) {
    // libtiff codes 0 as white and wants rows without padding: both as it
    // takes them, made before the clock starts.
    Page inverted(static_cast<size_t>((kWidth + 7) / 8) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int i = 0; i < (kWidth + 7) / 8; ++i)
        inverted[static_cast<size_t>(y) * ((kWidth + 7) / 8) + i] =
            static_cast<uint8_t>(~page[static_cast<size_t>(y) * kStride + i]);
    theirs.push_back(std::move(inverted));
    bitmaps.push_back(CreateBitmap(kWidth, kHeight, 1, 1, page.data()));
    dcs.push_back(CreateCompatibleDC(0));
    SelectObject(dcs.back(), bitmaps.back());
  }

  const std::string pdf = folder + "/bench.pdf";
  const std::string tif = folder + "/bench.tif";
  std::vector<double> ourTimes;
  std::vector<double> theirTimes;
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    ourTimes.push_back(Milliseconds([&] { return PrintPdf(dcs, pages, pdf); }, ok));
    theirTimes.push_back(Milliseconds([&] { return WriteTiff(theirs, pages, tif); }, ok));
  }
  const double ourMs = Median(ourTimes);
  const double theirMs = Median(theirTimes);
  const long ourBytes = FileSize(pdf);
  const long theirBytes = FileSize(tif);
  std::printf("%d pages %dx%d, median of %d runs\n", pages, kWidth, kHeight, runs);
  std::printf("%-34s %10s %12s\n", "", "ms", "bytes");
  std::printf("%-34s %10.1f %12ld\n", "PDF driver (by bands, to file)", ourMs, ourBytes);
  std::printf("%-34s %10.1f %12ld\n", "libtiff G4 TIFF", theirMs, theirBytes);
  std::printf("ratio ours / libtiff: time %.2f, size %.3f\n", ourMs / theirMs,
              static_cast<double>(ourBytes) / static_cast<double>(theirBytes));

  for (size_t i = 0; i < dcs.size(); ++i) {
    DeleteDC(dcs[i]);
    DeleteObject(bitmaps[i]);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!ok) {
    std::fprintf(stderr, "a print or a write failed\n");
    return 1;
  }
  return 0;
}
