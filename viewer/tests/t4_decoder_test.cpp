// DecodeT4Stream and its loop on hand-built streams: lines, runs, results
// and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/decode/run_store.h"
#include "viewer/decode/t4_line_decoder.h"
#include "viewer/tests/reference_t4_walk.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using orvanta::testing::Fault;

std::array<BYTE, kBitbufBytes> AllFF() {
  std::array<BYTE, kBitbufBytes> line;
  line.fill(0xFF);
  return line;
}

// A scan line as PackLine makes it from runs (white first).
std::array<BYTE, kBitbufBytes> LineOf(const std::vector<int>& runs) {
  std::array<BYTE, kBitbufBytes> line = AllFF();
  int pixel = 0;
  bool white = true;
  for (int run : runs) {
    for (int k = 0; k < run; ++k, ++pixel)
      if (white) line[static_cast<size_t>(pixel / 8)] &= static_cast<BYTE>(~(0x80 >> (pixel % 8)));
    white = !white;
  }
  return line;
}

std::vector<int16_t> Entries(std::initializer_list<int> values) {
  return std::vector<int16_t>(values.begin(), values.end());
}

WalkOutcome Decode(const CodeStream& stream, WORD lineCount = 100, WORD fillOrder = 1,
                   bool even = true) {
  const std::vector<uint8_t> bytes =
      even ? stream.EvenBytes(fillOrder != 1) : stream.Bytes(fillOrder != 1);
  const std::string path = WriteTempFile("t4_decoder.bin", bytes);
  return ProductionDecode(path, lineCount, fillOrder);
}

TEST(T4Decoder, FirstEolEndsEmptyLineZero) {
  const WalkOutcome out = Decode(CodeStream().Line({10, 5, 1713}).Eol());
  ASSERT_EQ(out.lines.size(), 3u);
  EXPECT_EQ(out.lines[0].number, 0);
  EXPECT_EQ(out.lines[0].bits, AllFF());
  EXPECT_EQ(out.lines[1].number, 1);
  EXPECT_EQ(out.lines[1].bits, LineOf({10, 5, 1713}));
  // The data ends right after the last EOL: an empty line 2 still comes.
  EXPECT_EQ(out.lines[2].bits, AllFF());
  EXPECT_EQ(out.stored, Entries({EOL_VALUE, 10, 5, 1713, EOL_VALUE, 0, EOL_VALUE}));
  EXPECT_EQ(out.result, DecodeError::None);
}

TEST(T4Decoder, EverythingBeforeTheFirstEolIsSkipped) {
  CodeStream s;
  s.Run(true, 30).Run(false, 4).Bits("1011001");
  s.Line({0, 1728});
  const WalkOutcome out = Decode(s, 2);
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_EQ(out.lines[0].bits, AllFF());
  EXPECT_EQ(out.stored, Entries({EOL_VALUE, 0, 1728, 0, EOL_VALUE}));
}

TEST(T4Decoder, FillBitsBeforeEol) {
  for (int fill : {0, 1, 9, 40}) {
    CodeStream s;
    s.Eol(fill).Run(true, 3).Run(false, 2).Eol(fill).Eol(fill);
    const WalkOutcome out = Decode(s, 3);
    SCOPED_TRACE(fill);
    EXPECT_EQ(out.stored, Entries({EOL_VALUE, 3, 2, EOL_VALUE, EOL_VALUE}));
  }
}

TEST(T4Decoder, InvalidCodeWordHuntsForTheNextEol) {
  for (int zeros : {8, 9, 10}) {
    CodeStream s;
    s.Eol().Run(true, 7).Run(false, 9).Zeros(zeros).Bits("1");
    s.Run(true, 20).Run(false, 20).Bits("0110111");  // discarded
    s.Line({4}).Eol();
    const WalkOutcome out = Decode(s, 3);
    SCOPED_TRACE(zeros);
    EXPECT_EQ(out.stored, Entries({EOL_VALUE, 7, 9, EOL_VALUE, 4, EOL_VALUE}));
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[1].bits, LineOf({7, 9}));
  }
}

TEST(T4Decoder, MakeUpAndTerminatingAddUp) {
  CodeStream s;
  s.Eol().MakeUp(true, 1728).Terminating(true, 0);
  s.MakeUp(false, 2560).MakeUp(false, 64).Terminating(false, 3).Eol();
  const WalkOutcome out = Decode(s, 2);
  EXPECT_EQ(out.stored, Entries({EOL_VALUE, 1728, 2627, EOL_VALUE}));
}

TEST(T4Decoder, LineStartingWithBlack) {
  const WalkOutcome out = Decode(CodeStream().Line({0, 8, 8}).Eol(), 2);
  EXPECT_EQ(out.stored, Entries({EOL_VALUE, 0, 8, 8, EOL_VALUE}));
  EXPECT_EQ(out.lines.at(1).bits[0], 0xFF);
  EXPECT_EQ(out.lines.at(1).bits[1], 0x00);
}

TEST(T4Decoder, FillOrdersAgreeOnReversedBytes) {
  CodeStream s;
  s.Line({1, 2, 3, 100, 64, 1000}).Line({1728}).Line({0, 1728}).Eol();
  const WalkOutcome msbFirst = Decode(s, 10, 1);
  const WalkOutcome lsbFirst = Decode(s, 10, 2);
  EXPECT_EQ(msbFirst.stored, lsbFirst.stored);
  EXPECT_EQ(msbFirst.lines, lsbFirst.lines);
  EXPECT_EQ(msbFirst.lines.size(), 5u);
}

TEST(T4Decoder, LineCountLimitsTheLines) {
  CodeStream s;
  s.Line({5}).Line({6}).Line({7});
  EXPECT_EQ(Decode(s, 1).lines.size(), 1u);
  EXPECT_EQ(Decode(s, 0).lines.size(), 1u);
  const WalkOutcome two = Decode(s, 2);
  EXPECT_EQ(two.stored, Entries({EOL_VALUE, 5, EOL_VALUE}));
}

TEST(T4Decoder, DataEndingMidLineDeliversThePartialLine) {
  CodeStream ended;
  ended.Line({40, 8});  // ends after a complete run: a final run of 0
  EXPECT_EQ(Decode(ended).stored, Entries({EOL_VALUE, 40, 8, 0, EOL_VALUE}));
  CodeStream midCode;
  midCode.Line({40}).MakeUp(false, 128).Zeros(7);  // a cut code word
  EXPECT_EQ(Decode(midCode).stored, Entries({EOL_VALUE, 40, 128, EOL_VALUE}));
}

TEST(T4Decoder, FinalOddByteIsNotUsed) {
  // The EOL and a white run of 2 ("0111") fill two bytes; a third byte
  // coding black 2 ("11") is dropped.
  CodeStream s;
  s.Eol().Run(true, 2).Run(false, 2);
  ASSERT_EQ(s.Bytes().size(), 3u);
  EXPECT_EQ(Decode(s, 100, 1, false).stored, Entries({EOL_VALUE, 2, 0, EOL_VALUE}));
  EXPECT_EQ(Decode(s, 100, 1, true).stored, Entries({EOL_VALUE, 2, 2, 0, EOL_VALUE}));
}

TEST(T4Decoder, EolInsideMakeUpRunStaysOpen) {
  CodeStream s;
  s.Eol().MakeUp(true, 64).Eol().Terminating(true, 1).Run(false, 2).Eol();
  const WalkOutcome out = Decode(s, 2);
  EXPECT_EQ(out.stored,
            Entries({EOL_VALUE, static_cast<int16_t>(64 + EOL_VALUE + 1), 2, EOL_VALUE}));
  EXPECT_EQ(out.result, DecodeError::LineTooLong);
}

struct ErrorCase {
  const char* name;
  DecodeError expected;
  CodeStream stream;
  WORD lineCount = 2;
};

TEST(T4Decoder, ErrorResults) {
  CodeStream tooLong;
  tooLong.Line({5000}).Eol(0);
  CodeStream negative;
  negative.Eol();
  for (int k = 0; k < 13; ++k) negative.MakeUp(true, 2560);  // 33280 wraps
  negative.Terminating(true, 0).Eol();
  CodeStream manyRuns;
  manyRuns.Eol();
  for (int k = 0; k < 3456; ++k) manyRuns.Terminating(k % 2 == 0, 1);
  CodeStream justFits;  // 3455 runs and the mark
  justFits.Eol();
  for (int k = 0; k < 3455; ++k) justFits.Terminating(k % 2 == 0, 1);
  justFits.Eol();
  CodeStream laterLineConverts;
  laterLineConverts.Line({5000}).Line({10});
  const ErrorCase cases[] = {
      {"run longer than the line", DecodeError::LineTooLong, tooLong},
      {"accumulated run wraps negative", DecodeError::NegativeRun, negative},
      {"run list full", DecodeError::TooManyRuns, manyRuns},
      {"run list just fits", DecodeError::None, justFits},
      {"a later line converts", DecodeError::None, laterLineConverts, 3},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WalkOutcome out = Decode(c.stream, c.lineCount);
    EXPECT_EQ(out.result, c.expected);
    const WalkOutcome walked = ReferenceWalk(c.stream.EvenBytes(), c.lineCount, 1);
    EXPECT_EQ(walked.result, c.expected);
  }
  // The rejected line is stored but not delivered.
  const WalkOutcome out = Decode(tooLong, 2);
  EXPECT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.stored, Entries({EOL_VALUE, 5000, EOL_VALUE}));
}

// One coded line followed by an EOL: what the decoder makes of it.
WalkOutcome OneLine(const std::vector<int>& runs) {
  return Decode(CodeStream().Line(runs).Eol(), 2);
}

TEST(T4PackLine, PartialLastByteKeepsItsPixels) {
  const WalkOutcome out = OneLine({10, 3});  // 00000000 00111|111
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_EQ(out.lines[1].bits[0], 0x00);
  EXPECT_EQ(out.lines[1].bits[1], 0x3F);
  EXPECT_EQ(OneLine({1001}).lines.at(1).bits[125], 0x7F);  // the 1001st pixel is white
  const WalkOutcome mixed = OneLine({3, 2, 4, 7});         // 000 11 0000 1111111|
  EXPECT_EQ(mixed.lines.at(1).bits[0], 0x18);
  EXPECT_EQ(mixed.lines.at(1).bits[1], 0x7F);
}

TEST(T4PackLine, RoomOfTheLine) {
  EXPECT_EQ(OneLine({4096}).result, DecodeError::None);
  EXPECT_EQ(OneLine({4096, 1}).result, DecodeError::LineTooLong);
  EXPECT_EQ(OneLine({4097}).result, DecodeError::LineTooLong);
  // Pending bits do not count against the room: 5 + 4096 fits.
  const WalkOutcome over = OneLine({5, 4096, 0});
  EXPECT_EQ(over.result, DecodeError::None);
  ASSERT_EQ(over.lines.size(), 2u);
  EXPECT_EQ(over.lines[1].bits[0], 0x07);
  EXPECT_EQ(over.lines[1].bits[511], 0xFF);
  const WalkOutcome tooFar = OneLine({5, 4096, 1});
  EXPECT_EQ(tooFar.result, DecodeError::LineTooLong);
  EXPECT_EQ(tooFar.lines.size(), 1u);
}

class T4DecodeStream : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ClearRecords();
    orvanta::testing::ClearFaults();
    CapturedLines().clear();
    g_ViewerState.printingFlag = false;
  }
  void TearDown() override {
    orvanta::testing::ClearFaults();
    g_ViewerState.printingFlag = false;
    FreeRunStore(g_ViewerState.FaxDocument.runStore);
  }
};

TEST_F(T4DecodeStream, MissingPathOrFile) {
  EXPECT_EQ(DecodeT4Stream(nullptr, 0, 10, 1, &CapturingSink), Outcome::Failed);
  const std::string missing = ::testing::TempDir() + "no_such_fax.t4";
  EXPECT_EQ(DecodeT4Stream(missing.c_str(), 0, 10, 1, &CapturingSink), Outcome::Failed);
  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            "Fichier d'entr\xE9"
            "e pas donn\xE9");
  EXPECT_TRUE(boxes[0].nullCaption);
  EXPECT_EQ(boxes[0].owner, g_ViewerState.mainWindow);
  EXPECT_EQ(boxes[1].text, missing);
  EXPECT_EQ(boxes[1].caption, "Ouverture fichier impossible.");
  EXPECT_EQ(boxes[1].style, MB_OK);
  EXPECT_TRUE(CapturedLines().empty());
}

TEST_F(T4DecodeStream, BufferThatCannotBeObtained) {
  const std::string path = WriteTempFile("t4_alloc.bin", CodeStream().Line({8}).Bytes());
  const char* texts[] = {"Impossible d'allouer le buffer T4buff.",
                         "Impossible d'allouer le buffer runbuff",
                         "Impossible d'allouer le buffer bitbuf."};
  for (int skip = 0; skip < 3; ++skip) {
    orvanta::testing::ClearRecords();
    orvanta::testing::InjectFault(Fault::LocalAlloc, skip);
    const int openBefore = orvanta::testing::OpenFileCount();
    EXPECT_EQ(DecodeT4Stream(path.c_str(), 0, 10, 1, &CapturingSink), Outcome::Failed);
    EXPECT_EQ(orvanta::testing::OpenFileCount(), openBefore);
    const auto boxes = orvanta::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, texts[skip]);
    EXPECT_TRUE(boxes[0].nullCaption);
  }
  EXPECT_TRUE(CapturedLines().empty());
}

TEST_F(T4DecodeStream, ErrorCodeIsShownAndTheCallSucceeds) {
  const std::string path = WriteTempFile("t4_err.bin", CodeStream().Line({5000}).Bytes());
  EXPECT_EQ(DecodeT4Stream(path.c_str(), 0, 10, 1, &CapturingSink), Outcome::Done);
  const auto boxes = orvanta::testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Erreur pendant le d\xE9"
            "codage.\nCode d'erreur = 15");
  EXPECT_TRUE(boxes[0].nullCaption);
}

TEST_F(T4DecodeStream, OffsetAndRunStore) {
  std::vector<uint8_t> bytes(37, 0xA5);
  const std::vector<uint8_t> coded = CodeStream().Line({100, 28}).Line({1728}).EvenBytes();
  bytes.insert(bytes.end(), coded.begin(), coded.end());
  const std::string path = WriteTempFile("t4_offset.bin", bytes);
  EXPECT_EQ(DecodeT4Stream(path.c_str(), 37, 3, 1, &CapturingSink), Outcome::Done);
  EXPECT_TRUE(orvanta::testing::MessageBoxes().empty());
  EXPECT_EQ(CapturedLines().size(), 3u);
  EXPECT_EQ(StoredRuns(g_ViewerState.FaxDocument.runStore),
            Entries({EOL_VALUE, 100, 28, EOL_VALUE, 1728, 0, EOL_VALUE}));
}

TEST_F(T4DecodeStream, PrintingLeavesTheRunStoreAlone) {
  const std::string shown = WriteTempFile("t4_shown.bin", CodeStream().Line({64, 1}).Bytes());
  const std::string printed =
      WriteTempFile("t4_printed.bin", CodeStream().Line({9}).Line({9}).Bytes());
  ASSERT_EQ(DecodeT4Stream(shown.c_str(), 0, 2, 1, &CapturingSink), Outcome::Done);
  const std::vector<int16_t> before = StoredRuns(g_ViewerState.FaxDocument.runStore);
  g_ViewerState.printingFlag = true;
  ASSERT_EQ(DecodeT4Stream(printed.c_str(), 0, 5, 1, &CapturingSink), Outcome::Done);
  g_ViewerState.printingFlag = false;
  EXPECT_EQ(StoredRuns(g_ViewerState.FaxDocument.runStore), before);
  EXPECT_EQ(g_ViewerState.FaxDocument.runStore.entryCount, before.size());
}

TEST_F(T4DecodeStream, OddStripInsideTheListKeepsItsBits) {
  const std::vector<uint8_t> coded = CodeStream().Line({1, 2, 3, 4}).Line({77}).Eol().Bytes();
  // Split after an odd number of bytes, the pieces swapped in the file.
  const size_t cut = 3;
  std::vector<uint8_t> file(coded.begin() + cut, coded.end());
  file.insert(file.end(), coded.begin(), coded.begin() + cut);
  const std::string path = WriteTempFile("t4_strips.bin", file);
  const uint32_t tail = static_cast<uint32_t>(coded.size() - cut);
  ASSERT_EQ(
      DecodeT4Stream(path.c_str(), {{tail, cut}, {0, tail}, {1u << 30, 10}}, 10, 1, &CapturingSink),
      Outcome::Done);
  EXPECT_EQ(StoredRuns(g_ViewerState.FaxDocument.runStore),
            Entries({EOL_VALUE, 1, 2, 3, 4, EOL_VALUE, 77, EOL_VALUE, 0, EOL_VALUE}));
}

// pbmtog3 codes a page; our lines from 1 on are the page's rows.
TEST(T4DecoderOracle, PbmToG3PageDecodesToItsRows) {
  const std::string dir = ::testing::TempDir();
  const std::string pbm = dir + "t4_oracle.pbm";
  const std::string g3 = dir + "t4_oracle.g3";
  const std::string make =
      "pbmtext -builtin fixed 'Orvanta 1728 pixels: lignes' 2>/dev/null"
      " | pnmpad -width 1728 -height 64 | pnmnoraw 2>/dev/null > " +
      pbm +
      ".txt; pgmnoise 1728 40 2>/dev/null | pamditherbw -threshold 2>/dev/null"
      " | pnmcat -tb " +
      pbm +
      ".txt - 2>/dev/null | pnmtopnm 2>/dev/null"
      " > " +
      pbm + " && pbmtog3 " + pbm + " > " + g3;
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  std::ifstream in(pbm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  in.get();
  ASSERT_EQ(magic, "P4");
  ASSERT_EQ(width, 1728);
  const size_t rowBytes = 216;
  std::vector<char> rows(rowBytes * static_cast<size_t>(height));
  in.read(rows.data(), static_cast<std::streamsize>(rows.size()));
  ASSERT_TRUE(in);

  const WalkOutcome out = ProductionDecode(g3, static_cast<WORD>(height + 1), 1);
  EXPECT_EQ(out.result, DecodeError::None);
  ASSERT_EQ(out.lines.size(), static_cast<size_t>(height + 1));
  for (int r = 0; r < height; ++r) {
    const DeliveredLine& line = out.lines[static_cast<size_t>(r + 1)];
    ASSERT_EQ(line.number, r + 1);
    ASSERT_EQ(
        0, std::memcmp(line.bits.data(), rows.data() + rowBytes * static_cast<size_t>(r), rowBytes))
        << "row " << r;
  }
}

}  // namespace
