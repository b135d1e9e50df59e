// The viewer minimised from its system menu: its ZELTA icon with the title
// under it in the first cell of the icon row, none of its windows inside,
// and the page as it was once it is restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/tests/golden_picture.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/viewer_session.h"

namespace {

using viewer_session::ViewerSession;
using Check = std::function<void()>;

class MinimisedViewer : public ViewerSession {};

TEST_F(MinimisedViewer, ShowsItsIconAndTitleAndComesBackAsItWas) {
  fax_fixtures::Image before;
  int checks = 0;
  const Check minimised([&] {
    ++checks;
    ASSERT_TRUE(IsIconic(MainWindow()));
    RECT icon{};
    GetWindowRect(MainWindow(), &icon);
    // The first cell from the bottom left corner, the title on the screen.
    EXPECT_EQ(icon.top, GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING));
    EXPECT_EQ((icon.left + icon.right) / 2, GetSystemMetrics(SM_CXICONSPACING) / 2);
    EXPECT_LE(icon.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(icon.bottom - icon.top, GetSystemMetrics(SM_CYICON) + 4) << "room for the title";
    EXPECT_EQ(WindowFromPoint(POINT{(icon.left + icon.right) / 2, icon.top + 18}), MainWindow())
        << "no button of the bar under the icon";
    golden_picture::ExpectScreenAreaMatches(
        icon, "minimised_viewer", std::filesystem::path(__FILE__).parent_path() / "golden");
  });
  const Check restored([&] {
    ++checks;
    EXPECT_FALSE(IsIconic(MainWindow()));
    const fax_fixtures::Image after = ShownPixels();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_TRUE(after.bits == before.bits) << "the page as it was";
  });
  Run(DosName(Sample()), {Check([&] { before = ShownPixels(); }), "menu System > Minimize",
                          minimised, "menu System > Restore", restored});
  EXPECT_EQ(checks, 2);
}

}  // namespace
