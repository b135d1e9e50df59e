// What the Xvfb tests share: child processes with timeouts, an Xvfb of the
// test's own, xdotool and xwd, headless runs of the same input, pictures
// as netpbm writes them. Each test runs once with each presenter that
// shows a window on an X server (its parameter: x11 or sdl).
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xvfb_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Environment = std::map<std::string, std::string>;

// How long to wait for what should come: generous, since a loaded machine
// is slow, and only a failing run waits it out.
constexpr std::chrono::seconds kPatience{30};

inline std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::string();
}

// A child process: started with an argument vector and the test's
// environment with `extra` laid over it; killed if still running when it goes.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const Environment& extra,
          const std::string& stdinPath, int stdoutFd, const std::string& stderrPath,
          int keepFd = -1) {
    Environment env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      const size_t eq = entry.find('=');
      if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : extra) {
      if (v.empty())
        env.erase(k);
      else
        env[k] = v;
    }
    std::vector<std::string> envText;
    for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, 0, stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY, 0);
    if (stdoutFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2,
                                     stderrPath.empty() ? "/dev/null" : stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    if (posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() { Stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return pid_ > 0; }

  // The exit status once it ends within the time; nothing otherwise.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (r < 0 || Clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(3))) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Runs a tool to its end and gives what it wrote, or nothing when it failed
// or overran the time.
inline std::optional<std::string> Capture(const std::vector<std::string>& argv,
                                          const Environment& env, const std::string& stdinPath = {},
                                          std::chrono::milliseconds timeout = kPatience) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  Process process(argv, env, stdinPath, pipeFds[1], {});
  close(pipeFds[1]);
  std::string out;
  const auto deadline = Clock::now() + timeout;
  bool ended = false;
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[65536];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0)
      ended = true;
    else
      out.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  if (!ended) return std::nullopt;
  const std::optional<int> status = process.Wait(kPatience);
  if (!status || *status != 0) return std::nullopt;
  return out;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  bool operator==(const Image&) const = default;
  Image Crop(int x, int y, int w, int h) const {
    Image out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    for (int row = 0; row < h; ++row)
      std::memcpy(&out.rgb[static_cast<size_t>(row) * w * 3],
                  &rgb[(static_cast<size_t>(y + row) * width + x) * 3], static_cast<size_t>(w) * 3);
    return out;
  }
  Image Zoomed(int zoom) const {
    if (zoom == 1) return *this;
    Image out{width * zoom, height * zoom, std::vector<uint8_t>(rgb.size() * zoom * zoom)};
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        std::memcpy(&out.rgb[(static_cast<size_t>(y) * out.width + x) * 3],
                    &rgb[(static_cast<size_t>(y / zoom) * width + x / zoom) * 3], 3);
    return out;
  }
  void WritePpm(const fs::path& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
};

// A binary PBM (1 is black) or PPM of maxval 255 or 65535 (xwdtopnm's), as
// netpbm writes them.
inline std::optional<Image> ParsePnm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  Image image;
  int maxval = 1;
  in >> magic >> image.width >> image.height;
  if (magic == "P6") in >> maxval;
  if (!in || (magic != "P6" && magic != "P4")) return std::nullopt;
  if (magic == "P6" && maxval != 255 && maxval != 65535) return std::nullopt;
  in.get();
  const size_t offset = static_cast<size_t>(in.tellg());
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  image.rgb.resize(pixels * 3);
  if (magic == "P6" && maxval == 255) {
    if (data.size() < offset + pixels * 3) return std::nullopt;
    std::memcpy(image.rgb.data(), data.data() + offset, pixels * 3);
    return image;
  }
  if (magic == "P6") {
    if (data.size() < offset + pixels * 6) return std::nullopt;
    for (size_t i = 0; i < pixels * 3; ++i) {
      const unsigned wide = static_cast<uint8_t>(data[offset + 2 * i]) * 256u +
                            static_cast<uint8_t>(data[offset + 2 * i + 1]);
      image.rgb[i] = static_cast<uint8_t>((wide + 128) / 257);
    }
    return image;
  }
  const size_t rowBytes = (static_cast<size_t>(image.width) + 7) / 8;
  if (data.size() < offset + rowBytes * image.height) return std::nullopt;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto byte = static_cast<uint8_t>(data[offset + y * rowBytes + x / 8]);
      const uint8_t value = ((byte >> (7 - x % 8)) & 1) ? 0 : 255;
      std::memset(&image.rgb[(static_cast<size_t>(y) * image.width + x) * 3], value, 3);
    }
  }
  return image;
}

inline std::optional<Image> ReadPng(const fs::path& png) {
  const std::optional<std::string> pnm = Capture({FindTool("pngtopnm"), png.string()}, {});
  return pnm ? ParsePnm(*pnm) : std::nullopt;
}

// A fresh folder for one run of a test, of this process alone: the same
// test may run at once from another build on the machine.
inline fs::path RunFolder(const std::string& name) {
  static int runs = 0;  // a repeated test keeps a failed run's folder
  const fs::path dir = fs::path(::testing::TempDir()) /
                       (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Puts letters beyond ASCII (lower and upper case keysyms) on spare keys of
// the X server for good. Without them xdotool maps a spare key for each
// such letter while it types and puts the map back after, and a program
// that reads the key after that sees another key. Xlib is opened at run
// time so that the tests need not link it. False when it cannot be done.
inline bool MapLetters(const std::string& display,
                       const std::vector<std::pair<unsigned long, unsigned long>>& letters) {
  using OpenDisplay = void* (*)(const char*);
  using DisplayKeycodes = int (*)(void*, int*, int*);
  using GetKeyboardMapping = unsigned long* (*)(void*, unsigned char, int, int*);
  using ChangeKeyboardMapping = int (*)(void*, int, int, unsigned long*, int);
  using Free = int (*)(void*);
  using Sync = int (*)(void*, int);
  using CloseDisplay = int (*)(void*);
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xlib == nullptr) return false;
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  const auto keycodes = reinterpret_cast<DisplayKeycodes>(dlsym(xlib, "XDisplayKeycodes"));
  const auto getMapping = reinterpret_cast<GetKeyboardMapping>(dlsym(xlib, "XGetKeyboardMapping"));
  const auto change =
      reinterpret_cast<ChangeKeyboardMapping>(dlsym(xlib, "XChangeKeyboardMapping"));
  const auto release = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
  const auto sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
  const auto close = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
  bool done = false;
  void* connection = open != nullptr ? open(display.c_str()) : nullptr;
  if (connection != nullptr && keycodes && getMapping && change && release && sync && close) {
    int first = 0;
    int last = 0;
    int perKey = 0;
    keycodes(connection, &first, &last);
    unsigned long* map =
        getMapping(connection, static_cast<unsigned char>(first), last - first + 1, &perKey);
    // Keys without symbols from the top, one left over for xdotool's own
    // use; then keys of vendor symbols only (media and the like), which no
    // test presses.
    std::vector<int> empty;
    std::vector<int> vendor;
    for (int code = last; map != nullptr && perKey > 0 && code >= first; --code) {
      bool none = true;
      bool vendorOnly = true;
      for (int k = 0; k < perKey; ++k) {
        const unsigned long symbol = map[(code - first) * perKey + k];
        none = none && symbol == 0;
        vendorOnly = vendorOnly && (symbol == 0 || symbol >= 0x10000000);
      }
      if (none)
        empty.push_back(code);
      else if (vendorOnly)
        vendor.push_back(code);
    }
    if (map != nullptr) release(map);
    std::vector<int> spare(empty.begin(), empty.empty() ? empty.end() : empty.end() - 1);
    spare.insert(spare.end(), vendor.begin(), vendor.end());
    done = spare.size() >= letters.size();
    for (size_t i = 0; done && i < letters.size(); ++i) {
      unsigned long symbols[2] = {letters[i].first, letters[i].second};
      change(connection, spare[i], 2, symbols, 1);
    }
    sync(connection, 0);
  }
  if (connection != nullptr) close(connection);
  dlclose(xlib);
  return done;
}

// The presenters a test runs with, each named in the test's name.
inline auto Presenters() { return ::testing::Values(std::string("x11"), std::string("sdl")); }
inline std::string PresenterName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

class XvfbTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwdtopnm", "xclip", "pngtopnm"}) {
      if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    }
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = RunFolder("display-xvfb-" + name);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{FindTool("Xvfb"), "-displayfd", "3", "-screen", "0", screen_,
                                 "-nolisten", "tcp", "-noreset"},
        Environment{}, std::string(), -1, (dir_ / "xvfb.log").string(), fds[1]);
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
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb gave no display number";
    display_ = ":" + number.substr(0, number.find('\n'));
    // The letters the tests type: ü and é (keysyms are their Latin-1 codes).
    ASSERT_TRUE(MapLetters(display_, {{0xFC, 0xDC}, {0xE9, 0xC9}}))
        << "cannot map letters on " << display_;
  }

  void TearDown() override {
    program_.reset();
    xvfb_.reset();
    // A failed test leaves its pictures and logs to look at.
    if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
  }

  // xdotool reads the text it types in the locale's encoding, and the tests
  // give it UTF-8 whatever locale they were started in.
  Environment X() const {
    return {{"DISPLAY", display_}, {"WAYLAND_DISPLAY", ""}, {"LC_ALL", "C.UTF-8"}};
  }

  // Starts a program with the test's presenter and waits for its host
  // window.
  void StartInWindow(const std::string& path, const std::string& title,
                     const std::vector<std::string>& arguments = {},
                     const Environment& settings = {}) {
    Environment env = X();
    for (const auto& [k, v] : settings) env[k] = v;
    env["ORVANTA_DISPLAY"] = GetParam();
    env["ORVANTA_ROOT"] = (dir_ / "window-root").string();
    env["ORVANTA_SCRIPT"] = "";
    env["SDL_AUDIODRIVER"] = "dummy";
    // The session bus library SDL opens keeps a block to the end, which a
    // leak-checking build would report as the program's.
    const fs::path suppressions = dir_ / "host-libraries.supp";
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    env["LSAN_OPTIONS"] =
        (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : std::string()) +
        "suppressions=" + suppressions.string();
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program_ = std::make_unique<Process>(argv, env, std::string(), -1,
                                         (dir_ / "program-stderr.txt").string());
    ASSERT_TRUE(program_->Started());
    // A presenter may put a new X window in place of the first as it
    // starts drawing (SDL does), and place it after it shows: the same window at the same
    // place, twice in a row, is the one.
    std::string lastWindow;  // with its place, when it had one
    std::pair<int, int> lastOrigin{0, 0};
    std::string seen;  // what the last search found, for a failure
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      const auto found =
          Capture({FindTool("xdotool"), "search", "--onlyvisible", "--name", title}, X());
      seen = found ? *found : std::string("(search failed)");
      if (found && !found->empty()) {
        window_ = found->substr(0, found->find('\n'));
        const std::optional<std::pair<int, int>> origin = WindowOrigin();
        seen += origin
                    ? " at " + std::to_string(origin->first) + "," + std::to_string(origin->second)
                    : std::string(" without a place");
        if (origin && window_ == lastWindow && *origin == lastOrigin) return;
        lastWindow = origin ? window_ : std::string();
        if (origin) lastOrigin = *origin;
      } else if (const std::optional<int> ended = program_->Wait(std::chrono::milliseconds(0))) {
        FAIL() << "the program ended with " << *ended << " before its window showed (see " << dir_
               << ")";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    FAIL() << "no host window titled " << title << " that keeps its place; last seen: " << seen
           << " (see " << dir_ << ")";
  }

  void Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), FindTool("xdotool"));
    ASSERT_TRUE(Capture(arguments, X()).has_value()) << "xdotool " << arguments[1];
  }

  // Where the host window is on the screen now.
  std::optional<std::pair<int, int>> WindowOrigin() const {
    const auto geometry =
        Capture({FindTool("xdotool"), "getwindowgeometry", "--shell", window_}, X());
    if (!geometry) return std::nullopt;
    std::optional<int> x;
    std::optional<int> y;
    std::istringstream lines(*geometry);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    }
    if (!x || !y) return std::nullopt;
    return std::make_pair(*x, *y);
  }

  // Moves the pointer to a point of the host window (of the desktop, unless
  // zoomed), wherever the window is.
  void MovePointer(int x, int y) {
    Xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
  }

  void ClickDesktop(int x, int y) {
    MovePointer(x, y);
    Xdotool({"click", "1"});
  }

  std::optional<Image> DesktopOnScreen(int width, int height) const {
    const std::optional<std::pair<int, int>> origin = WindowOrigin();
    if (!origin) return std::nullopt;
    const fs::path xwd = dir_ / "screen.xwd";
    const auto dump = Capture({FindTool("xwd"), "-root", "-silent"}, X());
    if (!dump) return std::nullopt;
    std::ofstream(xwd, std::ios::binary) << *dump;
    const auto pnm = Capture({FindTool("xwdtopnm")}, {}, xwd.string());
    if (!pnm) return std::nullopt;
    const std::optional<Image> screen = ParsePnm(*pnm);
    const auto [left, top] = *origin;
    if (!screen || left < 0 || top < 0 || screen->width < left + width ||
        screen->height < top + height)
      return std::nullopt;
    return screen->Crop(left, top, width, height);
  }

  // Waits until the host window shows what the headless run snapshot
  // (each pixel as zoom x zoom); on failure both pictures are left in the
  // test's folder.
  void ExpectScreenShows(const Image& headless, const std::string& name, int zoom = 1) {
    const Image expected = headless.Zoomed(zoom);
    std::optional<Image> shown;
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      shown = DesktopOnScreen(expected.width, expected.height);
      if (shown && *shown == expected) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    expected.WritePpm(dir_ / (name + "-headless.ppm"));
    if (shown) shown->WritePpm(dir_ / (name + "-screen.ppm"));
    ADD_FAILURE() << "the screen does not show " << name << " as the headless run did (see " << dir_
                  << ")";
  }

  // Runs a program headless with a script whose `snapshot NAME` steps write
  // NAME.png into the test's folder, and gives those pictures.
  std::map<std::string, Image> Headless(const std::string& path, const std::string& script,
                                        const std::vector<std::string>& names,
                                        const Environment& settings = {},
                                        const std::vector<std::string>& arguments = {}) {
    std::string text = script;
    for (const std::string& name : names) {
      const std::string mark = "snapshot " + name + "\n";
      const size_t at = text.find(mark);
      if (at != std::string::npos)
        text.replace(at, mark.size(), "snapshot " + (dir_ / (name + ".png")).string() + "\n");
    }
    const fs::path scriptFile = dir_ / "headless.script";
    std::ofstream(scriptFile, std::ios::binary) << text;
    Environment env{{"ORVANTA_DISPLAY", "headless"},
                    {"ORVANTA_ROOT", (dir_ / "headless-root").string()},
                    {"ORVANTA_SCRIPT", scriptFile.string()},
                    {"DISPLAY", ""}};
    env.insert(settings.begin(), settings.end());
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Process run(argv, env, std::string(), -1, (dir_ / "headless-stderr.txt").string());
    const std::optional<int> status = run.Wait(2 * kPatience);
    EXPECT_EQ(status, std::optional<int>(0)) << "the headless run failed";
    std::map<std::string, Image> pictures;
    for (const std::string& name : names) {
      const std::optional<Image> image = ReadPng(dir_ / (name + ".png"));
      EXPECT_TRUE(image.has_value()) << name;
      if (image) pictures[name] = *image;
    }
    return pictures;
  }

  // What the X clipboard holds as `type` once `awaited` accepts it (until
  // then an earlier owner may still answer); the last answer, if any, when
  // the time runs out.
  std::optional<std::string> HostClipboard(
      const std::string& type, const std::function<bool(const std::string&)>& awaited = {}) {
    std::vector<std::string> argv{FindTool("xclip"), "-o", "-selection", "clipboard"};
    if (!type.empty()) {
      argv.push_back("-t");
      argv.push_back(type);
    }
    std::optional<std::string> last;
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      if (auto out = Capture(argv, X(), {}, std::chrono::seconds(10))) {
        if (!awaited || awaited(*out)) return out;
        last = out;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return last;
  }

  // xclip serves the text from the background once its first process ends.
  void SetHostClipboardText(const std::string& utf8) {
    const fs::path file = dir_ / "host-text.txt";
    std::ofstream(file, std::ios::binary) << utf8;
    Process copy({FindTool("xclip"), "-selection", "clipboard", "-i"}, X(), file.string(), -1, {});
    EXPECT_EQ(copy.Wait(kPatience), std::optional<int>(0));
  }

  std::string screen_ = "1280x1024x24";  // of the Xvfb
  fs::path dir_;
  std::string display_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> program_;
  std::string window_;
};

}  // namespace xvfb_test
