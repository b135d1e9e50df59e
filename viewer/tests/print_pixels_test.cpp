// What reaches the paper, judged against libtiff: each page size against
// the printable area (larger, within 20 pixels, smaller) in each scaling
// mode, standard and fine pages, the page on display and a page decoded
// again for the printer, Invert and the photometric tag both ways. The
// PDF printer's page images are read back with pdfimages and compared bit
// for bit with libtiff's picture of the page placed as the paper should
// have it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvanta/testing.h"
#include "viewer/print/print_dialogs.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/print_fixtures.h"

namespace {

using namespace fax_fixtures;
using namespace print_fixtures;
using viewer_session::Step;

using Check = std::function<void()>;

enum class Printed { OnDisplay, DecodedAgain };

struct PixelCase {
  const char* name;
  int width;
  int lines;  // coded
  bool fine;
  bool photometric;
  bool inverted;
  int missingLines;
  Printed printed;
  int mode;  // the scaling mode's radio button
  Placement placement;
};

// A4 at 300 dpi prints 2330 x 3358 pixels. A 1728 x 2200 page is smaller
// by more than 20 pixels: kept in proportion it meets the sides first, at
// 2330 x 2966 (2200 x 2330 / 1728, truncated); Quick Print centres it in
// that rectangle for the page on display, (301, 383), and on the whole
// area for a page decoded again, (301, 579). A 2320 x 3340 page is within
// 20 pixels and goes to the top-left corner unscaled; a 2400-pixel-wide
// page is larger and is shrunk (or stretched) onto the whole area.
const PixelCase kCases[] = {
    {"small fine shown, quick",
     1728,
     2200,
     true,
     false,
     false,
     0,
     Printed::OnDisplay,
     IDC_PRINT_QUICK,
     {301, 383, 1728, 2200, true}},
    {"small fine decoded, quick",
     1728,
     2200,
     true,
     false,
     false,
     0,
     Printed::DecodedAgain,
     IDC_PRINT_QUICK,
     {301, 579, 1728, 2198, true}},
    {"small standard shown, preserve",
     1728,
     1100,
     false,
     false,
     false,
     0,
     Printed::OnDisplay,
     IDC_PRINT_PRESERVE,
     {0, 0, 2330, 2966, false}},
    {"small standard decoded, preserve",
     1728,
     1100,
     false,
     false,
     false,
     0,
     Printed::DecodedAgain,
     IDC_PRINT_PRESERVE,
     {0, 0, 2330, 2966, false}},
    {"small fine decoded, stretch",
     1728,
     2200,
     true,
     false,
     false,
     0,
     Printed::DecodedAgain,
     IDC_PRINT_STRETCH,
     {0, 0, 2330, 3358, false}},
    {"small standard shown inverted, stretch",
     1728,
     1100,
     false,
     false,
     true,
     0,
     Printed::OnDisplay,
     IDC_PRINT_STRETCH,
     {0, 0, 2330, 3358, false}},
    {"small standard shown photometric inverted, quick",
     1728,
     1100,
     false,
     true,
     true,
     0,
     Printed::OnDisplay,
     IDC_PRINT_QUICK,
     {301, 383, 1728, 2200, true}},
    {"near fine shown photometric, quick",
     2320,
     3340,
     true,
     true,
     false,
     0,
     Printed::OnDisplay,
     IDC_PRINT_QUICK,
     {0, 0, 2320, 3340, false}},
    {"near standard decoded photometric inverted, preserve",
     2320,
     1670,
     false,
     true,
     true,
     0,
     Printed::DecodedAgain,
     IDC_PRINT_PRESERVE,
     {0, 0, 2320, 3338, false}},
    {"near fine shown, stretch",
     2320,
     3340,
     true,
     false,
     false,
     0,
     Printed::OnDisplay,
     IDC_PRINT_STRETCH,
     {0, 0, 2320, 3340, false}},
    {"larger fine decoded, quick",
     2400,
     1500,
     true,
     false,
     false,
     0,
     Printed::DecodedAgain,
     IDC_PRINT_QUICK,
     {0, 0, 2330, 3358, false}},
    {"larger standard shown, preserve",
     2400,
     750,
     false,
     false,
     false,
     0,
     Printed::OnDisplay,
     IDC_PRINT_PRESERVE,
     {0, 0, 2330, 3358, false}},
    {"larger fine decoded photometric, stretch",
     2400,
     1500,
     true,
     true,
     false,
     0,
     Printed::DecodedAgain,
     IDC_PRINT_STRETCH,
     {0, 0, 2330, 3358, false}},
    // The directory claims 60 lines more than the data holds: those rows
    // print white, also where the photometric tag makes 0 bits black.
    {"small fine decoded photometric, ends early",
     1728,
     2140,
     true,
     true,
     false,
     60,
     Printed::DecodedAgain,
     IDC_PRINT_QUICK,
     {301, 579, 1728, 2198, true}},
    {"small standard decoded, ends early",
     1728,
     1070,
     false,
     false,
     false,
     30,
     Printed::DecodedAgain,
     IDC_PRINT_QUICK,
     {301, 579, 1728, 2198, true}},
};

class PrintPixels : public PrintSession {};

TEST_F(PrintPixels, ThePaperHoldsLibtiffsPagePlacedForItsSizeAndMode) {
  for (const PixelCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The page printed is page 2; page 1 is a small one.
    const FaxPage other{TestPattern(1728, 40, 7), true, false, 0};
    const FaxPage page{TestPattern(c.width, c.lines, 11), c.fine, c.photometric, c.missingLines};
    const std::string file = WriteFax("in.tif", {other, page});

    std::vector<Step> steps;
    if (c.printed == Printed::OnDisplay) steps.push_back(Send(IDM_NEXT_PAGE));
    if (c.inverted) steps.push_back(Send(IDM_INVERT));
    steps.push_back(Post(IDM_PRINT));
    if (c.printed == Printed::OnDisplay) {
      steps.push_back("click " + std::to_string(IDC_PRINT_CURRENT));
    } else {
      steps.push_back("click " + std::to_string(IDC_PRINT_PAGES));
      steps.push_back("type 2");
      steps.push_back("key Tab");
      steps.push_back("type 2");
    }
    steps.push_back("click " + std::to_string(c.mode));
    steps.push_back("click 1");
    RemovePrintedFiles();
    Run(DosName(file), steps);

    EXPECT_TRUE(MessageTexts().empty()) << MessageTexts().front();
    ASSERT_EQ(PrintedFiles(), std::vector<std::string>{"IN.pdf"});
    const std::vector<Image> pages = PrintedPages("IN.pdf");
    ASSERT_EQ(pages.size(), 1u);

    const bool shown = c.printed == Printed::OnDisplay;
    Image picture =
        HeldPage(file, 1, page, shown ? PrintSession::Held::OnDisplay : Held::DecodedForPrinter);
    if (c.inverted) picture.Invert();
    const int sourceRows = shown ? picture.height : picture.height - 2;
    const Image paper = ExpectedPaper(picture, sourceRows, c.placement);
    EXPECT_EQ(print_fixtures::DifferentPixels(pages[0], paper), 0)
        << "first different row " << FirstDifferentRow(pages[0], paper);
    orvanta::testing::ClearRecords();
  }
}

}  // namespace
