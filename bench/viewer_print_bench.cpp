// Printing a fax to a PDF file as a whole process: zelta_vw /P of a
// 20-page fine fax (the sample letter's first page twenty times) onto the
// PDF printer (A4, 300 dpi, Quick Print), headless, against tiff2pdf
// -o out.pdf of the same file, each from spawn to exit, taken in turns.
// Prints the medians, the ratio ours / tiff2pdf and both files' sizes.
// --quick: one run of each, for a smoke test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 20;

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 21;
  const std::optional<fs::path> made = bench::MakeScratch("viewer_print_bench");
  if (!made) return 1;
  const fs::path scratch = *made;
  const fs::path fax = scratch / "fine20.tif";
  const fs::path theirs = scratch / "out.pdf";
  const fs::path session = scratch / "session";
  const fs::path ours = session / "drive_c" / "PDF" / "FINE20.pdf";

  std::vector<std::string> make{"tiffcp"};
  for (int i = 0; i < kPages; ++i)
    make.push_back(std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif,0");
  make.push_back(fax.string());

  std::vector<std::string> environment =
      bench::EnvironmentWithout({"ORVANTA_", "DISPLAY=", "WAYLAND_DISPLAY=", "CUPS_SERVER="});
  environment.push_back("ORVANTA_ROOT=" + session.string());
  environment.push_back("ORVANTA_DISPLAY=headless");
  // The session's default printer is then its PDF printer.
  environment.push_back("CUPS_SERVER=" + (scratch / "no-cups.sock").string());
  fs::create_directories(session / "drive_c" / "WINDOWS");
  std::ofstream(session / "drive_c" / "WINDOWS" / "WIN.INI")
      << "[PDF Printer,C:\\PDF\\]\r\nPaper=A4\r\nResolution=300\r\n";

  // Each run's input and output thrown away; a run counts when it ended with 0.
  const bench::Streams quiet{bench::kDiscard, bench::kDiscard, bench::kDiscard};
  bool ok = bench::WaitExit(bench::Spawn(make, environment, quiet)) == 0;
  if (!ok) std::fprintf(stderr, "viewer_print_bench: tiffcp failed\n");
  std::vector<double> ourTimes, theirTimes;
  uintmax_t ourSize = 0;
  uintmax_t theirSize = 0;
  auto timed = [&](const std::vector<std::string>& args, const fs::path& out,
                   std::vector<double>& times, uintmax_t& size) {
    std::error_code ignored;
    fs::remove(out, ignored);
    const bench::ProcessRun run = bench::TimeProcess(args, environment, quiet);
    times.push_back(run.milliseconds);
    const bool ran = run.status == 0;
    if (!ran || !fs::exists(out)) {
      std::fprintf(stderr, "viewer_print_bench: no %s\n", out.c_str());
      return false;
    }
    size = fs::file_size(out);
    return true;
  };
  const std::vector<std::string> viewer{ZELTA_VW_PATH, "/P", fax.string()};
  const std::vector<std::string> tiff2pdf{"tiff2pdf", "-o", theirs.string(), fax.string()};
  // A first run of each, not counted, so both start with a warm cache.
  ok = ok && timed(viewer, ours, ourTimes, ourSize) &&
       timed(tiff2pdf, theirs, theirTimes, theirSize);
  ourTimes.clear();
  theirTimes.clear();
  ok = ok && bench::InTurns(
                 repetitions, [&] { return timed(viewer, ours, ourTimes, ourSize); },
                 [&] { return timed(tiff2pdf, theirs, theirTimes, theirSize); });
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ok) return 1;

  const double ourMedian = bench::Median(ourTimes);
  const double theirMedian = bench::Median(theirTimes);
  std::printf(
      "%d-page fine fax to a PDF file, whole process; median of %d, taken in turns\n"
      "  zelta_vw /P (PDF printer, A4 300 dpi, Quick Print)  %8.1f ms  %9ju bytes\n"
      "  tiff2pdf -o out.pdf                                 %8.1f ms  %9ju bytes\n"
      "  ratio zelta_vw / tiff2pdf                           %8.2f\n",
      kPages, repetitions, ourMedian, ourSize, theirMedian, theirSize, ourMedian / theirMedian);
  return 0;
}
