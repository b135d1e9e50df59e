// The headless `snapshot` step on the desktop of the viewer showing a fine
// page, in this process: ours (WriteDesktopPng: the desktop copied into a
// bitmap and written as PNG) against libpng's defaults on the same copy
// (24-bit RGB, zlib level 6, adaptive filtering, as a plain libpng program
// writes it), taken in turns. Both files are read back with pngtopnm and
// must give the same pixels. Prints the medians, the ratio ours / libpng's
// defaults and the size of each file. --quick: one repetition, for a smoke
// test.
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/viewer_in_process.h"
#include "orvanta/host.h"
#include "orvanta/script.h"
#include "viewer/decode/fax_document.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;
using bench::Median;
using bench::Milliseconds;
using bench::Run;

// The peer: the desktop copied as the snapshot step copies it, its bits
// taken out and written by libpng with every setting left at its default.
bool WriteWithLibpngDefaults(const std::string& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  const int stride = (width * 24 + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * static_cast<size_t>(height));
  const bool copied =
      GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()) == LONG(bits.size());
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  if (!copied) return false;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<size_t>(y)] = &bits[static_cast<size_t>(y) * stride];
  std::remove(path.c_str());  // a new file, as ours
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

struct Figures {
  double ours = 0;
  double theirs = 0;
  uintmax_t ourBytes = 0;
  uintmax_t theirBytes = 0;
  bool same = false;
};

// Opens the page in the running viewer and takes both snapshots in turns.
bool Measure(const std::string& page, const fs::path& dir, int repetitions, Figures& figures) {
  bench::OpenInViewer(page);
  if (g_ViewerState.FaxDocument.displayedBitmap == 0) return false;
  UpdateWindow(g_ViewerState.FaxDocument.mainWindow);
  const std::string ours = (dir / "ours.png").string();
  const std::string theirs = (dir / "theirs.png").string();
  bool ok = true;
  std::vector<double> ourTimes;
  std::vector<double> theirTimes;
  const auto mine = [&] {
    ourTimes.push_back(Milliseconds([&] { return orvanta::script::WriteDesktopPng(ours); }, ok));
    return true;
  };
  const auto peer = [&] {
    theirTimes.push_back(Milliseconds([&] { return WriteWithLibpngDefaults(theirs); }, ok));
    return true;
  };
  bench::InTurns(repetitions, mine, peer);
  if (!ok) return false;
  figures.ours = Median(ourTimes);
  figures.theirs = Median(theirTimes);
  figures.ourBytes = fs::file_size(ours);
  figures.theirBytes = fs::file_size(theirs);
  const std::string ourPixels = (dir / "ours.ppm").string();
  const std::string theirPixels = (dir / "theirs.ppm").string();
  figures.same = Run("pngtopnm " + ours + " > " + ourPixels + " 2>/dev/null") &&
                 Run("pngtopnm " + theirs + " > " + theirPixels + " 2>/dev/null") &&
                 Run("cmp -s " + ourPixels + " " + theirPixels);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 21;
  char pattern[] = "/tmp/snapshot_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  const std::string d = dir.string() + "/";
  // A text page as a fine scan shows ten-point type, and a dithered one.
  std::string text;
  for (int line = 1; line <= 60; ++line)
    text += "Line " + std::to_string(line) +
            " of a fine text fax: the quick brown fox jumps over the lazy dog.\n";
  std::ofstream(dir / "text.txt") << text;
  struct Page {
    const char* name;
    std::string tiff;
  };
  const Page pages[] = {{"fine text page", d + "text.tif"}, {"dithered fine page", d + "fine.tif"}};
  if (!Run("pbmtext -builtin fixed < " + d + "text.txt 2>/dev/null | pamscale 2 2>/dev/null | " +
           "pamditherbw -threshold 2>/dev/null | pamtopnm 2>/dev/null | pnmpad -white -width " +
           "1728 -height 2200 -halign 0.5 -valign 0.1 > " + d + "text.pbm 2>/dev/null") ||
      !Run("efix -i pbm -o tiffg3 -r 204x196 -n " + pages[0].tiff + " " + d +
           "text.pbm 2>/dev/null") ||
      !Run("pgmramp -diag 1728 2200 | pamditherbw 2>/dev/null | pamtopnm > " + d +
           "fine.pbm && efix -i pbm -o tiffg3 -n " + pages[1].tiff + " " + d +
           "fine.pbm 2>/dev/null")) {
    fs::remove_all(dir);
    return 1;
  }
  if (std::getenv("ORVANTA_ROOT") == nullptr) orvanta::SetSessionRoot(d + "session");

  std::vector<Figures> figures(std::size(pages));
  bool ok = true;
  const bool measured = bench::MeasureInViewer([&] {
    MoveWindow(g_ViewerState.FaxDocument.mainWindow, 0, 0, 1024, 768, TRUE);
    for (size_t i = 0; ok && i < std::size(pages); ++i)
      ok = Measure(pages[i].tiff, dir, repetitions, figures[i]);
  });
  fs::remove_all(dir);
  if (!measured || !ok) {
    std::fprintf(stderr, "snapshot_bench: a page was not shown or a snapshot failed\n");
    return 1;
  }
  std::printf(
      "snapshot of the %dx%d desktop, the viewer showing a fine page; median of %d;\n"
      "peer: the same copy of the desktop written by libpng at its defaults (RGB, level 6)\n",
      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), repetitions);
  std::printf("%-22s %9s %12s %7s %10s %13s %5s\n", "desktop", "ours ms", "defaults ms", "ratio",
              "ours KB", "defaults KB", "same");
  bool same = true;
  for (size_t i = 0; i < std::size(pages); ++i) {
    const Figures& f = figures[i];
    std::printf("%-22s %9.2f %12.2f %7.2f %10.1f %13.1f %5s\n", pages[i].name, f.ours, f.theirs,
                f.ours / f.theirs, static_cast<double>(f.ourBytes) / 1024,
                static_cast<double>(f.theirBytes) / 1024, f.same ? "yes" : "NO");
    same = same && f.same;
  }
  if (!same) std::fprintf(stderr, "snapshot_bench: the two files differ in their pixels\n");
  return same ? 0 : 1;
}
