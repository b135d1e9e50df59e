// Start-up as a user feels it: each program a whole process, ours and its
// peer taken in turns in one run.
// - window: the viewer on a fine text fax in a real window on an Xvfb of
//   the bench's own (the X11 presenter, and the SDL2 one beside it), from
//   exec until the screen shows the page as it settles (the screen is
//   polled with XShmGetImage and compared with what a first, uncounted run
//   of the same program left on it), against viewfax on the same file and
//   server; beside it the peak resident memory of each process when the
//   page is shown;
// - raw: fax2pbm --raw against g3topbm on the same page as a raw T.4 file;
// - tiff: fax2pbm against tifftopnm on each page of the corpus (the text
//   fax, a dense dithered standard page, a dithered fine page from efix,
//   the first page of the bundled sample).
// Prints medians and the ratios ours / peer. --quick: one run of each, for
// a smoke test; a part whose peer or X server is missing is left out.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::MillisecondsSince;
using bench::Run;

constexpr auto kPatience = std::chrono::seconds(30);
// Rows of the screen looked at while waiting for a program's picture.
constexpr size_t kSampledRows = 16;
// How long a screen must stay the same to count as settled.
constexpr auto kSettled = std::chrono::milliseconds(1500);

std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// The environment of this process with `extra` laid over it (an empty
// value removes the variable).
std::vector<std::string> Environment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [k, v] : extra) replaced = replaced || k == name;
    if (!replaced) out.push_back(entry);
  }
  for (const auto& [k, v] : extra)
    if (!v.empty()) out.push_back(k + "=" + v);
  return out;
}

// A child process, its standard output into a file or thrown away.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const std::string& stdoutPath = {}, int keepFd = -1) {
    pid_ = bench::Spawn(argv, environment,
                        {bench::kDiscard, stdoutPath.empty() ? bench::kDiscard : stdoutPath,
                         bench::kDiscard, keepFd});
  }
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits for the end; true when it exited with 0.
  bool Wait() {
    const int status = bench::WaitExit(pid_);
    pid_ = -1;
    return status == 0;
  }
  // Its peak resident memory so far (the kernel's high-water mark of the
  // program's own memory; wait4's would count the bench's own at the spawn).
  long PeakKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
  }

 private:
  pid_t pid_ = -1;
};

// A whole run of a tool, from spawn to exit, in ms; nothing when it failed.
std::optional<double> TimedRun(const std::vector<std::string>& argv,
                               const std::string& stdoutPath = {}) {
  static const std::vector<std::string> environment = Environment({});
  const auto start = Clock::now();
  Child child(argv, environment, stdoutPath);
  if (!child.Started() || !child.Wait()) return std::nullopt;
  return MillisecondsSince(start);
}

// An Xvfb of our own and its screen, read through shared memory.
class XServer {
 public:
  ~XServer() {
    if (display_ == nullptr) return;
    Release(image_, shm_);
    Release(row_, rowShm_);
    XCloseDisplay(display_);
  }

  bool Start(const std::string& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    server_ = std::make_unique<Child>(
        std::vector<std::string>{xvfb, "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-noreset"},
        Environment({}), std::string(), fds[1]);
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + kPatience;
    while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 500) <= 0) continue;
      char c[16];
      const ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    name_ = number.substr(0, number.find('\n'));
    name_.insert(name_.begin(), ':');
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr || !XShmQueryExtension(display_)) return false;
    const int screen = DefaultScreen(display_);
    return Attach(DisplayHeight(display_, screen), image_, shm_) && Attach(1, row_, rowShm_);
  }

  const std::string& Name() const { return name_; }

  // The screen now.
  std::vector<char> Grab() {
    XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
    return std::vector<char>(image_->data,
                             image_->data + static_cast<size_t>(image_->bytes_per_line) *
                                                static_cast<size_t>(image_->height));
  }
  // Whether the screen shows `want` now.
  bool Shows(const std::vector<char>& want) {
    XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
    return std::memcmp(image_->data, want.data(), want.size()) == 0;
  }
  // Rows where two screens differ, at most `count`, spread over them.
  std::vector<int> RowsBetween(const std::vector<char>& a, const std::vector<char>& b,
                               size_t count) const {
    const size_t line = static_cast<size_t>(image_->bytes_per_line);
    std::vector<int> differing;
    for (int y = 0; y < image_->height; ++y)
      if (std::memcmp(&a[y * line], &b[y * line], line) != 0) differing.push_back(y);
    std::vector<int> rows;
    for (size_t i = 0; i < count && !differing.empty(); ++i)
      rows.push_back(differing[i * differing.size() / count]);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
  }
  // Waits until the screen shows `want`, looking at a few of its rows at a
  // time (`rows`; a whole screen at each look would hold up the server the
  // program talks to), then at the whole; false at the end of the patience.
  bool WaitFor(const std::vector<char>& want, const std::vector<int>& rows,
               std::chrono::microseconds pause) {
    const size_t line = static_cast<size_t>(image_->bytes_per_line);
    const auto deadline = Clock::now() + kPatience;
    for (;;) {
      bool same = true;
      for (size_t i = 0; same && i < rows.size(); ++i) {
        XShmGetImage(display_, DefaultRootWindow(display_), row_, 0, rows[i], AllPlanes);
        same = std::memcmp(row_->data, &want[rows[i] * line], line) == 0;
      }
      if (same && Shows(want)) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(pause);
    }
  }
  // What the screen settles on after it has left `from`; nothing when it
  // does not within the patience.
  std::optional<std::vector<char>> Settled(const std::vector<char>& from) {
    const auto deadline = Clock::now() + kPatience;
    std::vector<char> last = Grab();
    auto since = Clock::now();
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::vector<char> now = Grab();
      if (now != last) {
        last = std::move(now);
        since = Clock::now();
      } else if (last != from && Clock::now() - since >= kSettled) {
        return last;
      }
    }
    return std::nullopt;
  }

 private:
  // A shared image of the screen's width and `rows` rows.
  bool Attach(int rows, XImage*& image, XShmSegmentInfo& shm) {
    const int screen = DefaultScreen(display_);
    image = XShmCreateImage(display_, DefaultVisual(display_, screen),
                            static_cast<unsigned>(DefaultDepth(display_, screen)), ZPixmap, nullptr,
                            &shm, static_cast<unsigned>(DisplayWidth(display_, screen)),
                            static_cast<unsigned>(rows));
    if (image == nullptr) return false;
    shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height,
                       IPC_CREAT | 0600);
    if (shm.shmid < 0) return false;
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    const bool attached = XShmAttach(display_, &shm) != 0;
    XSync(display_, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both have let go
    return attached;
  }
  void Release(XImage* image, XShmSegmentInfo& shm) {
    if (image == nullptr) return;
    XShmDetach(display_, &shm);
    XDestroyImage(image);
    shmdt(shm.shmaddr);
  }

  std::unique_ptr<Child> server_;
  std::string name_;
  Display* display_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
  XImage* row_ = nullptr;  // one row of the screen
  XShmSegmentInfo rowShm_{};
};

struct WindowFigures {
  std::vector<double> times;
  std::vector<double> peaksKb;
};

// One program showing the fax: a first run, not counted, gives the screen
// it settles on; then each timed run is exec until the screen shows it.
class WindowRace {
 public:
  WindowRace(XServer& x, std::vector<std::string> argv, std::vector<std::string> environment)
      : x_(x), argv_(std::move(argv)), environment_(std::move(environment)) {}

  bool Prepare(const std::vector<char>& blank) {
    blank_ = &blank;
    Child child(argv_, environment_);
    std::optional<std::vector<char>> settled = x_.Settled(blank);
    child.Stop();
    if (!settled || !x_.WaitFor(blank, {}, std::chrono::milliseconds(5))) return false;
    shown_ = std::move(*settled);
    rows_ = x_.RowsBetween(blank, shown_, kSampledRows);
    return true;
  }

  bool Once(WindowFigures& figures) {
    const auto start = Clock::now();
    Child child(argv_, environment_);
    if (!child.Started() || !x_.WaitFor(shown_, rows_, std::chrono::microseconds(500)))
      return false;
    figures.times.push_back(MillisecondsSince(start));
    figures.peaksKb.push_back(static_cast<double>(child.PeakKb()));
    child.Stop();
    return x_.WaitFor(*blank_, {}, std::chrono::milliseconds(5));
  }

 private:
  XServer& x_;
  std::vector<std::string> argv_;
  std::vector<std::string> environment_;
  const std::vector<char>* blank_ = nullptr;
  std::vector<char> shown_;
  std::vector<int> rows_;  // where the program's screen differs from the blank one
};

// The fine text fax as PBM: sixty lines of typed text at twice pbmtext's
// size, as a fine scan shows ten-point type.
bool MakeTextPage(const fs::path& dir) {
  std::string text;
  for (int line = 1; line <= 60; ++line)
    text += "Line " + std::to_string(line) +
            " of a fine text fax: the quick brown fox jumps over the lazy dog.\n";
  std::ofstream(dir / "text.txt") << text;
  const std::string d = dir.string() + "/";
  return Run("pbmtext -builtin fixed < " + d + "text.txt 2>/dev/null | pamscale 2 2>/dev/null | " +
             "pamditherbw -threshold 2>/dev/null | pamtopnm 2>/dev/null | pnmpad -white -width " +
             "1728 -height 2200 -halign 0.5 -valign 0.1 > " + d + "text.pbm 2>/dev/null");
}

struct Page {
  std::string name;
  std::string tiff;
};

std::vector<Page> MakeCorpus(const fs::path& dir) {
  const std::string d = dir.string() + "/";
  std::vector<Page> pages;
  if (Run("efix -i pbm -o tiffg3 -r 204x196 -n " + d + "text.tif " + d + "text.pbm 2>/dev/null"))
    pages.push_back({"fine text (efix)", d + "text.tif"});
  if (Run("pgmramp -diag 1728 1100 | pamditherbw 2>/dev/null | pamtopnm | pnmtotiff -g3 > " + d +
          "dense.tif 2>/dev/null"))
    pages.push_back({"dense dithered standard", d + "dense.tif"});
  if (Run("pgmramp -diag 1728 2200 | pamditherbw 2>/dev/null | pamtopnm > " + d +
          "fine.pbm && efix -i pbm -o tiffg3 -n " + d + "fine.tif " + d + "fine.pbm 2>/dev/null"))
    pages.push_back({"dithered fine (efix)", d + "fine.tif"});
  if (Run("tiffcp '" SAMPLES_DIR "/letter.tif,0' " + d + "letter1.tif 2>/dev/null"))
    pages.push_back({"sample letter, page 1", d + "letter1.tif"});
  return pages;
}

void PrintRow(const std::string& name, double ours, double theirs) {
  std::printf("  %-34s %9.2f %9.2f %7.2f\n", name.c_str(), ours, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = bench::QuickRun(argc, argv) ? 1 : 21;
  const std::optional<fs::path> made = bench::MakeScratch("startup_bench");
  if (!made) return 1;
  const fs::path dir = *made;
  const std::string d = dir.string() + "/";
  bool ok = MakeTextPage(dir);
  const std::vector<Page> corpus = ok ? MakeCorpus(dir) : std::vector<Page>{};
  ok = ok && corpus.size() == 4 && Run("pbmtog3 " + d + "text.pbm > " + d + "text.g3 2>/dev/null");
  if (!ok) {
    fs::remove_all(dir);
    return 1;
  }
  std::printf("whole processes, taken in turns; median of %d\n", repetitions);

  // The first page in a real window.
  const std::string xvfb = FindTool("Xvfb");
  const std::string viewfax = FindTool("viewfax");
  if (xvfb.empty() || viewfax.empty()) {
    std::printf("window: left out, %s is not installed\n", xvfb.empty() ? "Xvfb" : "viewfax");
  } else {
    XServer x;
    if (!x.Start(xvfb)) {
      std::fprintf(stderr, "startup_bench: cannot start and read Xvfb\n");
      ok = false;
    } else {
      const std::vector<char> blank = x.Grab();
      const auto viewer = [&](const char* presenter) {
        return WindowRace(x, {ZELTA_VW_PATH, corpus[0].tiff},
                          Environment({{"DISPLAY", x.Name()},
                                       {"WAYLAND_DISPLAY", ""},
                                       {"ORVANTA_DISPLAY", presenter},
                                       {"ORVANTA_SCRIPT", ""},
                                       {"ORVANTA_SNAPSHOT", ""},
                                       {"ORVANTA_ROOT", d + "session"}}));
      };
      WindowRace ours = viewer("x11");
      WindowRace oursSdl = viewer("sdl");
      WindowRace theirs(x, {viewfax, corpus[0].tiff},
                        Environment({{"DISPLAY", x.Name()}, {"WAYLAND_DISPLAY", ""}}));
      WindowFigures ourFigures;
      WindowFigures sdlFigures;
      WindowFigures theirFigures;
      ok = ours.Prepare(blank) && oursSdl.Prepare(blank) && theirs.Prepare(blank);
      for (int r = 0; ok && r < repetitions; ++r)
        ok = r % 2 == 0
                 ? ours.Once(ourFigures) && theirs.Once(theirFigures) && oursSdl.Once(sdlFigures)
                 : theirs.Once(theirFigures) && oursSdl.Once(sdlFigures) && ours.Once(ourFigures);
      if (!ok) {
        std::fprintf(stderr, "startup_bench: a program did not show the page as it did first\n");
      } else {
        std::printf("window: exec to the fine text page on screen (Xvfb), against viewfax\n");
        std::printf("  %-34s %9s %9s %7s\n", "", "ours", "viewfax", "ratio");
        PrintRow("time (ms), X11 presenter", Median(ourFigures.times), Median(theirFigures.times));
        PrintRow("peak resident memory (MB)", Median(ourFigures.peaksKb) / 1024,
                 Median(theirFigures.peaksKb) / 1024);
        PrintRow("time (ms), SDL2 presenter", Median(sdlFigures.times), Median(theirFigures.times));
        PrintRow("peak resident memory (MB)", Median(sdlFigures.peaksKb) / 1024,
                 Median(theirFigures.peaksKb) / 1024);
      }
    }
  }

  // The same page as a raw T.4 file, then every corpus page from TIFF.
  std::printf("tools: spawn to exit (ms)\n");
  std::printf("  %-34s %9s %9s %7s\n", "", "fax2pbm", "peer", "ratio");
  struct Race {
    std::string name;
    std::vector<std::string> ours;
    std::vector<std::string> theirs;
  };
  std::vector<Race> races{{"raw T.4 text page vs g3topbm",
                           {FAX2PBM_PATH, "--raw", "--width", "1728", "--height", "2200",
                            d + "text.g3", d + "ours.pbm"},
                           {FindTool("g3topbm"), d + "text.g3"}}};
  for (const Page& page : corpus)
    races.push_back({page.name + " vs tifftopnm",
                     {FAX2PBM_PATH, page.tiff, d + "ours.pbm"},
                     {FindTool("tifftopnm"), page.tiff}});
  for (const Race& race : races) {
    std::vector<double> ourTimes;
    std::vector<double> theirTimes;
    // One run of ours or of the peer.
    const auto once = [&](bool mine) {
      // Each writes a new file: replacing one costs a flush of its data
      // on ext4, which would measure the file system.
      std::error_code ignored;
      fs::remove(d + (mine ? "ours.pbm" : "theirs.pnm"), ignored);
      const std::optional<double> took =
          mine ? TimedRun(race.ours) : TimedRun(race.theirs, d + "theirs.pnm");
      if (!took) return false;
      (mine ? ourTimes : theirTimes).push_back(*took);
      return true;
    };
    const auto ours = [&] { return once(true); };
    const auto theirs = [&] { return once(false); };
    bool raced = ours() && theirs();  // not counted: both start warm
    ourTimes.clear();
    theirTimes.clear();
    raced = raced && bench::InTurns(repetitions, ours, theirs);
    if (!raced) {
      std::fprintf(stderr, "startup_bench: %s failed\n", race.name.c_str());
      ok = false;
      continue;
    }
    PrintRow(race.name, Median(ourTimes), Median(theirTimes));
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
