// Lines that go wrong in the two-dimensional codings and the rows without
// EOLs: what the sink receives, line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvanta/testing.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;

constexpr uint32_t kWidth = 256;

// A delivered line as the runs of its first kWidth pixels, white first (1
// pixels past a line's end read as black).
std::vector<int> RunsOf(const DeliveredLine& line) {
  std::vector<int> runs;
  bool black = false;
  int run = 0;
  for (uint32_t p = 0; p < kWidth; ++p) {
    const bool pixel = ((line.bits[p / 8] >> (7 - p % 8)) & 1) != 0;
    if (pixel != black) {
      runs.push_back(run);
      run = 0;
      black = pixel;
    }
    ++run;
  }
  runs.push_back(run);
  return runs;
}

struct Expected {
  WORD number;
  std::vector<int> runs;  // of the pixels shown
};

class CodedDecoderTest : public FaxTest {
 protected:
  void ExpectLines(const CodeStream& stream, const std::vector<CodedRange>& ranges,
                   FaxCoding coding, uint32_t rowsPerStrip, WORD lineCount,
                   const std::vector<Expected>& expected) {
    const std::string path = WriteTempFile("coded_lines.bin", stream.Bytes());
    const std::vector<CodedRange> all =
        ranges.empty() ? std::vector<CodedRange>{{0, kCodedToEnd}} : ranges;
    const WalkOutcome got =
        ProductionCodedDecode(path, all, PageCoding{coding, kWidth, rowsPerStrip}, lineCount, 1);
    EXPECT_EQ(got.result, DecodeError::None);
    ASSERT_EQ(got.lines.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      SCOPED_TRACE("sink call " + std::to_string(k));
      EXPECT_EQ(got.lines[k].number, expected[k].number);
      EXPECT_EQ(RunsOf(got.lines[k]), expected[k].runs);
    }
  }

  static CodeStream& Modes(CodeStream& s, int count) {
    for (int k = 0; k < count; ++k) s.Bits("1");  // V0: the change above, or the line's end
    return s;
  }
};

// A bad line keeps what it decoded; a two-dimensional line below it takes
// from it only that, is cut where its code refers past it, and so on until
// a one-dimensional line starts afresh.
TEST_F(CodedDecoderTest, ABadTwoDimensionalLineAndTheLinesBelowItKeepOnlyWhatIsKnown) {
  CodeStream s;
  s.Eol().Bits("1").Run(true, 100).Run(false, 50).Run(true, 106);  // 1: one-dimensional
  Modes(s.Eol().Bits("0"), 3);                                     // 2: the same
  Modes(s.Eol().Bits("0"), 2).Bits("0000001111");                  // 3: an extension at 150
  Modes(s.Eol().Bits("0"), 3);                                     // 4: cut at 100
  Modes(s.Eol().Bits("0"), 3);                                     // 5: nothing known
  s.Eol().Bits("1").Run(true, 10).Run(false, 20).Run(true, 226);   // 6: afresh
  Modes(s.Eol().Bits("0"), 3);                                     // 7: the same
  for (int k = 0; k < 6; ++k) s.Eol().Bits("1");
  ExpectLines(s, {}, FaxCoding::TwoDimensional, 0xFFFFFFFFu, 8,
              {{0, {0, 256}},
               {1, {100, 50, 106}},
               {2, {100, 50, 106}},
               {3, {100, 156}},
               {4, {100, 156}},
               {5, {0, 256}},
               {6, {10, 20, 226}},
               {7, {10, 20, 226}}});
  // A code word that is none, inside a horizontal mode: the hunt finds the
  // next EOL, and the line ends where the mode began.
  CodeStream h;
  h.Eol().Bits("0").Bits("001").Run(true, 20).Zeros(9).Bits("1");
  h.Bits("11111111");  // not an EOL: the hunt goes on
  h.Eol().Bits("1").Run(true, 256);
  ExpectLines(h, {}, FaxCoding::TwoDimensional, 0xFFFFFFFFu, 3,
              {{0, {0, 256}}, {1, {0, 256}}, {2, {256}}});
}

// Without EOLs nothing can be found after an error: the bad line is shown
// and the rest of its strip is not; the next strip starts afresh.
TEST_F(CodedDecoderTest, WithoutEolsABadLineEndsItsStrip) {
  // Group 4, two rows a strip.
  CodeStream g4;
  g4.Bits("001").Run(true, 30).Run(false, 40).Bits("1");  // row 1: 30 white, 40 black, white
  g4.Bits("0000001111");                                  // row 2: an extension: bad
  g4.Bits("1");                                           // (never read)
  g4.Zeros(static_cast<int>((8 - g4.BitCount() % 8) % 8));
  const size_t firstStrip = g4.Bytes().size();
  g4.Bits("001").Run(true, 200).Run(false, 56);  // row 3
  g4.Bits("1").Bits("1");                        // row 4: V0 V0, the same
  ExpectLines(
      g4,
      {{0, static_cast<uint32_t>(firstStrip)}, {static_cast<uint32_t>(firstStrip), kCodedToEnd}},
      FaxCoding::Group4, 2, 10,
      {{0, {0, 256}}, {1, {30, 40, 186}}, {2, {0, 256}}, {3, {200, 56}}, {4, {200, 56}}});

  // Rows of runs: each from a byte boundary; an EOL has no place in them.
  CodeStream rows;
  rows.Run(true, 5).Run(false, 251).Zeros(4);  // row 1, then fill to the byte
  rows.Run(true, 60).Bits("000000000001");     // row 2: an EOL after 60 white
  rows.Run(true, 256);                         // (never read)
  ExpectLines(rows, {}, FaxCoding::HuffmanRows, 0xFFFFFFFFu, 10,
              {{0, {0, 256}}, {1, {5, 251}}, {2, {60, 196}}});
}

// A line with the changes of the line above is that line again; a strip's
// first line is one even when the line shown before it had the same
// changes, and the line below it refers to it, not to the white line
// above the strip.
TEST_F(CodedDecoderTest, ALineLikeTheLineAboveIsThatLineAcrossStrips) {
  CodeStream g4;
  g4.Bits("001").Run(true, 30).Run(false, 40).Bits("1");  // row 1
  Modes(g4, 3);                                           // row 2: the same
  g4.Zeros(static_cast<int>((8 - g4.BitCount() % 8) % 8));
  const size_t firstStrip = g4.Bytes().size();
  g4.Bits("001").Run(true, 30).Run(false, 40).Bits("1");  // row 3: as row 2, from white
  Modes(g4, 3);                                           // row 4: the same as row 3
  ExpectLines(
      g4,
      {{0, static_cast<uint32_t>(firstStrip)}, {static_cast<uint32_t>(firstStrip), kCodedToEnd}},
      FaxCoding::Group4, 2, 5,
      {{0, {0, 256}},
       {1, {30, 40, 186}},
       {2, {30, 40, 186}},
       {3, {30, 40, 186}},
       {4, {30, 40, 186}}});
}

// A page whose data end early: the line in progress is shown as far as it
// goes, and nothing after it.
TEST_F(CodedDecoderTest, DataThatEndInALineShowItAsFarAsItGoes) {
  CodeStream g4;
  g4.Bits("001").Run(true, 90).Run(false, 10).Bits("1");
  g4.Bits("1");  // row 2: V0 to 90, then the data end
  ExpectLines(g4, {}, FaxCoding::Group4, 0xFFFFFFFFu, 10,
              {{0, {0, 256}}, {1, {90, 10, 156}}, {2, {90, 166}}});
}

}  // namespace
