// The decoder of two-dimensional T.4, T.6 and modified Huffman rows against
// the bit-by-bit reference walk: identical sink calls, run store entries
// and results on random code streams, on real encoders' pages and on those
// pages with bits flipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "viewer/decode/code_tree.h"
#include "viewer/decode/t4_line_decoder.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/tests/expect_same_outcome.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/tests/reference_coded_walk.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;

// Entries 1 to 8 are drawn as a group by RandomCodedStream, so "001", the horizontal mode, can
// also appear there without the two runs that belong after it. The last entry is outside that
// draw; its code is written out where extensions are made.
const char* const kModeCodes[] = {"1",      "011",    "010",     "001",     "0001",
                                  "000011", "000010", "0000011", "0000010", "0000001"};

// Mode code words (vertical ones most), horizontal modes with their runs,
// EOLs with either tag bit, one-dimensional runs, extensions, zeros and
// plain garbage: enough sense that lines complete, enough nonsense that
// every way a line goes wrong is reached.
CodeStream RandomCodedStream(std::mt19937& rng, size_t bits, FaxCoding coding) {
  CodeStream s;
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  bool white = true;
  // Three of four two-dimensional streams open with an EOL whose tag bit announces a
  // one-dimensional line; the rest start without one.
  if (coding == FaxCoding::TwoDimensional && pick(0, 3) != 0) s.Eol().Bits("1");
  while (s.BitCount() < bits) {
    const int what = pick(0, 999);
    if (coding == FaxCoding::HuffmanRows) {
      if (what < 800) {
        s.Run(white, pick(0, 3) == 0 ? pick(0, 200) : pick(0, 9));
        white = !white;
      } else if (what < 900) {
        s.Zeros(pick(0, 7));  // alignment, or not
        white = true;
      } else if (what < 950) {
        s.Bits(pick(0, 1) ? "1" : "0");
      } else {
        // Eleven or more zeros before a 1 look like an EOL, fewer do not; 8 to 14 gives both.
        s.Zeros(pick(8, 14)).Bits("1");
      }
      continue;
    }
    if (what < 550) {
      s.Bits(kModeCodes[pick(0, 3) == 0 ? pick(1, 8) : 0]);
    } else if (what < 700) {
      const bool w = pick(0, 1) != 0;
      // The first run's colour is drawn without regard to the line's current colour, so some pairs
      // are coded with the wrong colour's words.
      s.Bits("001").Run(w, pick(0, 2) == 0 ? pick(0, 300) : pick(0, 8));
      s.Run(!w, pick(0, 2) == 0 ? pick(0, 300) : pick(0, 8));
    } else if (what < 760) {
      s.Bits("0001");
    } else if (what < 830 && coding == FaxCoding::TwoDimensional) {
      // For Group 4 this condition fails, and its draws from 760 to 829 fall to the next branch:
      // plain runs then take 12 percent instead of 5.
      s.Eol(pick(0, 3) == 0 ? pick(0, 20) : 0).Bits(pick(0, 1) ? "1" : "0");
    } else if (what < 880) {
      s.Run(pick(0, 1) != 0, pick(0, 2) == 0 ? pick(0, 1800) : pick(0, 20));
    } else if (what < 900) {
      s.Bits("0000001").Bits(pick(0, 1) ? "111" : "010");
    } else if (what < 920) {
      s.Zeros(pick(7, 30)).Bits("1");
    } else if (what < 930) {
      // Back to back EOLs form the end mark of Group 4; in a two-dimensional stream the second
      // one's first zero stands where a tag bit is expected.
      s.Eol().Eol();
    } else {
      for (int k = pick(1, 12); k > 0; --k) s.Bits(pick(0, 1) ? "1" : "0");
    }
  }
  return s;
}

WORD RandomLineCount(std::mt19937& rng) {
  // Six of eight draws take a fixed count, among them 0 and the largest WORD, and the other two a
  // count up to 300.
  static constexpr WORD kCounts[] = {0, 1, 2, 5, 40, 65535};
  const int k = std::uniform_int_distribution<int>(0, 7)(rng);
  if (k < 6) return kCounts[k];
  return static_cast<WORD>(std::uniform_int_distribution<int>(0, 300)(rng));
}

// The strips as bytes of a file, with gaps between them, in an order of
// their own.
struct StripFile {
  std::vector<uint8_t> bytes;
  std::vector<CodedRange> ranges;
};

StripFile LayOut(std::mt19937& rng, const std::vector<std::vector<uint8_t>>& strips) {
  StripFile file;
  file.bytes.resize(rng() % 20);
  file.ranges.resize(strips.size());
  // The strips go into the file in shuffled order, but ranges stays indexed by strip number, so
  // only the offsets tell the decoder where the next strip is.
  std::vector<size_t> order(strips.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t k : order) {
    for (int g = static_cast<int>(rng() % 9); g > 0; --g)
      file.bytes.push_back(static_cast<uint8_t>(rng()));
    // The offset is the file size before the strip is appended; an empty strip still gets a range,
    // of length 0.
    file.ranges[k] = {static_cast<uint32_t>(file.bytes.size()),
                      static_cast<uint32_t>(strips[k].size())};
    file.bytes.insert(file.bytes.end(), strips[k].begin(), strips[k].end());
  }
  return file;
}

void CompareOnStrips(std::mt19937& rng, const std::vector<std::vector<uint8_t>>& strips,
                     const PageCoding& coding, WORD lineCount, WORD fillOrder,
                     const std::string& what, std::set<DecodeError>* results = nullptr) {
  // The reference walk is handed the strips themselves, while the production decoder has to find
  // them through ranges, so reading a gap byte could show up as a difference.
  const StripFile file = LayOut(rng, strips);
  const std::string path = WriteTempFile("coded_differential.bin", file.bytes);
  const WalkOutcome expected = ReferenceCodedWalk(strips, coding, lineCount, fillOrder);
  ExpectSameOutcome(expected,
                    ProductionCodedDecode(path, file.ranges, coding, lineCount, fillOrder), what);
  if (results != nullptr) results->insert(expected.result);
}

// Cuts a stream into strips of random sizes.
std::vector<std::vector<uint8_t>> Cut(std::mt19937& rng, const std::vector<uint8_t>& stream,
                                      int pieces) {
  // Strips joined in order give back the stream. A 1000-byte stream in 3 pieces with drawn lengths
  // 250 and 500 becomes 250, 500 and 250 bytes. Lengths of 0 are allowed, and an empty stream
  // yields one empty strip.
  std::vector<std::vector<uint8_t>> strips;
  size_t at = 0;
  for (int k = 0; k < pieces - 1 && at < stream.size(); ++k) {
    const size_t length = std::min(stream.size() - at, static_cast<size_t>(rng() % 600));
    strips.emplace_back(stream.begin() + static_cast<long>(at),
                        stream.begin() + static_cast<long>(at + length));
    at += length;
  }
  strips.emplace_back(stream.begin() + static_cast<long>(at), stream.end());
  return strips;
}

TEST(CodedDifferential, RandomCodeStreams) {
  static constexpr uint32_t kWidths[] = {1, 2, 7, 63, 64, 65, 100, 1728, 2047, 4096, 5000};
  std::set<DecodeError> results;
  for (unsigned seed = 0; seed < 2400 && !::testing::Test::HasFailure(); ++seed) {
    // Each seed has a generator of its own, so a case does not depend on the cases run before it,
    // and the loop stops at the first failing seed.
    std::mt19937 rng(seed + 400000);
    // Runs through the values 1, 2 and 3 and leaves out 0: seed 4 gives 2.
    const auto coding = static_cast<FaxCoding>(1 + seed % 3);
    const size_t bits = seed % 10 == 0 ? std::uniform_int_distribution<size_t>(20000, 90000)(rng)
                                       : std::uniform_int_distribution<size_t>(0, 3000)(rng);
    const bool reverse = rng() % 2 != 0;
    PageCoding page{coding, kWidths[rng() % std::size(kWidths)],
                    rng() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng() % 12)};
    const std::vector<uint8_t> stream = RandomCodedStream(rng, bits, coding).Bytes(reverse);
    const int pieces = coding == FaxCoding::TwoDimensional ? 1 + static_cast<int>(rng() % 3)
                                                           : 1 + static_cast<int>(rng() % 5);
    // The fill order must agree with the bit order given to Bytes: 2 for reversed bytes, 1
    // otherwise.
    CompareOnStrips(rng, Cut(rng, stream, pieces), page, RandomLineCount(rng), reverse ? 2 : 1,
                    "seed " + std::to_string(seed), &results);
  }
  // However broken the codes, the decode is expected to end with None, so this also pins down that
  // bad codes are not reported as an error.
  EXPECT_EQ(results, (std::set<DecodeError>{DecodeError::None}));
}

// Lines of many short runs: the run list fills and decoding stops with 5,
// as a one-dimensional line's does.
TEST(CodedDifferential, ALineOfMoreChangesThanTheRunListHoldsStopsTheDecode) {
  for (const FaxCoding coding : {FaxCoding::TwoDimensional, FaxCoding::Group4}) {
    CodeStream s;
    if (coding == FaxCoding::TwoDimensional) s.Eol().Bits("0");
    // Against a white line: each horizontal mode adds two runs of 1.
    for (int k = 0; k < 2000; ++k) s.Bits("001").Run(true, 1).Run(false, 1);
    std::mt19937 rng(7);
    std::set<DecodeError> results;
    // 2000 pairs cover 4000 of the 4096 pixels, so the line cannot complete at its right edge
    // before the run list is full.
    CompareOnStrips(rng, {s.Bytes()}, PageCoding{coding, 4096, 0xFFFFFFFFu}, 100, 1,
                    "too many changes", &results);
    EXPECT_EQ(results, (std::set<DecodeError>{DecodeError::TooManyRuns}));
  }
}

// Real encoders' pages, and the same pages with a few bits flipped: every
// way a line can go wrong in the middle of sound data, and the lines after.
TEST(CodedDifferential, RealPagesAndDamagedOnes) {
  const std::string dir = MakeTempDir();
  WritePbm(dir + "/pattern.pbm", TestPattern(1728, 160, 11));
  WritePbm(dir + "/odd.pbm", TestPattern(1723, 90, 12));
  ASSERT_EQ(RunShell("cd " + Quote(dir) +
                     " && pnmtotiff -none -miniswhite pattern.pbm > pattern.tif 2>/dev/null"
                     " && pnmtotiff -none -miniswhite odd.pbm > odd.tif 2>/dev/null"
                     " && pgmramp -diag 1728 120 | pamditherbw 2>/dev/null | pamtopnm"
                     " | pnmtotiff -none -miniswhite > ramp.tif 2>/dev/null"),
            0);
  struct Case {
    const char* make;  // makes case.tif in dir
  };
  const Case cases[] = {
      {"tiffcp -c g3:2d pattern.tif case.tif"},
      {"tiffcp -c g3:2d:fill -f lsb2msb -r 16 pattern.tif case.tif"},
      {"tiffcp -c g3:2d odd.tif case.tif"},
      {"tiffcp -c g4 ramp.tif case.tif"},
      {"tiffcp -c g4 -r 7 odd.tif case.tif"},
      {"tiffcp -c g4 -f lsb2msb pattern.tif case.tif"},
      {"gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffcrle -r204x98 -g1728x300"
       " -sOutputFile=case.tif -c '0 0 moveto 600 200 lineto 20 setlinewidth stroke showpage'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    // Removing case.tif first keeps a failed command from leaving the previous case's page to be
    // tested.
    ASSERT_EQ(RunShell("cd " + Quote(dir) + " && rm -f case.tif && " + c.make + " >/dev/null 2>&1"),
              0);
    const std::string tiff = dir + "/case.tif";
    TiffPageData page;
    FaxDocument doc;
    ASSERT_EQ(ReadTiffPage(tiff.c_str(), 1, doc, page, AcceptedCodings::All), Outcome::Done);
    GlobalFree(doc.bitmapInfo);
    ASSERT_NE(page.coding.coding, FaxCoding::OneDimensional);
    const std::vector<uint8_t> file = ReadWholeFile(tiff);
    std::vector<std::vector<uint8_t>> strips;
    for (const CodedRange& range : page.codedData)
      strips.emplace_back(file.begin() + range.offset, file.begin() + range.offset + range.length);
    std::mt19937 rng(3);
    for (int damage = 0; damage < 40 && !::testing::Test::HasFailure(); ++damage) {
      // Every round starts from the sound strips, so flips do not pile up; round 0 has none and
      // compares the page as encoded.
      std::vector<std::vector<uint8_t>> damaged = strips;
      for (int flips = damage == 0 ? 0 : 1 + static_cast<int>(rng() % 4); flips > 0; --flips) {
        auto& strip = damaged[rng() % damaged.size()];
        if (!strip.empty()) strip[rng() % strip.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
      }
      // 200 or 400 lines are asked for, more than the 160 rows of the pattern page, so there the
      // data runs out before the line count does.
      CompareOnStrips(rng, damaged, page.coding, static_cast<WORD>(doc.highResolution ? 400 : 200),
                      page.fillOrder, "damage " + std::to_string(damage));
    }
  }
  RemoveTree(dir);
}

}  // namespace
