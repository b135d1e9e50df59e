// Paging through a fax in a crowded folder: the viewer, headless, runs a
// script of 19 PageDown through a 20-page fax that sits in a folder of
// 20,000 files, against the same fax in a folder of a few files, each as
// a whole process from spawn to exit, the two taken in turns. The viewer
// reads its command line in upper case, so every open names TEXT20.TIF
// of a file called text20.tif. Prints the medians and the ratio crowded /
// small. --quick: one run of each, for a smoke test.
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
constexpr int kCrowd = 20000;
constexpr char kFaxName[] = "text20.tif";

bool Run(const std::string& command) {
  if (std::system(command.c_str()) == 0) return true;
  std::fprintf(stderr, "paging_bench: failed: %s\n", command.c_str());
  return false;
}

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

// The viewer on `fax` with the script, its output thrown away; true when it
// ended with 0.
bool RunViewer(const std::string& fax, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::string program = ZELTA_VW_PATH;
  std::vector<char*> argv{program.data(), const_cast<char*>(fax.c_str()), nullptr};
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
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
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/paging_bench.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path scratch = pattern;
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
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string e = *entry;
    if (e.rfind("ORVANTA_", 0) == 0 || e.rfind("DISPLAY=", 0) == 0 ||
        e.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    environment.push_back(e);
  }
  environment.push_back("ORVANTA_ROOT=" + (scratch / "session").string());
  environment.push_back("ORVANTA_DISPLAY=headless");
  environment.push_back("ORVANTA_SCRIPT=" + script.string());

  std::vector<double> crowdedTimes, smallTimes;
  auto timed = [&](const fs::path& folder, std::vector<double>& times) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = RunViewer((folder / kFaxName).string(), environment);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (!ran) std::fprintf(stderr, "paging_bench: the viewer failed in %s\n", folder.c_str());
    return ran;
  };
  // A first run of each, not counted, so both start with a warm cache.
  ok = ok && timed(small, smallTimes) && timed(crowded, crowdedTimes);
  crowdedTimes.clear();
  smallTimes.clear();
  for (int r = 0; ok && r < repetitions; ++r)
    ok = (r % 2 == 0 ? timed(crowded, crowdedTimes) && timed(small, smallTimes)
                     : timed(small, smallTimes) && timed(crowded, crowdedTimes));
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  if (!ok) return 1;

  const double crowdedMedian = Median(crowdedTimes);
  const double smallMedian = Median(smallTimes);
  std::printf(
      "19 x PageDown through a %d-page fine fax, headless viewer, whole process;\n"
      "median of %d, taken in turns\n",
      kPages, repetitions);
  std::printf("  folder of %d files   %8.1f ms\n", kCrowd + 1, crowdedMedian);
  std::printf("  folder of 4 files       %8.1f ms\n", smallMedian);
  std::printf("  ratio crowded / small   %8.2f\n", crowdedMedian / smallMedian);
  return 0;
}
