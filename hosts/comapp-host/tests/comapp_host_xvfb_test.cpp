// A viewer in a real window on Xvfb, idle in its wait for the host, hears
// comapp-host at once: its host window's title shows the new file.
#include <sys/stat.h>

#include "display_xvfb_support.h"

namespace {

using namespace xvfb_test;

const std::string kLetter = std::string(SAMPLES_DIR) + "/letter.tif";

TEST_P(XvfbTest, TheViewerInAWindowShowsWhatComappHostAsks) {
  ASSERT_NO_FATAL_FAILURE(StartInWindow(ZELTA_VW_PATH, "LETTER.TIF", {kLetter}));
  const fs::path second = dir_ / "second.tif";
  fs::copy_file(kLetter, second);
  const Environment session{{"ORVANTA_ROOT", (dir_ / "window-root").string()}};

  const auto sent = Clock::now();
  const std::optional<std::string> answer =
      Capture({COMAPP_HOST_PATH, "show", second.string()}, session);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
  ASSERT_TRUE(answer.has_value()) << "comapp-host failed";
  EXPECT_EQ(answer->rfind("viewer: OK showing ", 0), 0u) << *answer;
  std::printf("an idle viewer in a window answered in %lld ms\n",
              static_cast<long long>(took.count()));

  bool retitled = false;
  for (const auto until = Clock::now() + std::chrono::seconds(10);
       !retitled && Clock::now() < until;) {
    const auto found =
        Capture({FindTool("xdotool"), "search", "--name", "SECOND.TIF  Page 1/2"}, X());
    retitled = found && !found->empty();
    if (!retitled) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(retitled) << "the host window's title does not name the new file";
  EXPECT_TRUE(Capture({COMAPP_HOST_PATH, "refresh"}, session).has_value());

  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(std::chrono::seconds(10)), std::optional<int>(0));
  struct stat st {};
  EXPECT_NE(::lstat((dir_ / "window-root/requests/ZELTA_VW.SOCK").c_str(), &st), 0)
      << "the socket outlived the viewer";
}

INSTANTIATE_TEST_SUITE_P(Presenters, XvfbTest, Presenters(), PresenterName);

}  // namespace
