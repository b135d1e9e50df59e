#include "viewer/decode/page_loading.h"

#include <gtest/gtest.h>

#include "orvanta/testing.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/tests/idle_steps.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using orvanta::testing::Fault;

const std::string kCreateBitmap = "Failure on creating bitmap.\nProbably not enough memory.";

class PageLoadingTest : public FaxTest {
 protected:
  // A one-page TIFF of `t4` data (split into `strips` strips stored in
  // reverse order, so the table, not the file, gives their order).
  std::string PageFile(const std::string& t4, uint32_t width, uint32_t length, bool fine,
                       std::vector<TiffField> extra = {}, int strips = 1) {
    TiffBuilder builder;
    std::vector<uint32_t> offsets(strips);
    std::vector<uint32_t> counts(strips);
    const size_t piece = t4.size() / strips;
    for (int s = strips - 1; s >= 0; --s) {
      const size_t from = piece * s;
      const size_t bytes = s == strips - 1 ? t4.size() - from : piece;
      offsets[s] = builder.AddData(t4.substr(from, bytes));
      counts[s] = static_cast<uint32_t>(bytes);
    }
    std::vector<TiffField> fields;
    for (const TiffField& f : FaxPageFields(width, length, 0, 0, fine ? 196 : 98)) {
      if (f.tag == 273)
        fields.push_back({273, 4, offsets});
      else if (f.tag == 279)
        fields.push_back({279, 4, counts});
      else
        fields.push_back(f);
    }
    for (const TiffField& e : extra) {
      bool replaced = false;
      for (TiffField& f : fields)
        if (f.tag == e.tag) f = e, replaced = true;
      if (!replaced) fields.push_back(e);
    }
    builder.AddDirectory(fields);
    return Write("page.tif", builder.Build().bytes);
  }

  static Outcome Load(const std::string& path, int page = 1) {
    return LoadTiffPage(path.c_str(), 0, 0, page);
  }

  static void ExpectSameImage(const Image& got, const Image& want) {
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_EQ(FirstDifferentRow(got, want), -1);
  }
};

// The page image against the pattern that pbmtog3 encoded, under the
// viewer's row rules.
TEST_F(PageLoadingTest, PagesHoldTheirLinesUnderTheRowRules) {
  struct Case {
    const char* name;
    int width;
    int lines;       // ImageLength
    int codedLines;  // rows in the data (without the closing RTC when fewer)
    bool fine;
    int strips;
    bool reversed;  // FillOrder 2 data
    bool photometric;
  };
  const Case cases[] = {
      {"standard page of 1100 lines", 1728, 1100, 1100, false, 1, false, false},
      {"fine page of 2200 lines", 1728, 2200, 2200, true, 1, false, false},
      {"data ends after 500 lines", 1728, 1100, 500, false, 1, false, false},
      {"fine, data ends after 500 lines", 1728, 1100, 500, true, 1, false, false},
      {"min-is-black blank rows", 1728, 300, 200, true, 1, false, true},
      {"three strips out of file order", 1728, 400, 400, false, 3, false, false},
      {"fill order 2", 1728, 300, 300, true, 1, true, false},
      {"odd width", 1001, 120, 120, true, 2, false, false},
      {"standard page of odd width", 1001, 120, 120, false, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseDocument();
    const Image pattern = TestPattern(c.width, c.codedLines, c.lines);
    std::string t4 = Encode(pattern);
    ASSERT_FALSE(t4.empty());
    if (c.codedLines < c.lines) t4 = WithoutRtc(t4);
    std::vector<TiffField> extra;
    if (c.reversed) {
      t4 = BitReversed(t4);
      extra.push_back(Short(266, {2}));
    }
    if (c.photometric) extra.push_back(Short(262, {1}));
    ASSERT_EQ(Load(PageFile(t4, c.width, c.lines, c.fine, extra, c.strips)), Outcome::Done);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(g_ViewerState.FaxDocument.highResolution, c.fine ? 1 : 0);

    // A full page's last received line is lineCount - 1; a short page's is
    // its last coded line, delivered as the data ends.
    Image decoded(c.width, c.lines);
    for (int y = 0; y < c.codedLines; ++y)
      std::copy(pattern.Row(y), pattern.Row(y) + pattern.RowBytes(), decoded.Row(y));
    const int lastLine = c.codedLines < c.lines ? c.codedLines : c.lines - 1;
    ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap),
                    ViewerPage(decoded, c.fine, lastLine, c.photometric));
  }
}

// One image in every coding libtiff writes: the same page bitmap and the
// same runs in the store, which the turns are built from.
TEST_F(PageLoadingTest, EveryCodingGivesTheSameBitmapAndRunStore) {
  WritePbm(Path("pattern.pbm"), TestPattern(1723, 300, 21));
  ASSERT_EQ(RunShell("cd " + Quote(dir_) +
                     " && pnmtotiff -none -miniswhite -yresolution 98 pattern.pbm > none.tif"
                     " 2>/dev/null"),
            0);
  g_ViewerState.acceptedCodings = AcceptedCodings::All;
  Image firstBitmap;
  std::vector<int16_t> firstRuns;
  for (const char* options :
       {"-c g3", "-c g3:2d -r 11", "-c g3:2d:fill -f lsb2msb", "-c g4 -r 5 -f lsb2msb"}) {
    SCOPED_TRACE(options);
    ReleaseDocument();
    ASSERT_EQ(RunShell("cd " + Quote(dir_) + " && rm -f coded.tif && tiffcp " + options +
                       " none.tif coded.tif"),
              0);
    ASSERT_EQ(Load(Path("coded.tif")), Outcome::Done);
    EXPECT_TRUE(MessageTexts().empty());
    const Image bitmap = BitmapImage(g_ViewerState.FaxDocument.displayedBitmap);
    const std::vector<int16_t> runs = StoredRuns(g_ViewerState.FaxDocument.runStore);
    ASSERT_EQ(bitmap.height, 600);
    if (firstRuns.empty()) {
      firstBitmap = bitmap;
      firstRuns = runs;
      continue;
    }
    EXPECT_EQ(FirstDifferentRow(bitmap, firstBitmap), -1);
    EXPECT_EQ(runs, firstRuns);
  }
  g_ViewerState.acceptedCodings = AcceptedCodings::Group3;
}

TEST_F(PageLoadingTest, StandardPageRowLayout) {
  // Every coded line different: row 2k holds line k + 1 twice over.
  const Image pattern = TestPattern(1728, 1100, 7);
  ASSERT_EQ(Load(PageFile(Encode(pattern), 1728, 1100, false)), Outcome::Done);
  const Image page = BitmapImage(g_ViewerState.FaxDocument.displayedBitmap);
  ASSERT_EQ(page.height, 2200);
  for (int row : {0, 1, 2194, 2195}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(std::equal(page.Row(row), page.Row(row) + page.RowBytes(), pattern.Row(row / 2)));
  }
  Image blank(1728, 1);
  for (int row = 2196; row < 2200; ++row)
    EXPECT_TRUE(std::equal(page.Row(row), page.Row(row) + page.RowBytes(), blank.Row(0))) << row;
}

TEST_F(PageLoadingTest, UnmakeableBitmapsAreRefusedWithNothingLeft) {
  struct Case {
    const char* name;
    uint32_t width, length;
    bool fine;
  };
  const Case cases[] = {
      {"width 5000", 5000, 100, true},
      {"width 4097", 4097, 100, true},
      {"width 0", 0, 100, true},
      {"height 0", 1728, 0, true},
      {"height 40000", 1728, 40000, true},
      {"doubled height 33000", 1728, 16500, false},
      {"height 4294967295", 1728, 0xFFFFFFFF, false},
  };
  const std::string t4 = Encode(TestPattern(64, 20, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    const std::string path = PageFile(t4, c.width, c.length, c.fine);
    const int blocks = orvanta::testing::LiveGlobalBlocks();
    const int objects = orvanta::testing::LiveGdiObjects();
    EXPECT_EQ(Load(path), Outcome::Failed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCreateBitmap});
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
    EXPECT_EQ(g_ViewerState.FaxDocument.bitmapInfo, 0);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
    EXPECT_LE(orvanta::testing::LiveGlobalBlocks(), blocks);
  }
  // The largest accepted sizes load.
  orvanta::testing::ClearRecords();
  EXPECT_EQ(Load(PageFile(t4, 4096, 100, true)), Outcome::Done);
  EXPECT_EQ(Load(PageFile(t4, 8, 16383, false)), Outcome::Done);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PageLoadingTest, BitmapCreationIsRetriedAfterFreeingRotatedViews) {
  const std::string path = PageFile(Encode(TestPattern(200, 50, 3)), 200, 50, true);
  FaxDocument& doc = g_ViewerState.FaxDocument;
  doc.rotatedViews[0] = CreateBitmap(50, 200, 1, 1, nullptr);
  doc.rotatedViews[2] = CreateBitmap(50, 200, 1, 1, nullptr);
  const int objects = orvanta::testing::LiveGdiObjects();
  orvanta::testing::InjectFault(Fault::CreateBitmap);
  ASSERT_EQ(Load(path), Outcome::Done);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(doc.rotatedViews[0], 0);
  EXPECT_EQ(doc.rotatedViews[2], 0);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects - 2 + 1);
  EXPECT_NE(doc.displayedBitmap, 0);

  // Failing twice: 411, the block and the context go, and the document
  // shows nothing.
  ReleaseDocument();
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  const int before = orvanta::testing::LiveGdiObjects();
  orvanta::testing::InjectFault(Fault::CreateBitmap, 0, 2);
  EXPECT_EQ(Load(path), Outcome::Failed);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCreateBitmap});
  EXPECT_EQ(doc.bitmapInfo, 0);
  EXPECT_EQ(doc.displayedBitmap, 0);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), before);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
}

TEST_F(PageLoadingTest, FailuresBeforeDecodingReleaseTheBlock) {
  const std::string path = PageFile(Encode(TestPattern(200, 50, 4)), 200, 50, true);
  struct Case {
    const char* name;
    Fault fault;
    int skip;
    std::string message;
  };
  const Case cases[] = {
      // The reader locks the block first; the load's own lock is the second.
      {"lock", Fault::GlobalLock, 1, "Failure locking bitmap information."},
      {"memory context", Fault::CreateDC, 0,
       "Failure on creating memory context.\nProbably not enough memory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    const int blocks = orvanta::testing::LiveGlobalBlocks();
    const int objects = orvanta::testing::LiveGdiObjects();
    orvanta::testing::InjectFault(c.fault, c.skip);
    EXPECT_EQ(Load(path), Outcome::Failed);
    orvanta::testing::ClearFaults();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(g_ViewerState.FaxDocument.bitmapInfo, 0);
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
    EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  }
}

TEST_F(PageLoadingTest, ADecodeThatCannotStartLeavesNoPage) {
  const std::string path = PageFile(Encode(TestPattern(200, 50, 5)), 200, 50, true);
  const int objects = orvanta::testing::LiveGdiObjects();
  orvanta::testing::InjectFault(Fault::LocalAlloc);
  EXPECT_EQ(Load(path), Outcome::Failed);
  EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
  EXPECT_EQ(g_ViewerState.FaxDocument.bitmapInfo, 0);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
}

TEST_F(PageLoadingTest, APageIsLoadedThroughOneOpenOfItsFile) {
  // Every open after the first fails: the page's description and its
  // coded data come through the first.
  const Image pattern = TestPattern(200, 50, 9);
  const std::string path = PageFile(Encode(pattern), 200, 50, true);
  orvanta::testing::InjectFault(Fault::FileOpen, 1, 1000);
  EXPECT_EQ(Load(path), Outcome::Done);
  orvanta::testing::ClearFaults();
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
  ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap),
                  ViewerPage(pattern, true, 49));
}

TEST_F(PageLoadingTest, ANewLoadReplacesThePageOnDisplay) {
  const std::string path = PageFile(Encode(TestPattern(200, 50, 6)), 200, 50, true);
  ASSERT_EQ(Load(path), Outcome::Done);
  const int objects = orvanta::testing::LiveGdiObjects();
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  ASSERT_EQ(Load(path), Outcome::Done);
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
}

TEST_F(PageLoadingTest, FirstPageDispatchesOnTheFileKind) {
  const Image pattern = TestPattern(200, 40, 8);
  const std::string t4 = Encode(pattern);
  const std::string tiff = PageFile(t4, 200, 40, true);
  g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
  EXPECT_EQ(LoadFirstPage(tiff.c_str(), 0, 0), Outcome::Done);
  EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, 1);

  ReleaseDocument();
  g_ViewerState.FaxDocument.fileKind = 5;
  EXPECT_EQ(LoadFirstPage(tiff.c_str(), 0, 0), Outcome::Failed);
  EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);

  RegisterViewerModule();
  for (int16_t kind = kFileKindRawFirst; kind <= kFileKindRawLast; ++kind) {
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kind;
    // A raw file's dimensions are asked for first.
    idle_steps::Start({idle_steps::Script("type 200"), idle_steps::Script("click 101"),
                       idle_steps::Script("type 30"), idle_steps::Script("click 1")});
    EXPECT_EQ(LoadFirstPage(Write("raw.t4", t4).c_str(), 0, 0), Outcome::Done) << kind;
    EXPECT_TRUE(idle_steps::Finish());
    const Image page = BitmapImage(g_ViewerState.FaxDocument.displayedBitmap);
    EXPECT_EQ(page.width, 200);
    EXPECT_EQ(page.height, 30);
  }
}

}  // namespace
