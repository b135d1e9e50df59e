// The installer in a real window on Xvfb, started in its disk's folder and
// driven with the mouse and keys as a person would, compared at each stage
// with a headless run of the same input; then the installed viewer started
// from the group Program Manager shows.
#include "platform/tests/display_xvfb_support.h"

namespace {

using namespace xvfb_test;

// Places on the desktop (1024 x 768) of INSTALL1's edit and OK button, and
// of the "Fax Viewer" item in the group Program Manager shows.
constexpr int kEditX = 510, kEditY = 609;
constexpr int kOkX = 450, kOkY = 690;
constexpr int kViewerItemX = 222, kViewerItemY = 112;

TEST_P(XvfbTest, InstallerShowsWhatTheHeadlessRunShows) {
  const fs::path disk = dir_ / "disk";
  ASSERT_TRUE(Capture({FindTool("bash"), SETUP_DISK_SCRIPT, disk.string(), SETUP_PATH,
                       ZELTA_VW_PATH, TELDIR_LIBRARY, GLYPHON_LIBRARY},
                      {})
                  .has_value());
  const Environment settings{{"ORVANTA_DRIVE_A", disk.string()},
                             {"XDG_DATA_HOME", (dir_ / "home" / "data").string()},
                             {"XDG_CONFIG_HOME", (dir_ / "home" / "config").string()}};
  // fontconfig keeps a few blocks to the end of a headless run, which a
  // leak-checking build would report as the program's.
  const fs::path suppressions = dir_ / "headless-libraries.supp";
  std::ofstream(suppressions) << "leak:libfontconfig.so\n";
  Environment headless = settings;
  const char* lsan = std::getenv("LSAN_OPTIONS");
  headless["LSAN_OPTIONS"] =
      (lsan != nullptr && *lsan != '\0' ? std::string(lsan) + ":" : std::string()) +
      "suppressions=" + suppressions.string();
  const std::string at = std::to_string(kEditX) + " " + std::to_string(kEditY);
  const std::string ok = std::to_string(kOkX) + " " + std::to_string(kOkY);
  const std::vector<std::string> inDisk{"--chdir=" + disk.string(), (disk / "SETUP.EXE").string()};
  const std::map<std::string, Image> expected =
      Headless(FindTool("env"),
               "snapshot install1\n"
               "click " +
                   at +
                   "\n"
                   "key Home\nkey Shift+End\ntype C:\\FAX\n"
                   "snapshot typed\n"
                   "click " +
                   ok +
                   "\n"
                   "snapshot warning\n"
                   "key Enter\n"
                   "snapshot complete\n"
                   "key Enter\n"
                   "snapshot group\n",
               {"install1", "typed", "warning", "complete", "group"}, headless, inDisk);
  ASSERT_EQ(expected.size(), 5u);

  ASSERT_NO_FATAL_FAILURE(StartInWindow(FindTool("env"), "ORVANTA INSTALLATION", inDisk, settings));
  ExpectScreenShows(expected.at("install1"), "install1");
  ClickDesktop(kEditX, kEditY);
  Xdotool({"key", "Home", "shift+End"});
  Xdotool({"type", "C:\\FAX"});
  ExpectScreenShows(expected.at("typed"), "typed");
  ClickDesktop(kOkX, kOkY);
  ExpectScreenShows(expected.at("warning"), "warning");
  Xdotool({"key", "Return"});
  ExpectScreenShows(expected.at("complete"), "complete");
  Xdotool({"key", "Return"});
  ExpectScreenShows(expected.at("group"), "group");
  EXPECT_TRUE(fs::exists(dir_ / "window-root" / "drive_c" / "FAX" / "ZELTA_VW.EXE"));

  // The group's "Fax Viewer" starts the installed viewer in a window of
  // its own.
  MovePointer(kViewerItemX, kViewerItemY);
  Xdotool({"click", "--repeat", "2", "1"});
  std::optional<std::string> viewer;
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    viewer = Capture({FindTool("xdotool"), "search", "--onlyvisible", "--name", "Zelta View"}, X());
    if (viewer && !viewer->empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_TRUE(viewer && !viewer->empty()) << "no window of the installed viewer";
  if (viewer && !viewer->empty()) Xdotool({"windowclose", viewer->substr(0, viewer->find('\n'))});
  // Program Manager, a task of the installer's process, ends with File >
  // Exit from the keyboard, and the process with it. The viewer's window
  // took the X focus as it showed; closed, it leaves the focus to no one,
  // as X does without a window manager, which would otherwise give it back
  // to the window below: the test gives it back.
  Xdotool({"windowfocus", "--sync", window_});
  Xdotool({"key", "alt+f"});
  Xdotool({"key", "x"});
  const std::optional<int> status = program_->Wait(kPatience);
  EXPECT_EQ(status, std::optional<int>(0)) << "see " << dir_;
  if (!status) Xdotool({"windowclose", window_});
}

INSTANTIATE_TEST_SUITE_P(Presenters, XvfbTest, Presenters(), PresenterName);

}  // namespace
