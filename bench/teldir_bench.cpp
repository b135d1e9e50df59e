// A phone book of 50,000 entries: the fax driver's stand-in opens the
// destination dialog on it and aborts, and, in another run, opens the
// editing dialog, adds one entry and aborts; each against `sort -f` of the
// same file (LC_ALL=C), every one a whole process from spawn to exit,
// taken in turns. The list holds what Windows 3.1's held, so each load of
// the book says it is too large and the script answers that. Prints the
// medians and the ratios ours / sort. --quick: one run of each, for a
// smoke test.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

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

// A process with `argv` and `environment`, its output thrown away; its
// exit status, or -1 when it could not run or was killed.
int RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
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
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int repetitions = quick ? 1 : 11;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/teldir_bench.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path scratch = pattern;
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

  std::vector<std::string> base;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string e = *entry;
    if (e.rfind("ORVANTA_", 0) == 0 || e.rfind("DISPLAY=", 0) == 0 ||
        e.rfind("WAYLAND_DISPLAY=", 0) == 0 || e.rfind("LC_ALL=", 0) == 0)
      continue;
    base.push_back(e);
  }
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
    const auto start = std::chrono::steady_clock::now();
    const int status = RunProcess(args, env);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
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

  const double sortMedian = Median(sortTimes);
  const double openMedian = Median(openTimes);
  const double addMedian = Median(addTimes);
  std::printf("a phone book of %d entries (%zu KB), whole processes, median of %d, in turns\n",
              kEntries, bytes.size() / 1024, repetitions);
  std::printf("  sort -f (LC_ALL=C)                     %8.1f ms\n", sortMedian);
  std::printf("  destination dialog, then Abort         %8.1f ms   ratio %5.2f\n", openMedian,
              openMedian / sortMedian);
  std::printf("  and the editing dialog adds one entry  %8.1f ms   ratio %5.2f\n", addMedian,
              addMedian / sortMedian);
  return 0;
}
