// The production decoder against the bit-by-bit tree walk: identical sink
// calls, run store entries and results on random, built and real streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "viewer/decode/t4_line_decoder.h"
#include "viewer/tests/expect_same_outcome.h"
#include "viewer/tests/reference_t4_walk.h"
#include "viewer/tests/t4_test_streams.h"

namespace {

// Mostly valid code words of the right colour, with EOLs (some after fill
// bits or inside a make-up run), invalid code words, zero stretches, long
// accumulated runs and plain garbage.
CodeStream RandomCodeStream(std::mt19937& rng, size_t bits) {
  CodeStream s;
  bool white = true;
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  while (s.BitCount() < bits) {
    const int what = pick(0, 999);
    if (what < 600) {
      const int run = pick(0, 3) == 0 ? pick(0, 63) : pick(0, 6);
      s.Terminating(white, run);
      white = !white;
    } else if (what < 680) {
      s.MakeUp(white, 64 * pick(1, 40));
    } else if (what < 760) {
      s.Eol(pick(0, 3) == 0 ? pick(0, 20) : 0);
      white = true;
    } else if (what < 800) {
      for (int k = pick(1, 24); k > 0; --k) s.Bits(pick(0, 1) ? "1" : "0");
    } else if (what < 830) {
      s.Zeros(pick(8, 10)).Bits("1");
    } else if (what < 850) {
      s.Zeros(pick(11, 90));
    } else if (what < 860) {
      for (int k = pick(10, 16); k > 0; --k) s.MakeUp(white, 2560);
    } else if (what < 870) {
      s.MakeUp(white, 64 * pick(1, 40)).Eol(pick(0, 4));
    } else if (what < 875) {
      // A line of many short runs, enough to fill the run list.
      for (int k = pick(3300, 3600); k > 0; --k) {
        s.Terminating(white, pick(1, 3));
        white = !white;
      }
    } else if (what < 880) {
      s.Run(white, pick(4000, 6000));
      white = !white;
    } else {
      s.Run(white, pick(0, 300));
      white = !white;
    }
  }
  return s;
}

WORD RandomLineCount(std::mt19937& rng) {
  static constexpr WORD kCounts[] = {0, 1, 2, 3, 7, 40, 65535};
  const int k = std::uniform_int_distribution<int>(0, 8)(rng);
  if (k < 7) return kCounts[k];
  return static_cast<WORD>(std::uniform_int_distribution<int>(0, 300)(rng));
}

// The walk's result.
DecodeError CompareOnStream(const std::vector<uint8_t>& bytes, WORD lineCount, WORD fillOrder,
                            const std::string& what) {
  const std::string path = WriteTempFile("t4_differential.bin", bytes);
  const WalkOutcome expected = ReferenceWalk(bytes, lineCount, fillOrder);
  ExpectSameOutcome(expected, ProductionDecode(path, lineCount, fillOrder), what);
  return expected.result;
}

TEST(T4Differential, RandomCodeStreams) {
  std::set<DecodeError> results;
  for (unsigned seed = 0; seed < 3000 && !::testing::Test::HasFailure(); ++seed) {
    std::mt19937 rng(seed);
    const size_t bits = seed % 10 == 0 ? std::uniform_int_distribution<size_t>(20000, 120000)(rng)
                                       : std::uniform_int_distribution<size_t>(0, 3000)(rng);
    const bool reverse = rng() % 2 != 0;
    const WORD fillOrder = reverse ? 2 : 1;
    results.insert(CompareOnStream(RandomCodeStream(rng, bits).Bytes(reverse), RandomLineCount(rng),
                                   fillOrder, "seed " + std::to_string(seed)));
  }
  // The streams reach every way a decode can end.
  EXPECT_EQ(results, (std::set<DecodeError>{DecodeError::None, DecodeError::TooManyRuns,
                                            DecodeError::LineTooLong, DecodeError::NegativeRun}));
}

TEST(T4Differential, RandomBytes) {
  for (unsigned seed = 0; seed < 1500 && !::testing::Test::HasFailure(); ++seed) {
    std::mt19937 rng(seed + 100000);
    std::vector<uint8_t> bytes(std::uniform_int_distribution<size_t>(0, 600)(rng));
    // Sparse bytes make EOLs likely; dense ones keep the decoder hunting.
    const unsigned density = rng() % 4;
    for (auto& b : bytes)
      b = density == 0 ? static_cast<uint8_t>(rng())
                       : static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 0);
    CompareOnStream(bytes, RandomLineCount(rng), static_cast<WORD>(1 + rng() % 2),
                    "seed " + std::to_string(seed));
  }
}

// Lines of random runs of every length, in a stream longer than a block.
TEST(T4Differential, RandomRunLines) {
  for (unsigned seed = 0; seed < 60 && !::testing::Test::HasFailure(); ++seed) {
    std::mt19937 rng(seed + 200000);
    CodeStream s;
    const int lines = std::uniform_int_distribution<int>(1, 400)(rng);
    for (int l = 0; l < lines; ++l) {
      std::vector<int> runs;
      for (int left = 1728; left > 0;) {
        const int run = std::min(
            left, rng() % 3 == 0 ? static_cast<int>(rng() % 1729) : static_cast<int>(rng() % 12));
        runs.push_back(run);
        left -= run;
      }
      s.Line(runs);
    }
    for (int k = 0; k < 6; ++k) s.Eol();
    const bool reverse = seed % 2 != 0;
    CompareOnStream(s.Bytes(reverse), static_cast<WORD>(lines + 1 - seed % 3), reverse ? 2 : 1,
                    "seed " + std::to_string(seed));
  }
}

// Strips scattered through a file, read in list order, some with an odd
// byte count; the last may run past the end of the file.
TEST(T4Differential, StreamJoinedFromRanges) {
  for (unsigned seed = 0; seed < 300 && !::testing::Test::HasFailure(); ++seed) {
    std::mt19937 rng(seed + 300000);
    const std::vector<uint8_t> stream =
        RandomCodeStream(rng, std::uniform_int_distribution<size_t>(0, 40000)(rng)).Bytes();
    std::vector<std::pair<size_t, size_t>> pieces;  // start and length in the stream
    for (size_t at = 0; at < stream.size();) {
      const size_t length = std::min(stream.size() - at, static_cast<size_t>(rng() % 3000));
      pieces.push_back({at, length});
      at += length;
    }
    std::vector<size_t> order(pieces.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::shuffle(order.begin(), order.end(), rng);
    const bool cutFile = !pieces.empty() && seed % 4 == 0;
    if (cutFile) {  // the last strip goes last in the file
      const auto last = std::find(order.begin(), order.end(), pieces.size() - 1);
      std::rotate(last, last + 1, order.end());
    }
    std::vector<uint8_t> file(rng() % 50);
    std::vector<CodedRange> ranges(pieces.size());
    for (size_t k : order) {
      for (int g = static_cast<int>(rng() % 20); g > 0; --g)
        file.push_back(static_cast<uint8_t>(rng()));
      ranges[k] = {static_cast<uint32_t>(file.size()), static_cast<uint32_t>(pieces[k].second)};
      file.insert(file.end(), stream.begin() + static_cast<long>(pieces[k].first),
                  stream.begin() + static_cast<long>(pieces[k].first + pieces[k].second));
    }
    std::vector<uint8_t> expectedStream = stream;
    if (cutFile) {
      // Cut the file inside the last strip: the stream ends there.
      CodedRange& last = ranges.back();
      file.resize(last.offset + last.length / 2);
      expectedStream.resize(stream.size() - (last.length - last.length / 2));
      ranges.push_back({0, 100});  // never reached
    }
    const WORD lineCount = RandomLineCount(rng);
    const std::string path = WriteTempFile("t4_ranges.bin", file);
    ExpectSameOutcome(ReferenceWalk(expectedStream, lineCount, 1),
                      ProductionDecode(path, ranges, lineCount, 1), "seed " + std::to_string(seed));
  }
}

std::string Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return status == 0 ? "" : "failed: " + command;
}

// Real encoders' output: both decoders agree on every line.
TEST(T4Differential, FilesFromIndependentEncoders) {
  const std::string dir = ::testing::TempDir();
  const std::string pbm = dir + "t4_diff_page.pbm";
  ASSERT_EQ("", Shell("pgmramp -diag 1728 300 | pamditherbw 2>/dev/null | pamtopnm > " + pbm));
  const std::string text = dir + "t4_diff_text.pbm";
  ASSERT_EQ("", Shell("pbmtext 'Telecopie: essai 0123456789' 2>/dev/null | pnmpad -width 1728 > " +
                      text));
  struct Case {
    std::string file;
    WORD fillOrder;
    std::string make;
  } cases[] = {
      {dir + "t4_diff_a.g3", 1, "pbmtog3 " + pbm + " > " + dir + "t4_diff_a.g3"},
      {dir + "t4_diff_b.g3", 2, "pbmtog3 -reversebits " + text + " > " + dir + "t4_diff_b.g3"},
      {dir + "t4_diff_c.g3", 1,
       "efix -i pbm -o fax " + pbm + " > " + dir + "t4_diff_c.g3 2>/dev/null"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ("", Shell(c.make));
    const std::vector<uint8_t> bytes = ReadWholeFile(c.file);
    ASSERT_GT(bytes.size(), 100u) << c.make;
    for (WORD lineCount : {WORD{65535}, WORD{120}})
      ExpectSameOutcome(ReferenceWalk(bytes, lineCount, c.fillOrder),
                        ProductionDecode(c.file, lineCount, c.fillOrder), c.make);
  }
}

}  // namespace
