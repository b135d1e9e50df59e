// The viewer in a real window on Xvfb, driven with the mouse and keys as a
// person would, compared with a headless run of the same input; and its
// copy read back from the X clipboard.
#include "../display_xvfb_support.h"

namespace {

using namespace xvfb_test;

const std::string kLetter = std::string(SAMPLES_DIR) + "/letter.tif";

// The second page as tifftopnm decodes it, each row twice (it is coded at
// standard resolution); nothing when the tools fail.
std::optional<Image> SecondPageAtFullResolution(const fs::path& dir) {
  const fs::path page = dir / "page2.tif";
  if (!Capture({FindTool("tiffcp"), kLetter + ",1", page.string()}, {})) return std::nullopt;
  const auto pnm = Capture({FindTool("tifftopnm"), page.string()}, {});
  if (!pnm) return std::nullopt;
  std::optional<Image> coded = ParsePnm(*pnm);
  if (!coded) return std::nullopt;
  Image doubled{coded->width, coded->height * 2, {}};
  const size_t row = static_cast<size_t>(coded->width) * 3;
  for (int y = 0; y < coded->height; ++y) {
    const auto* line = &coded->rgb[y * row];
    doubled.rgb.insert(doubled.rgb.end(), line, line + row);
    doubled.rgb.insert(doubled.rgb.end(), line, line + row);
  }
  return doubled;
}

TEST_P(XvfbTest, ViewerShowsWhatTheHeadlessRunShowsAndCopiesThePage) {
  for (const char* tool : {"tiffcp", "tifftopnm"})
    if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  // View opened with the mouse, "Show whole page" by its access key, then
  // Ctrl+W (fit width), Page Down, Ctrl+Z (zoom mode) and a zoom rectangle
  // dragged on the page.
  const std::map<std::string, Image> expected =
      Headless(ZELTA_VW_PATH,
               "click 91 31\n"
               "snapshot menu\n"
               "key P\n"
               "snapshot whole\n"
               "key Ctrl+W\n"
               "key PageDown\n"
               "snapshot page2\n"
               "key Ctrl+Z\n"
               "drag 150 200 450 380\n"
               "snapshot zoomed\n",
               {"menu", "whole", "page2", "zoomed"}, {}, {kLetter});
  ASSERT_EQ(expected.size(), 4u);
  ASSERT_FALSE(expected.at("zoomed") == expected.at("page2")) << "the headless drag did not zoom";

  ASSERT_NO_FATAL_FAILURE(StartInWindow(ZELTA_VW_PATH, "Zelta View", {kLetter}));
  ClickDesktop(91, 31);
  ExpectScreenShows(expected.at("menu"), "menu");
  Xdotool({"key", "p"});
  ExpectScreenShows(expected.at("whole"), "whole");
  Xdotool({"key", "ctrl+w", "Next"});
  ExpectScreenShows(expected.at("page2"), "page2");

  Xdotool({"key", "ctrl+z"});
  MovePointer(150, 200);
  Xdotool({"mousedown", "1"});
  MovePointer(300, 290);
  MovePointer(450, 380);
  Xdotool({"mouseup", "1"});
  ExpectScreenShows(expected.at("zoomed"), "zoomed");

  // The wheel scrolls the window under the cursor, down and back up. (Back
  // at the top the thinned page may differ by a row here and there from
  // the first drawing, so only the movement is judged.)
  MovePointer(500, 400);
  const auto changesFrom = [&](const Image& before) {
    for (auto until = Clock::now() + kPatience; Clock::now() < until;) {
      const std::optional<Image> shown = DesktopOnScreen(before.width, before.height);
      if (shown && !(*shown == before)) return shown;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return std::optional<Image>();
  };
  Xdotool({"click", "--repeat", "2", "--delay", "50", "5"});
  const std::optional<Image> scrolled = changesFrom(expected.at("zoomed"));
  ASSERT_TRUE(scrolled.has_value()) << "the wheel did not scroll down";
  Xdotool({"click", "--repeat", "2", "--delay", "50", "4"});
  EXPECT_TRUE(changesFrom(*scrolled).has_value()) << "the wheel did not scroll up";

  // The copy is of the whole page, whatever part the window shows.
  Xdotool({"key", "ctrl+Insert"});
  const std::optional<std::string> png = HostClipboard("image/png");
  ASSERT_TRUE(png.has_value()) << "no image/png on the X clipboard";
  const fs::path file = dir_ / "copy.png";
  std::ofstream(file, std::ios::binary) << *png;
  const std::optional<Image> copy = ReadPng(file);
  const std::optional<Image> page = SecondPageAtFullResolution(dir_);
  ASSERT_TRUE(copy.has_value());
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(copy->width, page->width);
  EXPECT_EQ(copy->height, page->height);
  EXPECT_TRUE(*copy == *page) << "the copy is not the page's pixels";

  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
}

// The bundled tour, a UTF-8 file, runs headless to its end, and its
// rotation step does what the same step in Windows-1252 does.
// A file refused as the viewer starts says so in the window (the box comes
// before the program first waits for input).
TEST_P(XvfbTest, AFileRefusedAtStartSaysSoInTheWindow) {
  if (FindTool("tiffcp").empty()) GTEST_SKIP() << "tiffcp is not installed";
  const fs::path g4 = dir_ / "g4.tif";
  ASSERT_TRUE(Capture({FindTool("tiffcp"), "-c", "g4", kLetter, g4.string()}, {}).has_value());
  const std::map<std::string, Image> expected =
      Headless(ZELTA_VW_PATH, "snapshot box\n", {"box"}, {}, {g4.string()});
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(StartInWindow(ZELTA_VW_PATH, "Zelta View", {g4.string()}));
  ExpectScreenShows(expected.at("box"), "box");
  Xdotool({"key", "Return"});
  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
}

TEST(SampleTourTest, RunsHeadlessToItsEnd) {
  const fs::path dir = RunFolder("sample-tour");
  std::ifstream in(std::string(SAMPLES_DIR) + "/letter-tour.script", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::ostringstream tour;
  tour << in.rdbuf();
  ASSERT_NE(tour.str().find("Rotate 90\xC2\xB0"), std::string::npos) << "the tour is not UTF-8";
  // Each run writes its snapshots into a folder of its own.
  const auto run = [&](const std::string& name, std::string text) {
    const fs::path out = dir / name;
    fs::create_directories(out);
    for (size_t at = text.find("\nsnapshot "); at != std::string::npos;
         at = text.find("\nsnapshot ", at + 1))
      text.insert(at + 10, (out / "").string());
    const fs::path script = dir / (name + ".script");
    std::ofstream(script, std::ios::binary) << text;
    Process viewer({ZELTA_VW_PATH, kLetter},
                   {{"ORVANTA_DISPLAY", "headless"},
                    {"ORVANTA_ROOT", (dir / "root").string()},
                    {"ORVANTA_SCRIPT", script.string()},
                    {"DISPLAY", ""}},
                   std::string(), -1, (out / "stderr.txt").string());
    EXPECT_EQ(viewer.Wait(2 * kPatience), std::optional<int>(0)) << name;
    std::ifstream errors(out / "stderr.txt");
    const std::string said((std::istreambuf_iterator<char>(errors)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(said.find("script:"), std::string::npos) << name << ": " << said;
    return out;
  };
  std::string ansi = tour.str();
  ansi.replace(ansi.find("90\xC2\xB0"), 4, "90\xB0");
  const fs::path utf8Out = run("utf-8", tour.str());
  const fs::path ansiOut = run("windows-1252", ansi);
  const auto bytes = [](const fs::path& png) {
    std::ifstream file(png, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  };
  const std::string rotated = bytes(utf8Out / "viewer-page2-rotated.png");
  ASSERT_FALSE(rotated.empty());
  EXPECT_EQ(rotated, bytes(ansiOut / "viewer-page2-rotated.png"));
  EXPECT_NE(rotated, bytes(utf8Out / "viewer-page2-whole-page.png")) << "the page was not turned";
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Presenters, XvfbTest, Presenters(), PresenterName);

}  // namespace
