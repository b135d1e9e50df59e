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

TEST_F(XvfbTest, ViewerShowsWhatTheHeadlessRunShowsAndCopiesThePage) {
  for (const char* tool : {"tiffcp", "tifftopnm"})
    if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  // View opened with the mouse, "Show whole page" by its access key, then
  // Ctrl+W (fit width), Page Down and Ctrl+Insert (copy). The zoom drag
  // comes after: the script's drag gives press, move and release at once,
  // which the viewer's tracking does not follow, so only the window run
  // shows the zoom.
  const std::map<std::string, Image> expected = Headless(ZELTA_VW_PATH,
                                                         "click 91 31\n"
                                                         "snapshot menu\n"
                                                         "key P\n"
                                                         "snapshot whole\n"
                                                         "key Ctrl+W\n"
                                                         "key PageDown\n"
                                                         "snapshot page2\n",
                                                         {"menu", "whole", "page2"}, {}, {kLetter});
  ASSERT_EQ(expected.size(), 3u);

  StartWithSdl(ZELTA_VW_PATH, "Zelta View", {kLetter});
  ClickDesktop(91, 31);
  ExpectScreenShows(expected.at("menu"), "menu");
  Xdotool({"key", "p"});
  ExpectScreenShows(expected.at("whole"), "whole");
  Xdotool({"key", "ctrl+w", "Next"});
  ExpectScreenShows(expected.at("page2"), "page2");

  // The wheel scrolls the window under the cursor, down and back up. (Back
  // at the top the thinned page may differ by a row here and there from
  // the first drawing, so only the movement is judged.)
  Xdotool({"mousemove", std::to_string(origin_.first + 500), std::to_string(origin_.second + 400)});
  const auto changesFrom = [&](const Image& before) {
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
      const std::optional<Image> shown = DesktopOnScreen(before.width, before.height);
      if (shown && !(*shown == before)) return shown;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return std::optional<Image>();
  };
  Xdotool({"click", "--repeat", "2", "--delay", "50", "5"});
  const std::optional<Image> scrolled = changesFrom(expected.at("page2"));
  ASSERT_TRUE(scrolled.has_value()) << "the wheel did not scroll down";
  Xdotool({"click", "--repeat", "2", "--delay", "50", "4"});
  EXPECT_TRUE(changesFrom(*scrolled).has_value()) << "the wheel did not scroll up";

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

  Xdotool({"key", "ctrl+z"});
  Xdotool({"mousemove", std::to_string(origin_.first + 150), std::to_string(origin_.second + 200)});
  Xdotool({"mousedown", "1"});
  Xdotool({"mousemove", std::to_string(origin_.first + 300), std::to_string(origin_.second + 290)});
  Xdotool({"mousemove", std::to_string(origin_.first + 450), std::to_string(origin_.second + 380)});
  Xdotool({"mouseup", "1"});
  // The dragged part of the page now fills the image window.
  const Image& before = expected.at("page2");
  std::optional<Image> zoomed;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    zoomed = DesktopOnScreen(before.width, before.height);
    if (zoomed && !(*zoomed == before)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ASSERT_TRUE(zoomed.has_value());
  EXPECT_FALSE(*zoomed == before) << "the drag did not zoom";

  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(std::chrono::seconds(10)), std::optional<int>(0));
}

}  // namespace
