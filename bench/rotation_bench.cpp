// The turns of a fine fax page (1728 x 2200) as the viewer builds them,
// against netpbm's pamflip turning the same page image as a PBM file, in
// one run. Ours: the build of the view from the loaded page (quarter turns
// from the run store, the half turn from the page bitmap), into a new
// bitmap. Theirs: pamflip's own work on the page (reading the PBM file,
// turning it, writing the turned one), that is its whole process on the
// page less its whole process on a 1 x 1 picture next to it (its start-up
// and exit). All are processor times (user and system), which a busy
// machine disturbs less than elapsed times, taken in turns. Each turned view is also checked
// against pamflip's picture. Prints the medians and the ratio ours / pamflip's work.
// --quick: one repetition, for a smoke test.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/run_store.h"
#include "viewer/imaging/rotation.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;
using bench::Median;
using bench::Run;

constexpr int kWidth = 1728;
constexpr int kHeight = 2200;

// A 1-bit picture, rows of (width + 7) / 8 bytes, 1 for black as in PBM.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> bits;
  size_t RowBytes() const { return static_cast<size_t>((width + 7) / 8); }
};

bool WritePbm(const std::string& path, const Picture& picture) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << picture.width << ' ' << picture.height << '\n';
  out.write(reinterpret_cast<const char*>(picture.bits.data()),
            static_cast<std::streamsize>(picture.bits.size()));
  return static_cast<bool>(out);
}

// A binary PBM with a plain header (as pamflip writes it); empty on failure.
Picture ReadPbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  Picture picture;
  in >> magic >> picture.width >> picture.height;
  in.get();
  if (magic != "P4" || picture.width <= 0 || picture.height <= 0) return {};
  picture.bits.resize(picture.RowBytes() * static_cast<size_t>(picture.height));
  in.read(reinterpret_cast<char*>(picture.bits.data()),
          static_cast<std::streamsize>(picture.bits.size()));
  return in ? picture : Picture{};
}

// Typed text: bands of short black runs with white between the lines.
Picture TextPage() {
  Picture page{kWidth, kHeight, {}};
  page.bits.assign(page.RowBytes() * kHeight, 0);
  std::mt19937 random(7);
  for (int y = 0; y < kHeight; ++y) {
    if (y % 40 >= 24 || y < 150 || y > kHeight - 150) continue;
    int x = 120 + static_cast<int>(random() % 20);
    while (x < kWidth - 120) {
      const int black = 1 + static_cast<int>(random() % 5);
      for (int i = 0; i < black; ++i, ++x)
        page.bits[static_cast<size_t>(y) * page.RowBytes() + static_cast<size_t>(x / 8)] |=
            static_cast<unsigned char>(0x80 >> (x % 8));
      x += 2 + static_cast<int>(random() % 14);
    }
  }
  return page;
}

// Dithered grey: runs of one or two pixels almost everywhere, the worst case
// for a turn that sets the black pixels.
Picture DitheredPage() {
  Picture page{kWidth, kHeight, {}};
  page.bits.assign(page.RowBytes() * kHeight, 0);
  std::mt19937 random(1728);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (random() % 2 != 0)
        page.bits[static_cast<size_t>(y) * page.RowBytes() + static_cast<size_t>(x / 8)] |=
            static_cast<unsigned char>(0x80 >> (x % 8));
  return page;
}

// The picture of a bitmap described by the page's bitmap information with
// the given size.
Picture PictureOf(HBITMAP bitmap, int width, int height) {
  auto* info = static_cast<BITMAPINFO*>(GlobalLock(g_ViewerState.FaxDocument.bitmapInfo));
  BYTE copy[48];
  std::memcpy(copy, info, sizeof copy);
  GlobalUnlock(g_ViewerState.FaxDocument.bitmapInfo);
  auto* reading = reinterpret_cast<BITMAPINFO*>(copy);
  reading->bmiHeader.biWidth = width;
  reading->bmiHeader.biHeight = height;
  const size_t stride = static_cast<size_t>((width + 31) / 32 * 4);
  std::vector<BYTE> scan(stride);
  Picture picture{width, height, {}};
  picture.bits.assign(picture.RowBytes() * static_cast<size_t>(height), 0);
  const HDC dc = CreateCompatibleDC(0);
  for (int r = 0; r < height; ++r) {
    // Scan lines count from the bottom.
    GetDIBits(dc, bitmap, static_cast<UINT>(height - 1 - r), 1, scan.data(), reading,
              DIB_RGB_COLORS);
    std::memcpy(picture.bits.data() + static_cast<size_t>(r) * picture.RowBytes(), scan.data(),
                picture.RowBytes());
  }
  DeleteDC(dc);
  return picture;
}

double Milliseconds(const timespec& t) { return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }
double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// The processor time (user and system) of this thread's `run`, in ms.
double OurMilliseconds(const std::function<bool()>& run, bool& ok) {
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  ok = run() && ok;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return Milliseconds(end) - Milliseconds(start);
}

// pamflip `turn` of `input` into `output`, as a process of its own; the
// processor time it took (user and system, in ms) in `took`.
bool RunPamflip(const std::string& turn, const std::string& input, const std::string& output,
                double& took) {
  const pid_t pid =
      bench::Spawn({"pamflip", turn, input}, bench::EnvironmentWithout({}), {.out = output});
  if (pid <= 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  took = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ReleasePage() {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  for (HBITMAP& view : doc.rotatedViews) {
    if (view != 0) DeleteObject(view);
    view = 0;
  }
  if (doc.unrotatedBitmap != 0) DeleteObject(doc.unrotatedBitmap);
  doc.unrotatedBitmap = doc.displayedBitmap = 0;
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = 0;
  FreeRunStore(doc.runStore);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 41;
  char pattern[] = "/tmp/rotation_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path dir = pattern;
  const std::string d = dir.string() + "/";

  struct Source {
    const char* name;
    Picture picture;
  };
  const Source sources[] = {{"text", TextPage()}, {"dithered", DitheredPage()}};
  struct Turn {
    const char* name;
    const char* pamflip;
    int index;  // in the document's rotated views
    Outcome (*build)(HWND);
  };
  const Turn turns[] = {{"quarter turn", "-cw", kQuarterView, &BuildQuarterTurn},
                        {"half turn", "-r180", kHalfView, &BuildHalfTurn},
                        {"three-quarter turn", "-ccw", kThreeQuarterView, &BuildThreeQuarterTurn}};

  std::printf(
      "fine page %dx%d; processor times, median of %d, taken in turns; ours: building the\n"
      "view; pamflip: its whole process on the PBM file (exec, read, turn, write, exit), its\n"
      "start-up (the same on a 1x1 picture, run next to it), and its work (the median of the\n"
      "differences); ratio = ours / work\n",
      kWidth, kHeight, repetitions);
  std::printf("%-30s %9s %9s %9s %9s %7s %5s\n", "turn", "ours ms", "whole ms", "start ms",
              "work ms", "ratio", "same");
  bool ok = true;
  const std::string tiny = d + "tiny.pbm";
  ok = WritePbm(tiny, Picture{1, 1, {0}});
  for (const Source& source : sources) {
    const std::string pbm = d + source.name + ".pbm";
    const std::string tif = d + source.name + ".tif";
    if (!WritePbm(pbm, source.picture) ||
        !Run("efix -i pbm -o tiffg3 " + pbm + " > " + tif + " 2>/dev/null")) {
      ok = false;
      continue;
    }
    ReleasePage();
    g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
    g_ViewerState.FaxDocument.rotationState = kRotationNone;
    if (LoadTiffPage(tif.c_str(), 0, 0, 1) == Outcome::Failed) {
      std::fprintf(stderr, "rotation_bench: cannot load %s\n", tif.c_str());
      ok = false;
      continue;
    }
    g_ViewerState.FaxDocument.unrotatedBitmap = g_ViewerState.FaxDocument.displayedBitmap;
    // The page image as loaded (its last line blanked) is what pamflip turns.
    const std::string page = d + source.name + "-page.pbm";
    WritePbm(page, PictureOf(g_ViewerState.FaxDocument.unrotatedBitmap, kWidth, kHeight));

    for (const Turn& turn : turns) {
      HBITMAP& view = g_ViewerState.FaxDocument.rotatedViews[turn.index];
      const std::string turned = d + source.name + turn.pamflip + ".pbm";
      // Taken in turns, so that both see the machine alike.
      std::vector<double> ourTimes;
      std::vector<double> wholeTimes;
      std::vector<double> startTimes;
      const std::string tinyTurned = d + "tiny-turned.pbm";
      for (int r = 0; r < repetitions; ++r) {
        ourTimes.push_back(OurMilliseconds(
            [&] {
              if (view != 0) DeleteObject(view);
              view = 0;
              return turn.build(0) == Outcome::Done;
            },
            ok));
        double took = 0;
        ok = RunPamflip(turn.pamflip, page, turned, took) && ok;
        wholeTimes.push_back(took);
        ok = RunPamflip(turn.pamflip, tiny, tinyTurned, took) && ok;
        startTimes.push_back(took);
      }
      // Each run on the page less the start-up run next to it, so that a
      // change in the machine's load between repetitions counts little.
      std::vector<double> workTimes;
      for (size_t i = 0; i < wholeTimes.size(); ++i)
        workTimes.push_back(wholeTimes[i] - startTimes[i]);
      const double ours = Median(ourTimes);
      const double whole = Median(wholeTimes);
      const double start = Median(startTimes);
      const double work = Median(workTimes);
      const bool quarter = turn.index != kHalfView;
      const Picture want = ReadPbm(turned);
      const Picture got =
          view == 0 ? Picture{}
                    : PictureOf(view, quarter ? kHeight : kWidth, quarter ? kWidth : kHeight);
      const bool same = !want.bits.empty() && got.width == want.width &&
                        got.height == want.height && got.bits == want.bits;
      ok = ok && same;
      char name[64];
      std::snprintf(name, sizeof name, "%s, %s", source.name, turn.name);
      std::printf("%-30s %9.3f %9.3f %9.3f %9.3f %7.2f %5s\n", name, ours, whole, start, work,
                  ours / work, same ? "yes" : "NO");
    }
  }
  ReleasePage();
  fs::remove_all(dir);
  if (!ok) {
    std::fprintf(stderr, "rotation_bench: a turn failed or differs from pamflip's\n");
    return 1;
  }
  return 0;
}
