// What the benchmarks share: the --quick switch, a scratch folder, shell
// steps that make their inputs, child processes with their times, medians
// and runs taken in turns.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

// --quick: one short run, for a smoke test.
inline bool QuickRun(int argc, char** argv) {
  return argc > 1 && std::strcmp(argv[1], "--quick") == 0;
}

// A new folder `name`.XXXXXX under $TMPDIR (or /tmp); nothing when it
// cannot be made.
inline std::optional<std::filesystem::path> MakeScratch(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + name + ".XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  return std::filesystem::path(pattern);
}

// A shell command that makes an input; says so on stderr when it fails.
inline bool Run(const std::string& command) {
  if (std::system(command.c_str()) == 0) return true;
  std::fprintf(stderr, "%s: failed: %s\n", program_invocation_short_name, command.c_str());
  return false;
}

// This process's environment without the variables that start with any of
// `prefixes` ("ORVANTA_" for all of ours, "DISPLAY=" for one).
inline std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string e = *entry;
    if (std::none_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& p) { return e.rfind(p, 0) == 0; }))
      out.push_back(e);
  }
  return out;
}

constexpr char kDiscard[] = "/dev/null";

// Where a child's standard streams go: a file (kDiscard to throw them
// away), or this process's own where empty; `keepFd`, when set, is the
// child's descriptor 3.
struct Streams {
  std::string in{};
  std::string out{};
  std::string err{};
  int keepFd = -1;
};

// Starts `args` (a path, or a name looked up in PATH) with `environment`;
// its pid, or -1 when it could not start.
inline pid_t Spawn(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const Streams& streams) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!streams.in.empty())
    posix_spawn_file_actions_addopen(&actions, 0, streams.in.c_str(), O_RDONLY, 0);
  if (!streams.out.empty())
    posix_spawn_file_actions_addopen(&actions, 1, streams.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  if (!streams.err.empty())
    posix_spawn_file_actions_addopen(&actions, 2, streams.err.c_str(), O_WRONLY, 0);
  if (streams.keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, streams.keepFd, 3);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for `pid`: its exit status, or -1 when it was killed or is none.
inline int WaitExit(pid_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A whole run of a process: its exit status (-1 when it could not run or
// was killed) and the time from spawn to exit in ms.
struct ProcessRun {
  int status = -1;
  double milliseconds = 0;
};

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline ProcessRun TimeProcess(const std::vector<std::string>& args,
                              const std::vector<std::string>& environment, const Streams& streams) {
  const auto start = Clock::now();
  const int status = WaitExit(Spawn(args, environment, streams));
  return {status, MillisecondsSince(start)};
}

// The time of `run` in ms; a run that fails clears `ok`.
inline double Milliseconds(const std::function<bool()>& run, bool& ok) {
  const auto start = Clock::now();
  ok = run() && ok;
  return MillisecondsSince(start);
}

// The middle of `values` (0 for none).
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Two runs taken in turns `repetitions` times, `first` first in the even
// rounds, so that both see the machine alike; false at the first that
// fails.
inline bool InTurns(int repetitions, const std::function<bool()>& first,
                    const std::function<bool()>& second) {
  bool ok = true;
  for (int r = 0; ok && r < repetitions; ++r)
    ok = r % 2 == 0 ? first() && second() : second() && first();
  return ok;
}

// The median time of each piece of work (in `Unit`s of a second: ms by
// default), the pieces taken in turns (each repetition starting with the
// next), so that all see the machine alike.
template <typename Unit = std::milli>
std::vector<double> MediansInTurns(int repetitions,
                                   const std::vector<std::function<void()>>& works) {
  std::vector<std::vector<double>> times(works.size());
  for (int r = 0; r < repetitions; ++r) {
    for (size_t k = 0; k < works.size(); ++k) {
      const size_t w = (k + static_cast<size_t>(r)) % works.size();
      const auto start = Clock::now();
      works[w]();
      times[w].push_back(std::chrono::duration<double, Unit>(Clock::now() - start).count());
    }
  }
  std::vector<double> medians;
  for (const std::vector<double>& t : times) medians.push_back(Median(t));
  return medians;
}

}  // namespace bench
