// Printing a fax to a PDF file as a whole process: zelta_vw /P of a
// 20-page fine fax (the sample letter's first page twenty times) onto the
// PDF printer (A4, 300 dpi, Quick Print), headless, against tiff2pdf
// -o out.pdf of the same file, each from spawn to exit, taken in turns.
// Prints the medians, the ratio ours / tiff2pdf and both files' sizes.
// --quick: one run of each, for a smoke test.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 20;

// Runs argv with `environment`, its output thrown away; true when it
// ended with 0.
bool Spawn(std::vector<std::string> args, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int repetitions = quick ? 1 : 21;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/viewer_print_bench.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path scratch = pattern;
  const fs::path fax = scratch / "fine20.tif";
  const fs::path theirs = scratch / "out.pdf";
  const fs::path session = scratch / "session";
  const fs::path ours = session / "drive_c" / "PDF" / "FINE20.pdf";

  std::vector<std::string> make{"tiffcp"};
  for (int i = 0; i < kPages; ++i)
    make.push_back(std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif,0");
  make.push_back(fax.string());

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string e = *entry;
    if (e.rfind("ORVANTA_", 0) == 0 || e.rfind("DISPLAY=", 0) == 0 ||
        e.rfind("WAYLAND_DISPLAY=", 0) == 0 || e.rfind("CUPS_SERVER=", 0) == 0)
      continue;
    environment.push_back(e);
  }
  environment.push_back("ORVANTA_ROOT=" + session.string());
  environment.push_back("ORVANTA_DISPLAY=headless");
  // The session's default printer is then its PDF printer.
  environment.push_back("CUPS_SERVER=" + (scratch / "no-cups.sock").string());
  fs::create_directories(session / "drive_c" / "WINDOWS");
  std::ofstream(session / "drive_c" / "WINDOWS" / "WIN.INI")
      << "[PDF Printer,C:\\PDF\\]\r\nPaper=A4\r\nResolution=300\r\n";

  bool ok = Spawn(make, environment);
  if (!ok) std::fprintf(stderr, "viewer_print_bench: tiffcp failed\n");
  std::vector<double> ourTimes, theirTimes;
  uintmax_t ourSize = 0;
  uintmax_t theirSize = 0;
  auto timed = [&](std::vector<std::string> args, const fs::path& out, std::vector<double>& times,
                   uintmax_t& size) {
    std::error_code ignored;
    fs::remove(out, ignored);
    const auto start = std::chrono::steady_clock::now();
    const bool ran = Spawn(std::move(args), environment);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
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
  for (int r = 0; ok && r < repetitions; ++r)
    ok = r % 2 == 0 ? timed(viewer, ours, ourTimes, ourSize) &&
                          timed(tiff2pdf, theirs, theirTimes, theirSize)
                    : timed(tiff2pdf, theirs, theirTimes, theirSize) &&
                          timed(viewer, ours, ourTimes, ourSize);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ok) return 1;

  const double ourMedian = Median(ourTimes);
  const double theirMedian = Median(theirTimes);
  std::printf(
      "%d-page fine fax to a PDF file, whole process; median of %d, taken in turns\n"
      "  zelta_vw /P (PDF printer, A4 300 dpi, Quick Print)  %8.1f ms  %9ju bytes\n"
      "  tiff2pdf -o out.pdf                                 %8.1f ms  %9ju bytes\n"
      "  ratio zelta_vw / tiff2pdf                           %8.2f\n",
      kPages, repetitions, ourMedian, ourSize, theirMedian, theirSize, ourMedian / theirMedian);
  return 0;
}
