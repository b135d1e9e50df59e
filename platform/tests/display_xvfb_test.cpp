// The presenters on a real X server: programs run on an Xvfb of their
// own, driven with xdotool, the screen taken with xwd, the clipboard read
// with xclip. What the window shows is compared with the headless snapshot
// of the same input given as a script.
#include "display_xvfb_support.h"

namespace {

using namespace xvfb_test;

// The controls demo: a menu opened with the mouse, an accelerator, text with
// a letter beyond ASCII typed and pasted from the host, a copy to the
// host, and the program's end through its menu.
TEST_P(XvfbTest, ControlsDemoShowsWhatTheHeadlessRunShows) {
  const std::string utf8Text = "Z\xC3\xBCrich";  // U+00FC
  const std::string pasted = " Caf\xC3\xA9";
  const std::map<std::string, Image> expected = Headless(CONTROLS_DEMO_PATH,
                                                         "click 80 72\n"
                                                         "snapshot menu\n"
                                                         "key Escape\n"
                                                         "key Escape\n"
                                                         "key Ctrl+D\n"
                                                         "type Z\xFCrich Caf\xE9\n"
                                                         "snapshot typed\n"
                                                         "key Escape\n"
                                                         "snapshot cancelled\n",
                                                         {"menu", "typed", "cancelled"});
  ASSERT_EQ(expected.size(), 3u);

  ASSERT_NO_FATAL_FAILURE(StartInWindow(CONTROLS_DEMO_PATH, "Controls Demo"));
  ClickDesktop(80, 72);
  ExpectScreenShows(expected.at("menu"), "menu");

  Xdotool({"key", "Escape", "Escape", "ctrl+d"});
  Xdotool({"type", utf8Text});
  SetHostClipboardText(pasted);
  Xdotool({"key", "ctrl+v"});
  ExpectScreenShows(expected.at("typed"), "typed");

  // xclip answers for the clipboard until the program takes it.
  Xdotool({"key", "shift+Home", "ctrl+c"});
  const std::string copied = utf8Text + pasted;
  EXPECT_EQ(HostClipboard("", [&](const std::string& text) { return text == copied; }),
            std::optional<std::string>(copied));

  Xdotool({"key", "Escape"});
  ExpectScreenShows(expected.at("cancelled"), "cancelled");

  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
  const auto left =
      Capture({FindTool("xdotool"), "search", "--onlyvisible", "--name", "Controls Demo"}, X());
  EXPECT_TRUE(!left.has_value() || left->empty()) << "the host window outlived the program";
}

// Closing the host window is the system menu's Close: of the modal dialog
// while one is up, then of the program's main window, which ends it.
TEST_P(XvfbTest, ClosingTheHostWindowClosesTheDialogThenTheProgram) {
  const std::map<std::string, Image> expected =
      Headless(CONTROLS_DEMO_PATH, "key Ctrl+D\nclose\nsnapshot cancelled\n", {"cancelled"});
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(StartInWindow(CONTROLS_DEMO_PATH, "Controls Demo"));
  MovePointer(300, 300);
  Xdotool({"key", "ctrl+d"});
  // The host window takes the dialog's title while it is active.
  bool titled = false;
  for (auto until = Clock::now() + kPatience; !titled && Clock::now() < until;) {
    const auto found = Capture({FindTool("xdotool"), "search", "--name", "All Controls"}, X());
    titled = found && found->find(window_) != std::string::npos;
    if (!titled) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(titled) << "the host window is not titled after the dialog";
  ASSERT_TRUE(Capture({X_CLOSE_REQUEST_PATH, window_}, X()).has_value());
  ExpectScreenShows(expected.at("cancelled"), "cancelled");
  ASSERT_TRUE(Capture({X_CLOSE_REQUEST_PATH, window_}, X()).has_value());
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
}

// ORVANTA_ZOOM=2 shows each desktop pixel as 2 x 2, and the mouse is
// where it is on the enlarged picture.
class XvfbZoomTest : public XvfbTest {
 protected:
  XvfbZoomTest() { screen_ = "2200x1700x24"; }
};

TEST_P(XvfbZoomTest, ZoomedWindowShowsEveryPixelTwiceAndTakesClicksWhereTheyLand) {
  const std::map<std::string, Image> expected =
      Headless(CONTROLS_DEMO_PATH, "click 80 72\nsnapshot menu\n", {"menu"});
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(
      StartInWindow(CONTROLS_DEMO_PATH, "Controls Demo", {}, {{"ORVANTA_ZOOM", "2"}}));
  ClickDesktop(160, 144);
  ExpectScreenShows(expected.at("menu"), "menu", 2);
}

// A resized host window resizes the desktop, and a maximised window
// follows: what it shows is what a headless run on a desktop of that size
// shows.
TEST_P(XvfbTest, MaximisedWindowFollowsTheResizedHostWindow) {
  const std::map<std::string, Image> expected =
      Headless(CONTROLS_DEMO_PATH, "menu System > Maximize\nsnapshot maximised\n", {"maximised"},
               {{"ORVANTA_DESKTOP", "900x700"}});
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(StartInWindow(CONTROLS_DEMO_PATH, "Controls Demo"));
  MovePointer(300, 300);
  Xdotool({"key", "alt+space", "x"});
  Xdotool({"windowsize", window_, "900", "700"});
  ExpectScreenShows(expected.at("maximised"), "maximised");
}

// A bitmap a program puts on the clipboard reaches the host as image/png
// with its pixels (white where the bitmap's bits are set).
TEST_P(XvfbTest, ClipboardBitmapReachesTheHostAsPng) {
  ASSERT_NO_FATAL_FAILURE(StartInWindow(CLIPBOARD_PROBE_PATH, "Clipboard Probe"));
  const std::optional<std::string> png = HostClipboard("image/png");
  ASSERT_TRUE(png.has_value());
  ASSERT_GE(png->size(), 8u);
  EXPECT_EQ(png->substr(1, 3), "PNG");
  const fs::path file = dir_ / "clipboard.png";
  std::ofstream(file, std::ios::binary) << *png;
  const std::optional<Image> image = ReadPng(file);
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->width, 40);
  ASSERT_EQ(image->height, 20);
  int wrong = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool frame = x == 0 || y == 0 || x == 39 || y == 19;
      const uint8_t want = !frame && (x / 4 + y / 4) % 2 == 0 ? 255 : 0;
      if (image->rgb[(static_cast<size_t>(y) * 40 + x) * 3] != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  MovePointer(20, 20);
  Xdotool({"key", "alt+F4"});
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
}

// A DISPLAY whose server is not there: each presenter gives up, and the
// program runs headless and ends, rather than wait on a window no one sees.
TEST_P(XvfbTest, ADisplayWithoutItsServerRunsHeadless) {
  int number = 4321;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  const fs::path root = dir_ / "no-server-root";
  Process program({CONTROLS_DEMO_PATH},
                  {{"DISPLAY", ":" + std::to_string(number)},
                   {"WAYLAND_DISPLAY", ""},
                   {"XDG_RUNTIME_DIR", ""},
                   {"ORVANTA_DISPLAY", GetParam()},
                   {"ORVANTA_ROOT", root.string()},
                   {"ORVANTA_SCRIPT", ""},
                   {"SDL_VIDEODRIVER", ""}},
                  std::string(), -1, (dir_ / "no-server-stderr.txt").string());
  ASSERT_TRUE(program.Started());
  EXPECT_TRUE(program.Wait(kPatience).has_value()) << "the program waits for a window";
  std::ifstream in(dir_ / "no-server-stderr.txt");
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("no display can be opened: running headless"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Presenters, XvfbTest, Presenters(), PresenterName);
INSTANTIATE_TEST_SUITE_P(Presenters, XvfbZoomTest, Presenters(), PresenterName);

}  // namespace
