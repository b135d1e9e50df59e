/*
 * Checks how the reader turns a TIFF page into a bitmap header, coded ranges, fill order and
 * coding, and how it counts pages and refuses files. Tests build a small file with TiffBuilder, in
 * some cases damage its bytes, write it and call ReadPage, which runs the reader on the global
 * viewer state and copies out its results. Page count, current page, photometric and resolution
 * are checked in g_ViewerState, errors in the recorded message boxes. Both outlast a single read,
 * so loops that depend on a fresh start release the document or clear the records first.
 */
#include "viewer/formats/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "orvanta/testing.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;

// These texts are compared whole, so a change of wording in the viewer's messages has to be
// repeated here.
const std::string kNotTiff = "Not an accepted TIFF file.\nUnable to load fax image.";
const std::string kNotGroup3 =
    "Not a fax group 3 TIFF file.\nUnable to load fax image - format not supoported.";
const std::string kCannotOpen = "Failure on opening requested file.\nUnable to load fax image.";

// A few bytes that stand for coded data: the reader never decodes them.
const std::string kCoded(64, '\x5A');

class TiffReaderTest : public FaxTest {
 protected:
  // Copies of what one read gave, so that a later read or a released document cannot change them.
  // The header stays all zero when there is no bitmap block to copy it from.
  struct Read {
    Outcome result = Outcome::Failed;
    std::vector<CodedRange> ranges;
    WORD fillOrder = 0;
    PageCoding coding;
    BITMAPINFOHEADER header{};
  };

  Read ReadPage(const std::string& path, int page,
                AcceptedCodings accepted = AcceptedCodings::Group3) {
    Read read;
    TiffPageData data;
    // The reader fills the viewer's own document, not a local one, so its block and page numbers
    // are still there for the next read in the same test.
    read.result = ReadTiffPage(path.c_str(), page, g_ViewerState.FaxDocument, data, accepted);
    read.ranges = data.codedData;
    read.fillOrder = data.fillOrder;
    read.coding = data.coding;
    // Decided by the handle and not by the result: after a failed read the block may still be the
    // one an earlier read made.
    if (g_ViewerState.FaxDocument.bitmapInfo != 0) {
      auto* header =
          static_cast<BITMAPINFOHEADER*>(GlobalLock(g_ViewerState.FaxDocument.bitmapInfo));
      read.header = *header;
      // Balances the lock above; tests that look at the block's lock state afterwards depend on
      // it.
      GlobalUnlock(g_ViewerState.FaxDocument.bitmapInfo);
    }
    return read;
  }

  // A file of `pages` one-strip pages with `extra` fields added to each.
  std::string Pages(int pages, const std::vector<TiffField>& extra = {}, bool bigEndian = false) {
    TiffBuilder builder(bigEndian);
    // The pages share one strip of data, stored once. They differ in height, 100 rows for the
    // first and 102 for the third, so the directories are not identical.
    const uint32_t data = builder.AddData(kCoded);
    for (int p = 0; p < pages; ++p) {
      auto fields = FaxPageFields(1728, 100 + p, data, kCoded.size(), 196);
      fields.insert(fields.end(), extra.begin(), extra.end());
      builder.AddDirectory(fields);
    }
    return Write("pages.tif", builder.Build().bytes);
  }

  // An empty string stands for no message, so a test can compare the result directly and fail with
  // a readable difference.
  static std::string LastMessage() {
    const auto texts = MessageTexts();
    return texts.empty() ? std::string() : texts.back();
  }
};

TEST_F(TiffReaderTest, DescribesAPageAndItsBitmapInformation) {
  const Read read = ReadPage(Pages(1), 1);
  ASSERT_EQ(read.result, Outcome::Done);
  EXPECT_TRUE(MessageTexts().empty());
  // The unary plus makes a promoted copy of the field, so EXPECT_EQ binds its reference parameters
  // to that copy and not to the structure's member.
  EXPECT_EQ(+read.header.biSize, 40u);
  EXPECT_EQ(+read.header.biWidth, 1728);
  EXPECT_EQ(+read.header.biHeight, 100);
  EXPECT_EQ(+read.header.biPlanes, 1);
  EXPECT_EQ(+read.header.biBitCount, 1);
  EXPECT_EQ(+read.header.biCompression, 0u);
  EXPECT_EQ(+read.header.biClrUsed, 2u);
  EXPECT_EQ(+read.header.biClrImportant, 2u);
  // 40 bytes of header and two colour entries of 4 bytes each.
  EXPECT_EQ(GlobalSize(g_ViewerState.FaxDocument.bitmapInfo), 48u);
  const auto* block = static_cast<const BYTE*>(GlobalLock(g_ViewerState.FaxDocument.bitmapInfo));
  // Entries are blue, green, red and a reserved byte: colour 0 is black and colour 1 white.
  const BYTE colours[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  EXPECT_EQ(std::memcmp(block + 40, colours, 8), 0);
  // GlobalUnlock returns 0 when the lock count drops to zero. The test holds one lock itself, so a
  // lock left by the reader would make this nonzero.
  EXPECT_EQ(GlobalUnlock(g_ViewerState.FaxDocument.bitmapInfo), 0) << "the block is left unlocked";
  ASSERT_EQ(read.ranges.size(), 1u);
  // The data was added first, so it follows the 8-byte TIFF header directly.
  EXPECT_EQ(read.ranges[0].offset, 8u);
  EXPECT_EQ(read.ranges[0].length, kCoded.size());
  EXPECT_EQ(read.fillOrder, 1);
  EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, 1);
  EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, 1);
}

TEST_F(TiffReaderTest, NumbersPagesByDirectoryOrPageNumber) {
  struct Case {
    const char* name;
    int pages;
    // Added to every directory of the file, not just to the page that is read.
    std::vector<TiffField> extra;
    int read;
    int16_t current;
    int16_t count;
  };
  // Without tag 297 the directory's position is the current page. A page number above 0 is
  // expected as it stands: 4 of 9 gives page 4 although directory 2 is read. The count is an
  // int16_t, so a total of 40000 is expected as 32767 and not as a negative number.
  const Case cases[] = {
      {"three directories, page 2", 3, {}, 2, 2, 3},
      {"three directories, page 3", 3, {}, 3, 3, 3},
      {"PageNumber 0 of 5", 1, {Short(297, {0, 5})}, 1, 1, 5},
      {"PageNumber 4 of 9", 2, {Short(297, {4, 9})}, 2, 4, 9},
      // A total of 0 is not known: the directories count.
      {"PageNumber total 0", 3, {Short(297, {1, 0})}, 1, 1, 3},
      {"PageNumber total 40000", 1, {Short(297, {0, 40000})}, 1, 1, 32767},
      {"PageNumber as LONGs", 1, {Long(297, {2, 7})}, 1, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseDocument();
    // The case before left its own page number here, so each case starts again from the same
    // value.
    g_ViewerState.FaxDocument.currentPage = 1;
    const Read read = ReadPage(Pages(c.pages, c.extra), c.read);
    EXPECT_EQ(read.result, Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, c.current);
    EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, c.count);
  }
}

// The page's own total, else the first total in the chain that is not 0,
// else the directories.
TEST_F(TiffReaderTest, CountsPagesFromTheFirstKnownTotalElseDirectories) {
  struct Case {
    const char* name;
    std::vector<std::vector<uint32_t>> pageNumbers;  // per directory: none, or number and total
    int read;
    int16_t count;
  };
  // In the fourth case page 1 has a total of 0, so the chain is searched: directory 2 also has 0,
  // directory 3 gives 7, and the 9 after it is not used.
  const Case cases[] = {
      {"no PageNumber", {{}, {}, {}}, 1, 3},
      {"a later directory's total", {{}, {2, 12}, {}}, 1, 12},
      {"totals of 0 as a writer that does not know them", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2, 4},
      {"the first total that is not 0", {{0, 0}, {1, 0}, {2, 7}, {3, 9}}, 1, 7},
      {"the page's own total first", {{0, 0}, {1, 5}, {2, 7}}, 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseDocument();
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    for (const auto& number : c.pageNumbers) {
      auto fields = FaxPageFields(1728, 10, data, 64, 196);
      if (!number.empty()) fields.push_back(Short(297, {number[0], number[1]}));
      builder.AddDirectory(fields);
    }
    const std::string path = Write("count.tif", builder.Build().bytes);
    EXPECT_EQ(ReadPage(path, c.read).result, Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, c.count);
    // One walk of the chain gives the file's pages and the same count.
    std::vector<int> seen;
    // A document of its own keeps this walk apart from the viewer state that ReadPage has just
    // filled.
    FaxDocument doc;
    EXPECT_EQ(ReadTiffPages(path.c_str(), doc, AcceptedCodings::Group3,
                            [&seen](int index, const FaxDocument&, const TiffPageData&) {
                              seen.push_back(index);
                            }),
              Outcome::Done);
    // The walk leaves its bitmap block in the local document, which nothing else releases.
    GlobalFree(doc.bitmapInfo);
    EXPECT_EQ(doc.pageCount, c.count);
    // The walk can deliver no more pages than there are directories: a total of 12 in a chain of
    // three still gives three calls.
    EXPECT_EQ(seen.size(), std::min<size_t>(c.pageNumbers.size(), static_cast<size_t>(c.count)));
  }
}

// More directories than page numbers reach: the count stops at 32767, and
// one walk of a long chain reads each directory once.
TEST_F(TiffReaderTest, LongChainsAreCountedOnceAndCappedAt32767) {
  // One chain below the limit of the page count and one above it.
  for (const int directories : {4000, 33000}) {
    SCOPED_TRACE(directories);
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    for (int p = 0; p < directories; ++p) {
      auto fields = FaxPageFields(1728, 10, data, 64, 98);
      // With a total of 0 in every directory, the count has to come from the length of the chain.
      fields.push_back(Short(297, {static_cast<uint32_t>(p), 0}));
      builder.AddDirectory(fields);
    }
    const std::string path = Write("long.tif", builder.Build().bytes);
    // Also sets the budget of file reads below: 4000 pages allow 5 * 4000 + 10 = 20010 reads,
    // while starting over for each page would pass through about 8 million directories.
    const int16_t expected = static_cast<int16_t>(std::min(directories, 32767));
    ReleaseDocument();
    EXPECT_EQ(ReadPage(path, 1).result, Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, expected);

    // Every file read past a few for each directory fails, and with it
    // the walk: a walk from the start for every page would fail early.
    orvanta::testing::InjectFault(orvanta::testing::Fault::FileRead, 5 * expected + 10,
                                  std::numeric_limits<int>::max());
    FaxDocument doc;
    int pages = 0;
    const Outcome walked =
        ReadTiffPages(path.c_str(), doc, AcceptedCodings::Group3,
                      [&pages](int index, const FaxDocument& page, const TiffPageData&) {
                        // Pages must arrive in order and numbered from 1, with none skipped or
                        // repeated.
                        EXPECT_EQ(index, pages + 1);
                        EXPECT_EQ(page.highResolution, 0);
                        ++pages;
                      });
    // Cleared at once, or the next chain's reads would fail as well.
    orvanta::testing::ClearFaults();
    GlobalFree(doc.bitmapInfo);
    EXPECT_EQ(walked, Outcome::Done);
    EXPECT_EQ(doc.pageCount, expected);
    EXPECT_EQ(pages, expected);
  }
}

TEST_F(TiffReaderTest, ResolutionDecidesTheBitmapHeight) {
  struct Case {
    uint32_t numerator, denominator;
    int16_t fine;
    LONG height;
  };
  // The limit lies between 100, still coarse, and 101, already fine. A coarse page gets each row
  // twice in the bitmap's height: 100 rows at 98 lines make 200.
  for (const Case& c : {Case{196, 1, 1, 100}, Case{98, 1, 0, 200}, Case{7700, 100, 1, 100},
                        Case{100, 1, 0, 200}, Case{101, 1, 1, 100}}) {
    SCOPED_TRACE(c.numerator);
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    auto fields = FaxPageFields(1728, 100, data, 64, 196);
    // Replaces the last field, so this depends on FaxPageFields putting the vertical resolution at
    // the end.
    fields.back() = Rational(283, c.numerator, c.denominator);
    builder.AddDirectory(fields);
    const Read read = ReadPage(Write("res.tif", builder.Build().bytes), 1);
    EXPECT_EQ(read.result, Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.highResolution, c.fine);
    EXPECT_EQ(+read.header.biHeight, c.height);
  }
}

TEST_F(TiffReaderTest, PhotometricAndFillOrder) {
  struct Case {
    std::vector<TiffField> fields;  // replaces 262 and 266
    int16_t photometric;
    WORD fillOrder;
  };
  const Case cases[] = {
      {{Short(262, {1}), Short(266, {1})}, 1, 1},
      {{Short(262, {0}), Short(266, {2})}, 0, 2},
      {{}, 0, 1},  // neither tag: min-is-white, fill order 1
  };
  for (const Case& c : cases) {
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    std::vector<TiffField> fields;
    // The standard 262 and 266 are left out first. Otherwise a directory would hold a tag twice,
    // and the case with neither tag would not test the defaults.
    for (const TiffField& f : FaxPageFields(1728, 10, data, 64, 196))
      if (f.tag != 262 && f.tag != 266) fields.push_back(f);
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    builder.AddDirectory(fields);
    const Read read = ReadPage(Write("p.tif", builder.Build().bytes), 1);
    EXPECT_EQ(read.result, Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.photometric, c.photometric);
    EXPECT_EQ(read.fillOrder, c.fillOrder);
  }
}

TEST_F(TiffReaderTest, OtherCompressionIsRefusedButThePagesAreCounted) {
  // No compression, rows of runs and Group 4. All are refused here because ReadPage accepts only
  // Group 3 unless told otherwise.
  for (uint32_t compression : {1u, 2u, 4u}) {
    SCOPED_TRACE(compression);
    // The message list is compared as a whole below, so the message of the previous pass has to
    // go.
    orvanta::testing::ClearRecords();
    auto extra = std::vector<TiffField>{Short(259, {compression})};
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    for (int p = 0; p < 2; ++p) {
      std::vector<TiffField> fields;
      for (const TiffField& f : FaxPageFields(1728, 10, data, 64, 196))
        if (f.tag != 259) fields.push_back(f);
      fields.push_back(Short(259, {compression}));
      builder.AddDirectory(fields);
    }
    const Read read = ReadPage(Write("c.tif", builder.Build().bytes), 1);
    EXPECT_EQ(read.result, Outcome::Failed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotGroup3});
    // The refusal concerns the page's coding only; the chain of directories is still walked and
    // both pages are counted.
    EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, 2);
    EXPECT_EQ(GlobalUnlock(g_ViewerState.FaxDocument.bitmapInfo), 0);
  }
}

// The coding from the Compression tag and its options: Group 3 one- or
// two-dimensional always, Group 4 and rows of runs when all codings are
// accepted, never a page that may hold uncompressed mode.
TEST_F(TiffReaderTest, CodingsAreReadFromTheCompressionAndItsOptions) {
  struct Case {
    const char* name;
    std::vector<TiffField> fields;
    AcceptedCodings accepted;
    bool read;
    FaxCoding coding;
  };
  const auto g3 = AcceptedCodings::Group3;
  const auto all = AcceptedCodings::All;
  // T4Options is a set of bits: 1 is two-dimensional, 2 uncompressed and 4 fill. So 5 is read as
  // two-dimensional, while 3 is refused for its uncompressed bit even when all codings are
  // accepted. For Group 4 the same bit is looked for in tag 293.
  const Case cases[] = {
      {"T4Options 0", {Long(292, {0})}, g3, true, FaxCoding::OneDimensional},
      {"T4Options 2-D", {Long(292, {1})}, g3, true, FaxCoding::TwoDimensional},
      {"T4Options 2-D and fill", {Long(292, {5})}, g3, true, FaxCoding::TwoDimensional},
      {"T4Options fill", {Long(292, {4})}, g3, true, FaxCoding::OneDimensional},
      {"T4Options uncompressed", {Long(292, {2})}, all, false, {}},
      {"T4Options 2-D and uncompressed", {Long(292, {3})}, all, false, {}},
      {"Group 4", {Short(259, {4})}, g3, false, {}},
      {"Group 4 accepted", {Short(259, {4})}, all, true, FaxCoding::Group4},
      {"Group 4 uncompressed", {Short(259, {4}), Long(293, {2})}, all, false, {}},
      {"rows of runs", {Short(259, {2})}, g3, false, {}},
      {"rows of runs accepted", {Short(259, {2})}, all, true, FaxCoding::HuffmanRows},
      {"none", {Short(259, {1})}, all, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    std::vector<TiffField> fields;
    // The standard compression stays for the T4Options cases and goes when the case brings its
    // own. Only the first field is looked at, so a case with tag 259 must list it first.
    for (const TiffField& f : FaxPageFields(1723, 10, data, 64, 196))
      if (f.tag != 259 || c.fields.front().tag != 259) fields.push_back(f);
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    // A value unlike the 10 rows of the page, so that the two cannot be confused in the check
    // below.
    fields.push_back(Short(278, {3}));
    builder.AddDirectory(fields);
    const Read read = ReadPage(Write("coding.tif", builder.Build().bytes), 1, c.accepted);
    EXPECT_EQ(read.result, c.read ? Outcome::Done : Outcome::Failed);
    if (!c.read) {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNotGroup3});
      // A refused page has no coding worth comparing.
      continue;
    }
    EXPECT_EQ(read.coding.coding, c.coding);
    // 1723 is not a multiple of 8, so a width rounded to whole bytes would show here.
    EXPECT_EQ(read.coding.width, 1723u);
    EXPECT_EQ(read.coding.rowsPerStrip, 3u);
  }
}

TEST_F(TiffReaderTest, MessagesHaveTheViewerCaptionAndOkButton) {
  // The file is never written, so opening it fails.
  ReadPage(Path("missing.tif"), 1);
  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kCannotOpen);
  EXPECT_EQ(boxes[0].caption, g_ViewerState.AppTitle);
  EXPECT_EQ(boxes[0].owner, g_ViewerState.mainWindow);
  EXPECT_EQ(boxes[0].style, MB_OK);
  // A file that cannot be opened leaves the page count at -1, not at 0 or at an older value.
  EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, -1);
}

TEST_F(TiffReaderTest, MotorolaOrderFilesAreReadInTheirOwnOrder) {
  // Width as a SHORT: in an MM file its value is the first two bytes of
  // the value field.
  TiffBuilder builder(true);
  const uint32_t data = builder.AddData(kCoded);
  auto fields = FaxPageFields(1728, 300, data, 64, 98);
  // The width is the first of the standard fields. 1728 is 0x06C0, stored as 06 C0 00 00 in the
  // value field; taken as a LONG it would be 0x06C00000.
  fields[0] = Short(256, {1728});
  fields.push_back(Short(297, {3, 4}));
  builder.AddDirectory(fields);
  const Read read = ReadPage(Write("mm.tif", builder.Build().bytes), 1);
  ASSERT_EQ(read.result, Outcome::Done);
  EXPECT_EQ(+read.header.biWidth, 1728);
  // 300 rows at the coarse resolution of 98, doubled.
  EXPECT_EQ(+read.header.biHeight, 600);
  EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, 3);
  EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, 4);
  ASSERT_EQ(read.ranges.size(), 1u);
  EXPECT_EQ(read.ranges[0].offset, data);
}

TEST_F(TiffReaderTest, StripsAreListedInTableOrder) {
  struct Case {
    const char* name;
    bool bigEndian;
    uint16_t type;
    std::vector<uint32_t> offsets;  // relative to the data
    std::vector<uint32_t> counts;
  };
  // Offsets mostly run backwards through the data, so a reader that sorted strips by position
  // would fail. Two SHORTs fill the four-byte value field; three SHORTs or four LONGs do not fit,
  // so the field holds the table's offset instead.
  const Case cases[] = {
      {"one LONG strip", false, 4, {0}, {64}},
      {"two SHORTs in the entry", false, 3, {32, 0}, {32, 32}},
      {"two SHORTs in the entry, MM", true, 3, {32, 0}, {32, 32}},
      {"three SHORTs at an offset", false, 3, {40, 0, 20}, {24, 20, 20}},
      {"four LONGs at an offset, MM", true, 4, {48, 32, 16, 0}, {16, 16, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder builder(c.bigEndian);
    const uint32_t data = builder.AddData(kCoded);
    std::vector<TiffField> fields;
    // The standard single strip is removed so that the case's tables are the only ones in the
    // directory.
    for (const TiffField& f : FaxPageFields(1728, 10, data, 64, 196))
      if (f.tag != 273 && f.tag != 279) fields.push_back(f);
    TiffField offsets{273, c.type, {}};
    for (uint32_t o : c.offsets) offsets.values.push_back(data + o);
    fields.push_back(offsets);
    fields.push_back(TiffField{279, c.type, c.counts});
    builder.AddDirectory(fields);
    const Read read = ReadPage(Write("strips.tif", builder.Build().bytes), 1);
    ASSERT_EQ(read.result, Outcome::Done);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(read.ranges.size(), c.offsets.size());
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      EXPECT_EQ(read.ranges[i].offset, data + c.offsets[i]);
      EXPECT_EQ(read.ranges[i].length, c.counts[i]);
    }
  }
}

TEST_F(TiffReaderTest, StripsWithoutCountsRunToTheEndAndLongOnesAreCut) {
  TiffBuilder builder;
  const uint32_t data = builder.AddData(kCoded);
  auto noCounts = FaxPageFields(1728, 10, data, 64, 196);
  noCounts.erase(noCounts.begin() + 6);  // StripByteCounts
  builder.AddDirectory(noCounts);
  // Starts 16 bytes into the data and claims far more bytes than the file has.
  builder.AddDirectory(FaxPageFields(1728, 10, data + 16, 100000, 196));
  const BuiltTiff tiff = builder.Build();
  const std::string path = Write("ends.tif", tiff.bytes);

  Read read = ReadPage(path, 1);
  ASSERT_EQ(read.result, Outcome::Done);
  ASSERT_EQ(read.ranges.size(), 1u);
  EXPECT_EQ(read.ranges[0].offset, data);
  // Without a count the range carries the marker for reading to the end, not a computed length.
  EXPECT_EQ(read.ranges[0].length, kCodedToEnd);

  read = ReadPage(path, 2);
  ASSERT_EQ(read.result, Outcome::Done);
  ASSERT_EQ(read.ranges.size(), 1u);
  EXPECT_EQ(read.ranges[0].offset, data + 16);
  // The cut is made at the end of the file and not at the end of the coded data, so the
  // directories written after the data are inside the range.
  EXPECT_EQ(read.ranges[0].length, tiff.bytes.size() - data - 16);
}

// Damaged files: each is refused with message 416, nothing is read out of
// bounds and nothing loops.
TEST_F(TiffReaderTest, DamagedFilesAreNotAccepted) {
  struct Case {
    const char* name;
    // Changes the finished bytes, using the directory and next-pointer offsets that the builder
    // recorded.
    std::function<void(BuiltTiff&)> damage;
    int page;
  };
  // A directory is a two-byte entry count, 12-byte entries and a four-byte pointer to the next
  // directory. Entry n, from 0, is at directory + 2 + 12 * n, with its count at +4 and its value
  // at +8. Cases that damage the second directory read page 2 and leave the first page whole, so
  // the failure must come from the page asked for.
  const Case cases[] = {
      {"no byte-order mark", [](BuiltTiff& t) { t.bytes[0] = 'X'; }, 1},
      {"mixed byte-order mark", [](BuiltTiff& t) { t.bytes[1] = 'M'; }, 1},
      {"shorter than a header", [](BuiltTiff& t) { t.bytes.resize(3); }, 1},
      {"first directory outside the file", [](BuiltTiff& t) { t.Put32(4, 0x7FFFFFF0); }, 1},
      {"directory at the last byte", [](BuiltTiff& t) { t.Put32(4, t.bytes.size() - 1); }, 1},
      {"page index beyond the directories", [](BuiltTiff&) {}, 3},
      {"page index 0", [](BuiltTiff&) {}, 0},
      {"loop back to the first directory",
       [](BuiltTiff& t) { t.Put32(t.nextPointers[1], t.directories[0]); }, 3},
      {"directory pointing to itself",
       [](BuiltTiff& t) { t.Put32(t.nextPointers[0], t.directories[0]); }, 2},
      {"entries cut off by the end of the file",
       [](BuiltTiff& t) { t.bytes.resize(t.directories[1] + 2 + 12 * 3); }, 2},
      {"entry count beyond the file", [](BuiltTiff& t) { t.Put16(t.directories[1], 0xFFFF); }, 2},
      {"strip table outside the file",
       [](BuiltTiff& t) {
         // Page 2's StripOffsets (the sixth entry) claims 3 strips far away.
         const uint32_t entry = t.directories[1] + 2 + 12 * 5;
         // StripByteCounts is the next entry, 12 bytes on, and gets the same count so that the two
         // tables still agree. Three values do not fit in the value field, so it is taken as an
         // offset, here far outside the file.
         t.Put32(entry + 4, 3);
         t.Put32(entry + 8, 0x00FFFFF0);
         t.Put32(entry + 12 + 4, 3);
       },
       2},
      {"strip count beyond the file",
       [](BuiltTiff& t) {
         const uint32_t entry = t.directories[1] + 2 + 12 * 5;
         // Both tables again agree. As four-byte values this many entries take 2^32 bytes, a size
         // that wraps to 0 in 32 bits, so a check on the product alone could miss it.
         t.Put32(entry + 4, 0x40000000);
         t.Put32(entry + 12 + 4, 0x40000000);
       },
       2},
      {"resolution outside the file",
       [](BuiltTiff& t) { t.Put32(t.directories[1] + 2 + 12 * 7 + 8, 0xFFFFFFF0); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    TiffBuilder builder;
    const uint32_t data = builder.AddData(kCoded);
    builder.AddDirectory(FaxPageFields(1728, 10, data, 64, 196));
    builder.AddDirectory(FaxPageFields(1728, 10, data, 64, 196));
    // Built anew for each case, because the damage stays in the bytes.
    BuiltTiff tiff = builder.Build();
    c.damage(tiff);
    const std::string path = Write("bad.tif", tiff.bytes);
    EXPECT_EQ(ReadPage(path, c.page).result, Outcome::Failed);
    EXPECT_EQ(LastMessage(), kNotTiff);
    EXPECT_EQ(GlobalUnlock(g_ViewerState.FaxDocument.bitmapInfo), 0);
    // The file has to be closed on each of these failure paths too.
    EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
  }
}

TEST_F(TiffReaderTest, CountingStopsAtALoopOrAtTheEndOfTheFile) {
  TiffBuilder builder;
  const uint32_t data = builder.AddData(kCoded);
  for (int p = 0; p < 3; ++p) builder.AddDirectory(FaxPageFields(1728, 10, data, 64, 196));
  BuiltTiff tiff = builder.Build();
  // The third directory now points back to the second. The count must stay at 3: a directory
  // already seen ends the chain and is not counted again.
  tiff.Put32(tiff.nextPointers[2], tiff.directories[1]);
  const std::string looped = Write("loop.tif", tiff.bytes);
  // Overwrites the looping pointer in the same bytes, so the second file differs from the first
  // only in how its chain ends.
  tiff.Put32(tiff.nextPointers[2], 0x7FFFFFFF);
  const std::string outside = Write("outside.tif", tiff.bytes);
  for (const std::string& path : {looped, outside}) {
    const HFILE file = _lopen(path.c_str(), READ);
    EXPECT_EQ(CountTiffPages(file), 3);
    _lclose(file);
    // Page 1 comes before the bad pointer, so it is read normally; only a request that needs the
    // broken part of the chain fails.
    EXPECT_EQ(ReadPage(path, 1).result, Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, 3);
  }
  const HFILE file = _lopen(Write("text.txt", "hello, not a tiff").c_str(), READ);
  // A file without a TIFF header gives -1, which keeps it apart from any real count.
  EXPECT_EQ(CountTiffPages(file), -1);
  _lclose(file);
}

TEST_F(TiffReaderTest, BitmapInformationFailures) {
  // Lock failure of a new block: 408, and the block is not kept.
  orvanta::testing::InjectFault(orvanta::testing::Fault::GlobalLock);
  // Taken before the read, so that an equal number afterwards shows the new block was freed and
  // not just dropped from the document.
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  EXPECT_EQ(ReadPage(Pages(1), 1).result, Outcome::Failed);
  EXPECT_EQ(LastMessage(), "Failure on locking memory block.");
  EXPECT_EQ(g_ViewerState.FaxDocument.bitmapInfo, 0);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);

  // The failure above left no block in the document, so this read has to allocate one. The fault
  // must be spent on that one call, as the plain read that follows is expected to succeed without
  // ClearFaults.
  orvanta::testing::InjectFault(orvanta::testing::Fault::GlobalAlloc);
  EXPECT_EQ(ReadPage(Pages(1), 1).result, Outcome::Failed);
  EXPECT_EQ(LastMessage(), "Not enough memory.\nUnable to load fax image.");

  // An existing block that cannot be locked: 407.
  EXPECT_EQ(ReadPage(Pages(1), 1).result, Outcome::Done);
  // The successful read just before has left a block in the document, so this time the lock that
  // fails is on a block being reused, which has a message of its own.
  orvanta::testing::InjectFault(orvanta::testing::Fault::GlobalLock);
  EXPECT_EQ(ReadPage(Pages(1), 1).result, Outcome::Failed);
  EXPECT_EQ(LastMessage(), "Failure locking bitmap information.");
}

}  // namespace
