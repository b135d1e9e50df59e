// Paging through a fax in a crowded folder: the viewer, headless, runs a
// script of 19 PageDown through a 20-page fax that sits in a folder of
// 20,000 files, against the same fax in a folder of a few files, each as
// a whole process from spawn to exit, the two taken in turns. The viewer
// reads its command line in upper case, so every open names TEXT20.TIF
// of a file called text20.tif. Prints the medians and the ratio crowded /
// small. --quick: one run of each, for a smoke test.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;
using bench::Run;

constexpr int kPages = 20;
constexpr int kCrowd = 20000;
constexpr char kFaxName[] = "text20.tif";

// A fine 20-page fax, one line of text a page, made with pbmtext, efix and
// tiffcp.
bool MakeFax(const fs::path& work, const fs::path& fax) {
  std::string pages;
  for (int page = 1; page <= kPages; ++page) {
    const std::string stem = (work / ("page" + std::to_string(page))).string();
    if (!Run("pbmtext -builtin fixed -width 1728 'Page " + std::to_string(page) +
             " of the paging benchmark' > " + stem + ".pbm") ||
        !Run("efix -i pbm -o tiffg3 -r 204x196 -n " + stem + ".tif " + stem + ".pbm 2>/dev/null"))
      return false;
    pages += " " + stem + ".tif";
  }
  return Run("tiffcp -c g3" + pages + " " + fax.string() + " 2>/dev/null");
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 21;
  const std::optional<fs::path> made = bench::MakeScratch("paging_bench");
  if (!made) return 1;
  const fs::path scratch = *made;
  const fs::path crowded = scratch / "crowded";
  const fs::path small = scratch / "small";
  fs::create_directories(crowded);
  fs::create_directories(small);
  fs::create_directories(scratch / "work");

  bool ok = MakeFax(scratch / "work", small / kFaxName);
  fs::copy_file(small / kFaxName, crowded / kFaxName);
  for (int i = 0; ok && i < kCrowd; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Scan%05d.tif", i);
    std::ofstream(crowded / name).put('x');
  }
  for (const char* name : {"notes.txt", "Cover.tif", "other.tif"})
    std::ofstream(small / name).put('x');

  // The last step proves the viewer got to the last page.
  const fs::path script = scratch / "paging.script";
  {
    std::ofstream out(script);
    for (int i = 1; i < kPages; ++i) out << "key PageDown\n";
    out << "expect-title Zelta View - TEXT20.TIF  Page 20/20  High Resolution\n";
    out << "menu File > Exit\n";
  }
  std::vector<std::string> environment =
      bench::EnvironmentWithout({"ORVANTA_", "DISPLAY=", "WAYLAND_DISPLAY="});
  environment.push_back("ORVANTA_ROOT=" + (scratch / "session").string());
  environment.push_back("ORVANTA_DISPLAY=headless");
  environment.push_back("ORVANTA_SCRIPT=" + script.string());

  std::vector<double> crowdedTimes, smallTimes;
  auto timed = [&](const fs::path& folder, std::vector<double>& times) {
    // The viewer on the fax with the script, its output thrown away.
    const bench::ProcessRun run = bench::TimeProcess({ZELTA_VW_PATH, (folder / kFaxName).string()},
                                                     environment, {.out = bench::kDiscard});
    times.push_back(run.milliseconds);
    const bool ran = run.status == 0;
    if (!ran) std::fprintf(stderr, "paging_bench: the viewer failed in %s\n", folder.c_str());
    return ran;
  };
  // A first run of each, not counted, so both start with a warm cache.
  ok = ok && timed(small, smallTimes) && timed(crowded, crowdedTimes);
  crowdedTimes.clear();
  smallTimes.clear();
  ok = ok && bench::InTurns(
                 repetitions, [&] { return timed(crowded, crowdedTimes); },
                 [&] { return timed(small, smallTimes); });
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ok) return 1;

  const double crowdedMedian = bench::Median(crowdedTimes);
  const double smallMedian = bench::Median(smallTimes);
  std::printf(
      "19 x PageDown through a %d-page fine fax, headless viewer, whole process;\n"
      "median of %d, taken in turns\n",
      kPages, repetitions);
  std::printf("  folder of %d files   %8.1f ms\n", kCrowd + 1, crowdedMedian);
  std::printf("  folder of 4 files       %8.1f ms\n", smallMedian);
  std::printf("  ratio crowded / small   %8.2f\n", crowdedMedian / smallMedian);
  return 0;
}
