// The viewer with fax files as today's tools write them: every page of a
// Ghostscript file reachable, counts past what a page number holds, and
// Group 4 opened only when the user asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/testing.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/viewer_session.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using viewer_session::Step;
using viewer_session::ViewerSession;

using Check = std::function<void()>;

class CodingsSessionTest : public ViewerSession {
 protected:
  // A Ghostscript file under a short name.
  std::string Fax(const std::string& device, int pages, const std::string& name) const {
    const std::string made = GhostscriptFax(dir_, device, "204x196", pages);
    EXPECT_FALSE(made.empty()) << "gs (package ghostscript) is needed";
    RunShell("mv " + Quote(made) + " " + Quote(Path(name)));
    return Path(name);
  }

  static std::string TitleOf(const std::string& name, int page, int pages) {
    return "Zelta View - " + name + "  Page " + std::to_string(page) + "/" + std::to_string(pages) +
           "  High Resolution";
  }

  // Chooses Go To, types `text` and presses OK.
  static std::vector<Step> GoTo(const std::string& text) {
    return {Post(IDM_GOTO_PAGE),
            Check([text] { SetDlgItemText(GetActiveWindow(), 102, text.c_str()); }), "click 1"};
  }
};

// Ghostscript writes PageNumber (n, 0), a total not known: the directories
// give the count, and End, PageDown and Go To reach the last page.
TEST_F(CodingsSessionTest, EveryPageOfATwoDimensionalGhostscriptFileIsReached) {
  const std::string file = Fax("tiffg32d", 5, "gs2d.tif");
  std::vector<Step> steps = {Check([] {
                               EXPECT_EQ(Title(), TitleOf("GS2D.TIF", 1, 5));
                               EXPECT_NE(g_ViewerState.FaxDocument.displayedBitmap, 0);
                             }),
                             "key End",
                             Check([] { EXPECT_EQ(Title(), TitleOf("GS2D.TIF", 5, 5)); }),
                             "key Home",
                             "key PageDown",
                             Check([] { EXPECT_EQ(Title(), TitleOf("GS2D.TIF", 2, 5)); })};
  for (const Step& step : GoTo("4")) steps.push_back(step);
  steps.push_back(Check([] {
    EXPECT_EQ(Title(), TitleOf("GS2D.TIF", 4, 5));
    EXPECT_NE(g_ViewerState.FaxDocument.displayedBitmap, 0);
    EXPECT_TRUE(MessageTexts().empty());
  }));
  Run(DosName(file), steps);
}

// More directories than a 16-bit page number counts: the viewer keeps
// 32767 pages, says so in the title and the Go To dialog, and reaches the
// last of them.
TEST_F(CodingsSessionTest, AFileOfMoreThan32767PagesIsCountedAs32767) {
  const std::string t4 = Encode(TestPattern(1728, 20, 5));
  ASSERT_FALSE(t4.empty());
  TiffBuilder builder;
  const uint32_t data = builder.AddData(t4);
  for (int p = 0; p < 33000; ++p)
    builder.AddDirectory(FaxPageFields(1728, 20, data, static_cast<uint32_t>(t4.size()), 196));
  const std::string file = Write("many.tif", builder.Build().bytes);
  std::vector<Step> steps = {Check([] {
    EXPECT_EQ(Title(), TitleOf("MANY.TIF", 1, 32767));
    orvanta::testing::QueueMessageBoxAnswer(IDOK);
  })};
  for (const Step& step : GoTo("40000")) steps.push_back(step);
  steps.push_back(Check([] {
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Enter a number between 1 and 32767\n"
                                                       "Only numerical characters are permitted"});
    orvanta::testing::ClearRecords();
  }));
  steps.push_back("click 2");
  steps.push_back("key End");
  steps.push_back(Check([] {
    EXPECT_EQ(Title(), TitleOf("MANY.TIF", 32767, 32767));
    EXPECT_NE(g_ViewerState.FaxDocument.displayedBitmap, 0);
  }));
  Run(DosName(file), steps);
}

// Group 4 is refused as the viewer has always refused it, unless
// ZELTA_VW.INI says OpenAllCodings=1.
TEST_F(CodingsSessionTest, GroupFourOpensOnlyWithTheSetting) {
  const std::string file = Fax("tiffg4", 2, "gs4.tif");
  Run(DosName(file), {Check([] {
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"Not a fax group 3 TIFF file.\nUnable to load fax "
                                           "image - format not supoported."});
        EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
        orvanta::testing::ClearRecords();
      })});
  WriteFile(orvanta::SessionRoot() + "/drive_c/WINDOWS/ZELTA_VW.INI",
            "[Configuration]\r\nOpenAllCodings=1\r\n");
  Run(DosName(file), {Check([] {
                        EXPECT_TRUE(MessageTexts().empty());
                        EXPECT_EQ(Title(), TitleOf("GS4.TIF", 1, 2));
                        EXPECT_NE(g_ViewerState.FaxDocument.displayedBitmap, 0);
                      }),
                      "key PageDown", Check([] { EXPECT_EQ(Title(), TitleOf("GS4.TIF", 2, 2)); })});
}

}  // namespace
