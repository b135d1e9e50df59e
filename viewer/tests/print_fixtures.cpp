#include "viewer/tests/print_fixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "orvanta/descriptor_watch.h"
#include "orvanta/host.h"
#include "orvanta/print_recording.h"
#include "viewer/print/print_dialogs.h"
#include "viewer/viewer_state.h"
#include "win16/win16.h"

extern char** environ;

namespace print_fixtures {

namespace fs = std::filesystem;
using namespace fax_fixtures;

namespace {

constexpr char kPdfPrinter[] = "PDF Out";
constexpr char kRecorder[] = "Rec";

// Nearest source pixels along one axis: destination pixel i of `to` takes
// source pixels [first, end) of `from`, at least one.
std::pair<int, int> SourceSpan(int i, int from, int to) {
  const int first = static_cast<int>(int64_t{i} * from / to);
  const int end = static_cast<int>(int64_t{i + 1} * from / to);
  return {first, std::max(end, first + 1)};
}

void SetBlack(Image& image, int x, int y) {
  if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.SetPixel(x, y);
}

}  // namespace

JobWatch::JobWatch(std::function<void()> look) : look_(std::move(look)) {
  EXPECT_EQ(::pipe(fds_), 0);
  orvanta::WatchDescriptor(fds_[0], POLLIN, [this](int fd, short) {
    char byte;
    if (::read(fd, &byte, 1) != 1) return;
    look_();
    // Ready again only while the job runs: a wait without one would never
    // come to the next step.
    if (g_ViewerState.printJob.running) Arm();
  });
}

JobWatch::~JobWatch() {
  orvanta::UnwatchDescriptor(fds_[0]);
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void JobWatch::Arm() { EXPECT_EQ(::write(fds_[1], "x", 1), 1); }

void StartHost(const std::vector<std::string>& arguments, HostRun& run) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("ORVANTA_ROOT=", 0) != 0) env.emplace_back(*e);
  env.push_back("ORVANTA_ROOT=" + orvanta::SessionRoot());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{COMAPP_HOST_PATH};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    ADD_FAILURE() << "comapp-host did not start";
    run.done = true;
    return;
  }
  const int fd = fds[0];
  orvanta::WatchDescriptor(
      fd, POLLIN,
      [fd, child, &run](int, short) {
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
          run.output.append(chunk, static_cast<size_t>(n));
          return;
        }
        orvanta::UnwatchDescriptor(fd);
        ::close(fd);
        int status = 0;
        ::waitpid(child, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.done = true;
      },
      true);
}

std::string ProgressText() {
  const HWND dialog = g_ViewerState.printJob.progressDialog;
  if (dialog == 0) return "";
  char text[300] = "";
  GetDlgItemText(dialog, IDC_PRINT_PROGRESS, text, sizeof text);
  return text;
}

void PrintSession::SetUp() {
  ViewerSession::SetUp();
  // No CUPS server of the machine's: the session's printers are the test's.
  ::setenv("CUPS_SERVER", Path("no-cups.sock").c_str(), 1);
  // The layer lists its own printers at the first read; the test's come
  // after them.
  DefaultPrinter();
  orvanta::testing::ClearRecordings();
  out_ = Path("out");
  fs::create_directories(out_);
  UsePdfPrinter();
}

void PrintSession::AddPrinter(const std::string& device, const std::string& driver,
                              const std::string& port,
                              const std::vector<std::pair<std::string, std::string>>& settings) {
  WriteProfileString("devices", device.c_str(), (driver + "," + port).c_str());
  WriteProfileString("PrinterPorts", device.c_str(), (driver + "," + port + ",15,45").c_str());
  const std::string section = device + "," + port;
  for (const auto& [key, value] : settings)
    WriteProfileString(section.c_str(), key.c_str(), value.c_str());
}

void PrintSession::UsePdfPrinter() {
  const std::string port = DosName(out_) + "\\";
  AddPrinter(kPdfPrinter, "PDF", port, {{"Paper", "A4"}, {"Resolution", "300"}});
  WriteProfileString("windows", "device", (std::string(kPdfPrinter) + ",PDF," + port).c_str());
}

void PrintSession::UseRecorder(const std::vector<std::pair<std::string, std::string>>& settings) {
  // Settings of an earlier case go.
  WriteProfileString("Rec,LPT1:", nullptr, nullptr);
  std::vector<std::pair<std::string, std::string>> all = {{"Paper", "A4"}, {"Resolution", "300"}};
  all.insert(all.end(), settings.begin(), settings.end());
  AddPrinter(kRecorder, "RECORDER", "LPT1:", all);
  WriteProfileString("windows", "device", "Rec,RECORDER,LPT1:");
}

std::string PrintSession::DefaultPrinter() {
  char device[256];
  GetProfileString("windows", "device", "", device, sizeof device);
  return device;
}

std::string PrintSession::WriteFax(const std::string& name,
                                   const std::vector<FaxPage>& pages) const {
  TiffBuilder builder;
  for (const FaxPage& page : pages) {
    const std::string coded = Encode(page.picture);
    const std::string t4 = page.missingLines > 0 ? WithoutRtc(coded) : coded;
    EXPECT_FALSE(t4.empty()) << "pbmtog3 failed";
    const uint32_t at = builder.AddData(t4);
    std::vector<TiffField> fields;
    for (TiffField f : FaxPageFields(static_cast<uint32_t>(page.picture.width),
                                     static_cast<uint32_t>(page.picture.height + page.missingLines),
                                     at, static_cast<uint32_t>(t4.size()), page.fine ? 196 : 98)) {
      if (f.tag == 262) f.values = {page.photometric ? 1u : 0u};
      fields.push_back(f);
    }
    builder.AddDirectory(fields);
  }
  return Write(name, builder.Build().bytes);
}

std::vector<std::string> PrintSession::PrintedFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Image> PrintSession::PrintedPages(const std::string& pdf) const {
  const std::string images = Path("images");
  fs::remove_all(images);
  fs::create_directories(images);
  EXPECT_EQ(RunShell("pdfimages " + Quote(out_ + "/" + pdf) + " " + Quote(images + "/page")), 0);
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(images)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  std::vector<Image> pages;
  for (const std::string& file : files) pages.push_back(ReadPbm(file).value_or(Image{}));
  return pages;
}

void PrintSession::RemovePrintedFiles() const {
  for (const auto& entry : fs::directory_iterator(out_)) fs::remove(entry.path());
}

Image PrintSession::HeldPage(const std::string& tiff, int directory, const FaxPage& page,
                             Held held) const {
  // A page that ends early is judged by libtiff's picture of the same
  // lines in a whole page of their own.
  FaxPage whole = page;
  whole.missingLines = 0;
  const Image decoded = page.missingLines > 0
                            ? TifftopnmPage(dir_, WriteFax("whole.tif", {whole}), 0)
                            : TifftopnmPage(dir_, tiff, directory);
  const int lines = page.picture.height + page.missingLines;
  Image coded(page.picture.width, lines);
  for (int y = 0; y < std::min(page.picture.height, decoded.height); ++y)
    std::copy(decoded.Row(y), decoded.Row(y) + decoded.RowBytes(), coded.Row(y));
  // The display blanks the last line its decoder gave and the rows below;
  // the printer's decode gives every line but the last of a whole page, or
  // all coded lines of a page that ends early.
  if (held == Held::OnDisplay) return ViewerPage(coded, page.fine, lines - 1);
  return ViewerPage(coded, page.fine, page.missingLines > 0 ? page.picture.height + 1 : lines);
}

Image ExpectedPaper(const Image& picture, int sourceRows, const Placement& placement) {
  Image paper(kPrintableWidth, kPrintableHeight);
  const int w = placement.width;
  const int h = placement.height;
  const bool scaled = w != picture.width || h != sourceRows;
  for (int y = 0; y < h; ++y) {
    const auto [rowFirst, rowEnd] = scaled ? SourceSpan(y, sourceRows, h) : std::pair{y, y + 1};
    for (int x = 0; x < w; ++x) {
      const auto [columnFirst, columnEnd] =
          scaled ? SourceSpan(x, picture.width, w) : std::pair{x, x + 1};
      bool black = false;
      for (int sy = rowFirst; sy < rowEnd && !black; ++sy)
        for (int sx = columnFirst; sx < columnEnd && !black; ++sx) black = picture.Pixel(sx, sy);
      if (black) SetBlack(paper, placement.x + x, placement.y + y);
    }
  }
  if (placement.framed) {
    const int left = placement.x - 5;
    const int top = placement.y - 5;
    const int right = placement.x + picture.width + 4;
    const int bottom = placement.y + picture.height + 4;
    for (int x = left; x <= right; ++x) {
      SetBlack(paper, x, top);
      SetBlack(paper, x, bottom);
    }
    for (int y = top; y <= bottom; ++y) {
      SetBlack(paper, left, y);
      SetBlack(paper, right, y);
    }
  }
  return paper;
}

long DifferentPixels(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

}  // namespace print_fixtures
