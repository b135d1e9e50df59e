// The quarter turns rebuild the page from its stored runs: whatever lines
// the decoder met (short, long, refused, cut by an invalid code word), the
// turned views show the page on display, as netpbm turns it.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/decode/page_loading.h"
#include "viewer/imaging/rotation.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;

// Random runs of one line, white first, adding up to `total`.
std::vector<int> RunsOf(std::mt19937& random, int total) {
  std::vector<int> runs;
  for (int left = total; left > 0;) {
    const int longest = random() % 4 == 0 ? 200 : 12;
    const int run = std::min(left, static_cast<int>(random() % (longest + 1)));
    runs.push_back(run);
    left -= run;
  }
  return runs;
}

void AddRuns(const std::vector<int>& runs, CodeStream& stream) {
  for (size_t k = 0; k < runs.size(); ++k) stream.Run(k % 2 == 0, runs[k]);
}

// A line's codes after its EOL, of a kind chosen at random.
void AddLine(std::mt19937& random, int width, CodeStream& stream) {
  stream.Eol();
  switch (random() % 9) {
    case 0:  // no codes: delivered all set
      return;
    case 1:  // ends short of the width: the rest stays set
      AddRuns(RunsOf(random, static_cast<int>(random() % width)), stream);
      return;
    case 2:  // longer than the page, within the decoder's line
      AddRuns(RunsOf(random, width + 1 + static_cast<int>(random() % 300)), stream);
      return;
    case 3:  // a run beyond the 4096-pixel line: refused
      stream.Run(true, 10).Run(false, 4200);
      return;
    case 4:  // make-up codes that overflow the entry: a negative run, refused
      if (random() % 2 == 0)
        stream.Run(true, 13 * 2560);  // -32256
      else
        stream.Run(true, 1600).Run(false, 25 * 2560);  // -1536, back inside the line
      return;
    case 5:  // an invalid code word: the line keeps the runs before it
      stream.Run(true, 30).Run(false, 7).Bits("000000001").Run(true, 5);
      return;
    default: AddRuns(RunsOf(random, width), stream); return;
  }
}

class TurnLayoutTest : public FaxTest {};

TEST_F(TurnLayoutTest, TurnedViewsShowThePageOnDisplay) {
  struct Case {
    int width;
    int length;      // ImageLength
    int codedLines;  // after the first EOL
    bool fine;
    bool minIsBlack;
    bool rtc;  // the data ends with EOLs rather than inside a line
  };
  // Sizes on both sides of the 64-pixel words and 64-row bands the turns
  // work in, and a full fax page.
  const Case cases[] = {
      {64, 64, 64, true, false, true},     {129, 130, 129, true, false, false},
      {65, 63, 40, true, true, false},     {100, 70, 70, false, false, true},
      {1728, 150, 150, true, false, true}, {200, 66, 30, false, true, true},
  };
  std::mt19937 random(4242);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.length));
    CodeStream stream;
    for (int k = 0; k < c.codedLines; ++k) AddLine(random, c.width, stream);
    if (c.rtc)
      for (int k = 0; k < 6; ++k) stream.Eol();
    const std::vector<uint8_t> bytes = stream.EvenBytes();
    TiffBuilder builder;
    const uint32_t offset = builder.AddData(std::string(bytes.begin(), bytes.end()));
    std::vector<TiffField> fields =
        FaxPageFields(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.length), offset,
                      static_cast<uint32_t>(bytes.size()), c.fine ? 196 : 98);
    if (c.minIsBlack)
      for (TiffField& f : fields)
        if (f.tag == 262) f = Short(262, {1});
    builder.AddDirectory(fields);
    const std::string path = Write("page.tif", builder.Build().bytes);

    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
    ASSERT_EQ(LoadTiffPage(path.c_str(), 0, 0, 1), Outcome::Done);
    g_ViewerState.FaxDocument.unrotatedBitmap = g_ViewerState.FaxDocument.displayedBitmap;
    const Image page = BitmapImage(g_ViewerState.FaxDocument.unrotatedBitmap);
    for (const auto& [state, turn] : {std::pair<int16_t, const char*>{kRotationQuarter, "-cw"},
                                      {kRotationThreeQuarter, "-ccw"}}) {
      SCOPED_TRACE(turn);
      g_ViewerState.FaxDocument.rotationState = state;
      ASSERT_EQ(SelectRotatedView(0), Outcome::Done);
      const Image got = BitmapImage(g_ViewerState.FaxDocument.displayedBitmap);
      const Image want = ThroughNetpbm(dir_, page, std::string("pamflip ") + turn);
      ASSERT_EQ(got.width, want.width);
      ASSERT_EQ(got.height, want.height);
      EXPECT_EQ(FirstDifferentRow(got, want), -1);
    }
    g_ViewerState.FaxDocument.rotationState = kRotationNone;
    ASSERT_EQ(SelectRotatedView(0), Outcome::Done);
  }
}

}  // namespace
