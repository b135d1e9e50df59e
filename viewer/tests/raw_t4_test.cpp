#include "viewer/formats/raw_t4.h"

#include <gtest/gtest.h>

#include "orvanta/testing.h"
#include "viewer/decode/run_store.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;

const std::string kRawFailed = "Failure in loading data. Unable to display image.";

class RawT4Test : public FaxTest {
 protected:
  void SetUp() override {
    FaxTest::SetUp();
    g_ViewerState.FaxDocument.fileKind = kFileKindRawFirst;
  }

  // The raw page of `pattern`'s rows as the viewer holds it: line 0 (the
  // empty line of the first EOL, all black) on top, then one row per coded
  // line, rows that no line reached white.
  static Image RawPage(const Image& pattern, int height) {
    Image page(pattern.width, height);
    page.FillRow(0, true);
    for (int y = 0; y < pattern.height && y + 1 < height; ++y)
      std::copy(pattern.Row(y), pattern.Row(y) + pattern.RowBytes(), page.Row(y + 1));
    return page;
  }
};

TEST_F(RawT4Test, DecodesOneRowPerLineFromTheStatedOffset) {
  struct Case {
    const char* name;
    int width, rows;
    WORD height;    // as stated; 0 = the default
    int prefix;     // bytes before the data, stated as the offset
    bool reversed;  // the data's bit order reversed, Reverse Bit stated
    int pageHeight;
  };
  const Case cases[] = {
      {"1728 wide", 1728, 200, 250, 0, false, 250},
      {"default height", 1728, 300, 0, 0, false, 1000},
      {"offset 128", 640, 100, 120, 128, false, 120},
      {"reverse bit", 1001, 100, 120, 0, true, 120},
      {"more lines than rows", 300, 400, 100, 0, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindRawFirst;
    const Image pattern = TestPattern(c.width, c.rows, c.rows + c.width);
    std::string t4 = WithoutRtc(Encode(pattern));
    if (c.reversed) t4 = BitReversed(t4);
    // The prefix would decode into many empty lines if it were read.
    std::string prefix;
    for (int i = 0; i < c.prefix; ++i) prefix += i % 2 == 0 ? '\x80' : '\0';
    const std::string path = Write("page.t4", prefix + t4);

    RawT4Dimensions dimensions;
    dimensions.width = static_cast<WORD>(c.width);
    dimensions.height = c.height;
    dimensions.offset = c.prefix;
    dimensions.fillOrder = c.reversed ? 2 : 1;
    const HBITMAP bitmap = LoadRawT4Page(path.c_str(), kFileKindRawFirst, dimensions, 0);
    ASSERT_NE(bitmap, 0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, bitmap);
    EXPECT_EQ(g_ViewerState.RawT4Parameters.offset, 0)
        << "the offset is not kept for the next file";
    EXPECT_EQ(g_ViewerState.FaxDocument.highResolution, 0);
    const Image page = BitmapImage(bitmap);
    const Image want = RawPage(pattern, c.pageHeight);
    ASSERT_EQ(page.height, want.height);
    EXPECT_EQ(FirstDifferentRow(page, want), -1);

    auto* info = static_cast<BITMAPINFOHEADER*>(GlobalLock(g_ViewerState.FaxDocument.bitmapInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->biWidth, c.width);
    EXPECT_EQ(info->biHeight, c.pageHeight);
    GlobalUnlock(g_ViewerState.FaxDocument.bitmapInfo);
  }
}

TEST_F(RawT4Test, PagesThatCannotBeMadeOrDecodedShowTheLoadFailure) {
  const std::string path = Write("page.t4", Encode(TestPattern(100, 10, 1)));
  struct Case {
    const char* name;
    WORD width, height;
    std::string file;
    bool decoderMessage;
  };
  const Case cases[] = {
      {"width 5000", 5000, 100, path, false},
      {"height 40000", 100, 40000, path, false},
      {"missing file", 100, 100, Path("none.t4"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    const int objects = orvanta::testing::LiveGdiObjects();
    const int blocks = orvanta::testing::LiveGlobalBlocks();
    RawT4Dimensions dimensions;
    dimensions.width = c.width;
    dimensions.height = c.height;
    dimensions.offset = 12;
    EXPECT_EQ(LoadRawT4Page(c.file.c_str(), kFileKindRawFirst, dimensions, 0), 0);
    FreeRunStore(g_ViewerState.FaxDocument.runStore);  // the document's, reset by the decoder
    const auto texts = MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), kRawFailed);
    EXPECT_EQ(texts.size(), c.decoderMessage ? 2u : 1u);
    EXPECT_EQ(g_ViewerState.RawT4Parameters.offset, 0);
    EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
    EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
    EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
  }
  // Other kinds load nothing and say nothing.
  orvanta::testing::ClearRecords();
  EXPECT_EQ(DecodeRawT4Page(path.c_str(), kFileKindTiff, 0), 0);
  EXPECT_TRUE(MessageTexts().empty());
}

}  // namespace
