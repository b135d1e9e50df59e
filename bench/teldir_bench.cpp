// A phone book of 50,000 entries: the fax driver's stand-in opens the
// destination dialog on it and aborts, and, in another run, opens the
// editing dialog, adds one entry and aborts; each against `sort -f` of the
// same file (LC_ALL=C), every one a whole process from spawn to exit,
// taken in turns. The list holds what Windows 3.1's held, so each load of
// the book says it is too large and the script answers that. Prints the
// medians and the ratios ours / sort. --quick: one run of each, for a
// smoke test.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 50000;
constexpr char kAdded[] = "Zz Bench Entry";

// Names in no order: each index once, scattered by a multiplier that is
// prime to the count.
std::string MakeBook() {
  static const char* const kFirst[] = {"Anne",     "Bruno", "Chlo\xE9", "David",
                                       "\xC9mile", "Fanny", "Gilles",   "H\xE9l\xE8ne"};
  std::string book;
  for (int i = 0; i < kEntries; ++i) {
    const int n = static_cast<int>((static_cast<int64_t>(i) * 7919) % kEntries);
    char line[80];
    std::snprintf(line, sizeof line, "Surname%05d %s\t0%03d %02d %02d %02d\r\n", n, kFirst[n % 8],
                  n % 1000, n % 97, n % 89, n % 83);
    book += line;
  }
  return book;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each load of the book in a list says it is too large.
constexpr char kTooLarge[] = "answer OK\n";

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 11;
  const std::optional<fs::path> made = bench::MakeScratch("teldir_bench");
  if (!made) return 1;
  const fs::path scratch = *made;
  const fs::path session = scratch / "session";
  fs::create_directories(session / "drive_c" / "WINDOWS");
  const fs::path book = session / "drive_c" / "TELDIR.PHB";
  const std::string bytes = MakeBook();
  WriteAll(book, bytes);
  WriteAll(scratch / "book.txt", bytes);

  const fs::path openScript = scratch / "open.script";
  WriteAll(openScript, std::string(kTooLarge) + "click 2\n");
  const fs::path addScript = scratch / "add.script";
  WriteAll(addScript, std::string(kTooLarge) + "click 203\n" + kTooLarge + "click 205\ntype " +
                          kAdded +
                          "\nclick 206\ntype 0 12 34 56\n"
                          "click 208\n" +
                          kTooLarge + "click 204\n" + kTooLarge + "click 2\n");

  const std::vector<std::string> base =
      bench::EnvironmentWithout({"ORVANTA_", "DISPLAY=", "WAYLAND_DISPLAY=", "LC_ALL="});
  std::vector<std::string> sortEnvironment = base;
  sortEnvironment.push_back("LC_ALL=C");
  auto hostEnvironment = [&](const fs::path& script) {
    std::vector<std::string> e = base;
    e.push_back("ORVANTA_ROOT=" + session.string());
    e.push_back("ORVANTA_DISPLAY=headless");
    e.push_back("ORVANTA_SCRIPT=" + script.string());
    return e;
  };
  const std::vector<std::string> openEnvironment = hostEnvironment(openScript);
  const std::vector<std::string> addEnvironment = hostEnvironment(addScript);
  const std::vector<std::string> host{FAXDRIVER_HOST};
  const std::vector<std::string> sort{"sort", "-f", (scratch / "book.txt").string()};

  std::vector<double> sortTimes, openTimes, addTimes;
  auto timed = [](const std::vector<std::string>& args, const std::vector<std::string>& env,
                  int wanted, std::vector<double>& times) {
    // Its output thrown away.
    const bench::ProcessRun run =
        bench::TimeProcess(args, env, {.out = bench::kDiscard, .err = bench::kDiscard});
    times.push_back(run.milliseconds);
    const int status = run.status;
    if (status != wanted)
      std::fprintf(stderr, "teldir_bench: %s ended with %d\n", args[0].c_str(), status);
    return status == wanted;
  };
  // The driver's stand-in exits with 1 when the dialog was aborted.
  auto add = [&] {
    WriteAll(book, bytes);
    if (!timed(host, addEnvironment, 1, addTimes)) return false;
    const std::string after = ReadAll(book);
    const std::string line = std::string(kAdded) + "\t0 12 34 56\r\n";
    if (after == bytes + line) return true;
    std::fprintf(stderr, "teldir_bench: the entry was not added\n");
    return false;
  };
  auto round = [&] {
    return timed(sort, sortEnvironment, 0, sortTimes) &&
           timed(host, openEnvironment, 1, openTimes) && add();
  };
  // A first round, not counted, so that every run starts with a warm cache.
  bool ok = round();
  sortTimes.clear();
  openTimes.clear();
  addTimes.clear();
  for (int r = 0; ok && r < repetitions; ++r) ok = round();
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ok) return 1;

  const double sortMedian = bench::Median(sortTimes);
  const double openMedian = bench::Median(openTimes);
  const double addMedian = bench::Median(addTimes);
  std::printf("a phone book of %d entries (%zu KB), whole processes, median of %d, in turns\n",
              kEntries, bytes.size() / 1024, repetitions);
  std::printf("  sort -f (LC_ALL=C)                     %8.1f ms\n", sortMedian);
  std::printf("  destination dialog, then Abort         %8.1f ms   ratio %5.2f\n", openMedian,
              openMedian / sortMedian);
  std::printf("  and the editing dialog adds one entry  %8.1f ms   ratio %5.2f\n", addMedian,
              addMedian / sortMedian);
  return 0;
}
