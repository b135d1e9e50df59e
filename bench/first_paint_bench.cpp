// Open to first paint of a fine fax page (1728 x 2200) in the viewer, run
// headless in this process, in FitWidth. Measures, in one run:
// - open: File/Open of the file named as on the command line, until the
//   page has been painted (load, view, paint);
// - load: the page load alone (decoding into the page bitmap);
// - paint: a full paint of the view (scaling the page into the window and
//   taking the snapshot), and so what painting adds to the load;
// - Invert (the command, and its paint alone) and a repaint from the
//   snapshot, against a plain copy of the window's client area (and the
//   full paint against it too).
// Prints medians and the ratios. --quick: one repetition, for a smoke test.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/viewer_in_process.h"
#include "orvanta/host.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/run_store.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1728;
constexpr int kHeight = 2200;

// Typed text: bands of short black runs with white between the lines.
bool WriteTextPage(const std::string& path) {
  const size_t rowBytes = kWidth / 8;
  std::vector<unsigned char> bits(rowBytes * kHeight, 0);
  std::mt19937 random(7);
  for (int y = 150; y < kHeight - 150; ++y) {
    if (y % 40 >= 24) continue;
    int x = 120 + static_cast<int>(random() % 20);
    while (x < kWidth - 120) {
      const int black = 1 + static_cast<int>(random() % 5);
      for (int i = 0; i < black; ++i, ++x)
        bits[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] |=
            static_cast<unsigned char>(0x80 >> (x % 8));
      x += 2 + static_cast<int>(random() % 14);
    }
  }
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << kWidth << ' ' << kHeight << '\n';
  out.write(reinterpret_cast<const char*>(bits.data()), static_cast<std::streamsize>(bits.size()));
  return static_cast<bool>(out);
}

double MedianMilliseconds(
    int repetitions, const std::function<void()>& run,
    const std::function<void()>& before = [] {}) {
  std::vector<double> times;
  for (int r = 0; r < repetitions; ++r) {
    before();
    const auto start = bench::Clock::now();
    run();
    times.push_back(bench::MillisecondsSince(start));
  }
  return bench::Median(times);
}

void ReleaseLoadedPage() {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  if (doc.displayedBitmap != 0) DeleteObject(doc.displayedBitmap);
  doc.displayedBitmap = 0;
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = 0;
  FreeRunStore(doc.runStore);
}

void PaintNow(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

struct Figures {
  int clientWidth = 0;
  int clientHeight = 0;
  double open = 0;
  double load = 0;
  double paint = 0;
  double invert = 0;
  double invertPaint = 0;
  double snapshot = 0;
  double copy = 0;
  bool painted = false;
};

// Runs in the viewer's message loop once it waits for input.
void Measure(const std::string& page, int repetitions, Figures& figures) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  const HWND main = doc.mainWindow;
  const HWND image = doc.imageWindow;
  MoveWindow(main, 0, 0, 1024, 768, TRUE);
  UpdateWindow(main);

  figures.open = MedianMilliseconds(repetitions, [&] { bench::OpenInViewer(page); });
  figures.painted = doc.displayedBitmap != 0 && doc.viewMode == FitWidth &&
                    g_ViewerState.imageWindow.snapshot != 0;
  RECT client;
  GetClientRect(image, &client);
  figures.clientWidth = client.right;
  figures.clientHeight = client.bottom;

  const auto invalidateAll = [&] { g_ViewerState.imageWindow.snapshotUsable = false; };
  figures.paint = MedianMilliseconds(
      repetitions, [&] { PaintNow(image); }, invalidateAll);
  figures.invert =
      MedianMilliseconds(repetitions, [&] { SendMessage(main, WM_COMMAND, IDM_INVERT, 0); });
  // The paint that Invert asks for, alone: what the command does besides
  // (title, bar, menu) is left out.
  figures.invertPaint = MedianMilliseconds(
      repetitions, [&] { PaintNow(image); },
      [&] {
        doc.inverted = doc.inverted != 0 ? 0 : 1;
        g_ViewerState.imageWindow.invertPending = true;
        g_ViewerState.imageWindow.snapshotUsable = true;
      });
  if (doc.inverted != 0) SendMessage(main, WM_COMMAND, IDM_INVERT, 0);
  figures.snapshot = MedianMilliseconds(repetitions, [&] { PaintNow(image); });

  // The yardstick: the client area copied once from a screen-compatible
  // bitmap, as a repaint that only copies would do.
  const HDC dc = GetDC(image);
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP copy = CreateCompatibleBitmap(dc, client.right, client.bottom);
  const HGDIOBJ old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  figures.copy = MedianMilliseconds(
      repetitions, [&] { BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY); });
  SelectObject(memory, old);
  DeleteObject(copy);
  DeleteDC(memory);
  ReleaseDC(image, dc);

  // The load alone, into a page of its own: the document's page is
  // released first and loaded again at the end as the viewer would.
  SendMessage(main, WM_COMMAND, IDM_CLOSE, 0);
  figures.load = MedianMilliseconds(repetitions, [&] {
    doc.fileKind = kFileKindTiff;
    if (LoadTiffPage(page.c_str(), main, 0, 1) == Outcome::Done) ReleaseLoadedPage();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 21;
  char pattern[] = "/tmp/first_paint_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  const std::string d = dir.string() + "/";
  const std::string page = d + "page.tif";
  if (!WriteTextPage(d + "page.pbm") ||
      std::system(("efix -i pbm -o tiffg3 " + d + "page.pbm > " + page + " 2>/dev/null").c_str()) !=
          0) {
    std::fprintf(stderr, "first_paint_bench: cannot make the page\n");
    fs::remove_all(dir);
    return 1;
  }
  if (std::getenv("ORVANTA_ROOT") == nullptr) orvanta::SetSessionRoot(d + "session");

  Figures figures;
  const bool measured = bench::MeasureInViewer([&] { Measure(page, repetitions, figures); });
  fs::remove_all(dir);

  if (!measured || !figures.painted) {
    std::fprintf(stderr, "first_paint_bench: the page was not shown in FitWidth\n");
    return 1;
  }
  std::printf("fine page %dx%d in FitWidth, image window %dx%d, headless; median of %d (ms)\n",
              kWidth, kHeight, figures.clientWidth, figures.clientHeight, repetitions);
  std::printf("%-44s %9.3f\n", "open to first paint", figures.open);
  std::printf("%-44s %9.3f\n", "load (decode into the page bitmap)", figures.load);
  std::printf("%-44s %9.3f\n", "copy of the window (yardstick)", figures.copy);
  std::printf("%-44s %9.3f  / load %5.2f  / copy %6.2f\n",
              "paint: new scaling of the view, snapshot", figures.paint,
              figures.paint / figures.load, figures.paint / figures.copy);
  std::printf("%-44s %9.3f  / copy %6.2f\n", "Invert, the whole command", figures.invert,
              figures.invert / figures.copy);
  std::printf("%-44s %9.3f  / copy %6.2f\n", "Invert's paint (in place, new snapshot)",
              figures.invertPaint, figures.invertPaint / figures.copy);
  std::printf("%-44s %9.3f  / copy %6.2f\n", "repaint from the snapshot", figures.snapshot,
              figures.snapshot / figures.copy);
  return 0;
}
