#include "viewer/imaging/rotation.h"

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "orvanta/testing.h"
#include "viewer/decode/page_loading.h"
#include "viewer/decode/run_store.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using orvanta::testing::Fault;

class RotationTest : public FaxTest {
 protected:
  // A one-page, one-strip TIFF of `t4` (made by pbmtog3).
  std::string PageFile(const std::string& name, const std::string& t4, int width, int length,
                       bool fine, bool minIsBlack = false) const {
    TiffBuilder builder;
    const uint32_t offset = builder.AddData(t4);
    std::vector<TiffField> fields =
        FaxPageFields(static_cast<uint32_t>(width), static_cast<uint32_t>(length), offset,
                      static_cast<uint32_t>(t4.size()), fine ? 196 : 98);
    if (minIsBlack)
      for (TiffField& f : fields)
        if (f.tag == 262) f = Short(262, {1});
    builder.AddDirectory(fields);
    return Write(name, builder.Build().bytes);
  }

  // netpbm's turn of an image: "-cw", "-r180" or "-ccw".
  Image Pamflip(const Image& image, const std::string& turn) const {
    return ThroughNetpbm(dir_, image, "pamflip " + turn);
  }

  // Loads page `page` of a TIFF file as the main window does.
  static void Show(const std::string& path, int page = 1) {
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
    ASSERT_EQ(LoadTiffPage(path.c_str(), 0, 0, page), Outcome::Done);
    g_ViewerState.FaxDocument.unrotatedBitmap = g_ViewerState.FaxDocument.displayedBitmap;
  }

  static Outcome Rotate(int16_t state) {
    g_ViewerState.FaxDocument.rotationState = state;
    return SelectRotatedView(0);
  }

  static void ExpectSameImage(const Image& got, const Image& want) {
    ASSERT_GT(want.width, 0);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_EQ(FirstDifferentRow(got, want), -1);
  }

  // The three turns of the page on display against netpbm's turns of
  // `page`.
  void ExpectTurnsOf(const Image& page) const {
    const struct {
      int16_t state;
      const char* turn;
    } turns[] = {
        {kRotationQuarter, "-cw"}, {kRotationHalf, "-r180"}, {kRotationThreeQuarter, "-ccw"}};
    for (const auto& t : turns) {
      SCOPED_TRACE(t.turn);
      ASSERT_EQ(Rotate(t.state), Outcome::Done);
      ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap),
                      Pamflip(page, t.turn));
    }
    ASSERT_EQ(Rotate(kRotationNone), Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, g_ViewerState.FaxDocument.unrotatedBitmap);
    EXPECT_TRUE(MessageTexts().empty());
  }
};

TEST_F(RotationTest, SamplePagesTurnAsNetpbmTurnsThem) {
  const std::string letter = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  const struct {
    int page;
    bool fine;
  } pages[] = {{1, true}, {2, false}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    Show(letter, p.page);
    const Image decoded = LibtiffPicture(dir_, letter, p.page - 1);
    // The page as loading leaves it: the last line received is blanked.
    const Image page = ViewerPage(decoded, p.fine, decoded.height - 1);
    ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.unrotatedBitmap), page);
    ExpectTurnsOf(page);
  }
}

TEST_F(RotationTest, OddSizesShortDataAndMinIsBlackTurnExactly) {
  struct Case {
    const char* name;
    int width;
    int lines;       // ImageLength
    int codedLines;  // fewer: the data ends early
    bool fine;
    bool minIsBlack;
  };
  const Case cases[] = {
      {"odd width and height", 1001, 121, 121, true, false},
      {"height not a multiple of 8", 203, 77, 77, true, false},
      {"standard, narrow", 17, 45, 45, false, false},
      {"data ends early", 1728, 300, 200, true, false},
      {"standard, data ends early", 333, 90, 61, false, false},
      {"min-is-black", 99, 40, 40, false, true},
      {"min-is-black, data ends early", 130, 50, 31, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image pattern = TestPattern(c.width, c.codedLines, static_cast<unsigned>(c.width));
    std::string t4 = Encode(pattern);
    ASSERT_FALSE(t4.empty());
    if (c.codedLines < c.lines) t4 = WithoutRtc(t4);
    // libtiff decodes the min-is-white twin of the page: same data.
    const std::string twin = PageFile("twin.tif", t4, c.width, c.codedLines, c.fine);
    const Image decoded = LibtiffPicture(dir_, twin, 0);
    ASSERT_EQ(decoded.height, c.codedLines);
    Image full(c.width, c.lines);
    std::copy(decoded.bits.begin(), decoded.bits.end(), full.bits.begin());
    const int lastLine = c.codedLines < c.lines ? c.codedLines : c.lines - 1;
    const Image page = ViewerPage(full, c.fine, lastLine, c.minIsBlack);

    Show(PageFile("page.tif", t4, c.width, c.lines, c.fine, c.minIsBlack));
    ASSERT_EQ(g_ViewerState.FaxDocument.photometric, c.minIsBlack ? 1 : 0);
    ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.unrotatedBitmap), page);
    ExpectTurnsOf(page);
  }
}

TEST_F(RotationTest, AHalfTurnMovesInkThatLiesOnlyInARowsLastPartialByte) {
  // 203 pixels: the last byte of a row holds pixels 200 to 202. Most rows
  // have ink there and nowhere else; the row that is not blank must not
  // be taken for blank.
  constexpr int kWidth = 203;
  Image pattern(kWidth, 24);
  for (int y = 0; y < pattern.height; ++y)
    if (y % 4 != 3) pattern.SetPixel(200 + y % 3, y);
  pattern.SetPixel(5, 0);  // one mark elsewhere, to tell the turn from no turn
  const std::string t4 = Encode(pattern);
  const std::string file = PageFile("edge.tif", t4, kWidth, pattern.height + 1, true);
  Show(file);
  const Image decoded = LibtiffPicture(dir_, file, 0);
  const Image page = ViewerPage(decoded, true, decoded.height - 1);
  ASSERT_TRUE(page.Pixel(202, 2));
  ASSERT_EQ(Rotate(kRotationHalf), Outcome::Done);
  ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap), Pamflip(page, "-r180"));
}

TEST_F(RotationTest, RawPageTurnsOneColumnPerStoredLine) {
  const Image pattern = TestPattern(301, 70, 5);
  const std::string path = Write("page.t4", WithoutRtc(Encode(pattern)));
  // The page as shown: line 0 (the empty line of the first EOL, black) on
  // top, below it g3topbm's decode of the file, then the rows no line reached.
  RunShell("g3topbm " + Quote(path) + " > " + Quote(Path("g3.pbm")) + " 2>/dev/null");
  const std::optional<Image> decoded = ReadPbm(Path("g3.pbm"));
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->height, 70);
  Image lines(301, 100);
  lines.FillRow(0, true);
  std::copy(decoded->bits.begin(), decoded->bits.end(), lines.Row(1));

  ReleaseDocument();
  g_ViewerState.FaxDocument.fileKind = kFileKindRawFirst;
  RawT4Dimensions dimensions;
  dimensions.width = 301;
  dimensions.height = 100;
  ASSERT_NE(LoadRawT4Page(path.c_str(), kFileKindRawFirst, dimensions, 0), HBITMAP{0});
  g_ViewerState.FaxDocument.unrotatedBitmap = g_ViewerState.FaxDocument.displayedBitmap;
  ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.unrotatedBitmap), lines);
  for (const auto& [state, turn] : {std::pair<int16_t, const char*>{kRotationQuarter, "-cw"},
                                    {kRotationThreeQuarter, "-ccw"}}) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(Rotate(state), Outcome::Done);
    ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap), Pamflip(lines, turn));
  }
}

class RotationViewsTest : public RotationTest {
 protected:
  void SetUp() override {
    RotationTest::SetUp();
    path_ = PageFile("page.tif", Encode(TestPattern(120, 50, 9)), 120, 50, true);
    Show(path_);
  }
  static HBITMAP View(int index) { return g_ViewerState.FaxDocument.rotatedViews[index]; }
  std::string path_;
};

TEST_F(RotationViewsTest, AtMostTwoViewsAreKept) {
  // 90, 270, 180: building the half turn deletes the quarter turn and keeps
  // the three-quarter turn on display.
  ASSERT_EQ(Rotate(kRotationQuarter), Outcome::Done);
  ASSERT_EQ(Rotate(kRotationThreeQuarter), Outcome::Done);
  const HBITMAP threeQuarter = View(kThreeQuarterView);
  EXPECT_NE(View(kQuarterView), 0);
  ASSERT_EQ(Rotate(kRotationHalf), Outcome::Done);
  EXPECT_EQ(View(kQuarterView), 0);
  EXPECT_EQ(View(kThreeQuarterView), threeQuarter);
  EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, View(kHalfView));
  // The unrotated page is never deleted.
  EXPECT_EQ(GetObjectType(g_ViewerState.FaxDocument.unrotatedBitmap), OBJ_BITMAP);
}

TEST_F(RotationViewsTest, AViewKeptIsShownAgainWithoutRebuilding) {
  // 90, 180, 90: the quarter turn was on display when the half turn was
  // built, so it was kept.
  ASSERT_EQ(Rotate(kRotationQuarter), Outcome::Done);
  const HBITMAP quarter = View(kQuarterView);
  ASSERT_EQ(Rotate(kRotationHalf), Outcome::Done);
  const int objects = orvanta::testing::LiveGdiObjects();
  ASSERT_EQ(Rotate(kRotationQuarter), Outcome::Done);
  EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, quarter);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  EXPECT_NE(View(kHalfView), 0);
}

TEST_F(RotationViewsTest, WithoutRunStoreQuarterTurnsFailSilently) {
  FreeRunStore(g_ViewerState.FaxDocument.runStore);
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  const int objects = orvanta::testing::LiveGdiObjects();
  for (const int16_t state : {kRotationQuarter, kRotationThreeQuarter}) {
    EXPECT_EQ(Rotate(state), Outcome::Failed);
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, g_ViewerState.FaxDocument.unrotatedBitmap);
  }
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  // The half turn reads the page bitmap itself.
  EXPECT_EQ(Rotate(kRotationHalf), Outcome::Done);
}

TEST_F(RotationViewsTest, FailuresShowTheirMessageAndLeaveTheDisplay) {
  const std::string lockInfo = "Failure locking bitmap information.\nUnable to rotate image.";
  const std::string lockMemory = "Failure on locking memory block.\nUnable to rotate image.";
  const std::string createDC =
      "Failure on creating memory context.\nProbably not enough memory.\nUnable to rotate image.";
  const std::string createBitmap =
      "Failure on creating destination bitmap.\nProbably not enough memory.\nUnable to rotate "
      "image.";
  const std::string noMemory =
      "Failure allocating memory.\nProbably not enough memory to rotate image.";
  struct Case {
    const char* name;
    int16_t state;
    Fault fault;
    int skip;
    const std::string& message;
  };
  const Case cases[] = {
      {"quarter: page information", kRotationQuarter, Fault::GlobalLock, 0, lockInfo},
      {"quarter: bit buffer", kRotationQuarter, Fault::GlobalAlloc, 0, noMemory},
      {"quarter: bit buffer lock", kRotationQuarter, Fault::GlobalLock, 1, lockMemory},
      {"quarter: view", kRotationQuarter, Fault::CreateBitmap, 0, createBitmap},
      {"quarter: turned information", kRotationQuarter, Fault::GlobalAlloc, 1, noMemory},
      {"quarter: turned information lock", kRotationQuarter, Fault::GlobalLock, 3, lockMemory},
      {"three-quarter: memory context", kRotationThreeQuarter, Fault::CreateDC, 0, createDC},
      {"half: page information", kRotationHalf, Fault::GlobalLock, 0, lockInfo},
      {"half: view", kRotationHalf, Fault::CreateBitmap, 0, createBitmap},
      {"half: row buffers", kRotationHalf, Fault::GlobalAlloc, 1, noMemory},
      {"half: memory context", kRotationHalf, Fault::CreateDC, 0, createDC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    const int blocks = orvanta::testing::LiveGlobalBlocks();
    const int objects = orvanta::testing::LiveGdiObjects();
    orvanta::testing::InjectFault(c.fault, c.skip);
    EXPECT_EQ(Rotate(c.state), Outcome::Failed);
    orvanta::testing::ClearFaults();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, g_ViewerState.FaxDocument.unrotatedBitmap);
    for (const HBITMAP view : g_ViewerState.FaxDocument.rotatedViews) EXPECT_EQ(view, 0);
    EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
    ASSERT_EQ(Rotate(kRotationNone), Outcome::Done);
  }
}

TEST_F(RotationViewsTest, ShortOfGlobalMemoryTheTurnsSayWhy) {
  orvanta::testing::SetGlobalMemoryLimit(1);
  for (const int16_t state : {kRotationQuarter, kRotationHalf}) {
    orvanta::testing::ClearRecords();
    EXPECT_EQ(Rotate(state), Outcome::Failed);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Failure allocating memory.\nProbably not enough memory to "
                                       "rotate image."});
  }
  orvanta::testing::SetGlobalMemoryLimit(0);
  EXPECT_EQ(Rotate(kRotationQuarter), Outcome::Done);
}

}  // namespace
