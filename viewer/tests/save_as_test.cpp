// Save As: the copy is the file byte for byte, in one piece or in chunks,
// every failure has its message and leaves the target as it was, and a
// copy onto the file itself loses nothing.
#include "viewer/shell/save_as.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "orvanta/testing.h"
#include "platform/tests/support/small_disk.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/tests/idle_steps.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using idle_steps::Script;
using test_support::SmallDisk;

const std::string kCannotOpenSource = "Cannot open source file.\nUnable to save file.";
const std::string kCannotCreateTarget = "Cannot create target file.\nUnable to save file.";
const std::string kNoMemory = "Not enough memory to copy file.\nUnable to save file.";

std::string Sample() { return std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif"; }

class SaveAsTest : public FaxTest {
 protected:
  void SetUp() override {
    FaxTest::SetUp();
    orvanta::testing::ResetWindowing();
    RegisterViewerModule();
    WriteFile(Drive("LETTER.TIF"), ReadFile(Sample()));
  }
  void TearDown() override {
    idle_steps::Finish();
    orvanta::testing::SetGlobalMemoryLimit(0);
    orvanta::testing::ResetWindowing();
    FaxTest::TearDown();
  }
  // The host path of a file in the root of drive C:.
  std::string Drive(const std::string& name) const { return Path("session/drive_c/" + name); }
  // The bytes of a file of drive C:, found in any case; "" when missing.
  std::string ReadDrive(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(Path("session/drive_c")))
      if (lstrcmpi(entry.path().filename().c_str(), name.c_str()) == 0)
        return ReadFile(entry.path().string());
    return "";
  }

  // Leaves `spare` bytes of global memory to be had.
  static void LeaveSpare(DWORD spare) {
    orvanta::testing::SetGlobalMemoryLimit(0x7FFFFFFF);
    const DWORD inUse = 0x7FFFFFFF - GetFreeSpace(0);
    orvanta::testing::SetGlobalMemoryLimit(inUse + spare);
  }
};

TEST_F(SaveAsTest, CopyIsTheFileByteForByteWholeOrInChunks) {
  // 100000 bytes with only a 31744-byte block to spare go in four chunks.
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 + i / 251);
  const std::string big = Write("big.bin", bytes);
  struct Case {
    const char* name;
    std::string source;
    DWORD spare;  // 0: no cap
  };
  const Case cases[] = {
      {"tiff whole", Sample(), 0},
      {"tiff in chunks", Sample(), 20000},
      {"tiff in the smallest chunks", Sample(), 2048 + 512},
      {"100000 bytes in chunks", big, 40000},
      {"empty file", Write("empty.bin", ""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = Path("copy.bin");
    WriteFile(target, "old content that is longer than nothing");
    const int blocks = orvanta::testing::LiveGlobalBlocks();
    if (c.spare != 0) LeaveSpare(c.spare);
    EXPECT_EQ(CopyFaxFile(c.source.c_str(), target.c_str()), Outcome::Done);
    orvanta::testing::SetGlobalMemoryLimit(0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(RunShell("cmp -s " + Quote(c.source) + " " + Quote(target)), 0);
    EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
    EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
  }
  ASSERT_EQ(CopyFaxFile(Sample().c_str(), Path("copy.tif").c_str()), Outcome::Done);
  int status = -1;
  const std::string info = RunCapture("tiffinfo " + Quote(Path("copy.tif")) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << info;
  EXPECT_NE(info.find("Image Width: 1728"), std::string::npos) << info;
}

TEST_F(SaveAsTest, ChunksAreTheBlockLessOneKilobyte) {
  // A 31744-byte block to spare, and the fourth write fails: three chunks
  // of 30720 bytes carry 92160 bytes, and not one more.
  struct Case {
    size_t bytes;
    Outcome outcome;
  };
  for (const Case& c : {Case{3 * 30720, Outcome::Done}, Case{3 * 30720 + 1, Outcome::Failed}}) {
    SCOPED_TRACE(c.bytes);
    const std::string target = Path("copy" + std::to_string(c.bytes) + ".bin");
    orvanta::testing::ClearRecords();
    const std::string source = Write("big.bin", std::string(c.bytes, 'x'));
    LeaveSpare(40000);
    orvanta::testing::InjectFault(orvanta::testing::Fault::FileWrite, 3);
    EXPECT_EQ(CopyFaxFile(source.c_str(), target.c_str()), c.outcome);
    orvanta::testing::ClearFaults();
    orvanta::testing::SetGlobalMemoryLimit(0);
    if (c.outcome == Outcome::Done) {
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_EQ(ReadFile(target), ReadFile(source));
    } else {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCannotCreateTarget});
      EXPECT_FALSE(FileExists(target)) << "no part of a copy is left";
    }
  }
}

TEST_F(SaveAsTest, FailuresShowTheirMessageAndReportFailure) {
  using orvanta::testing::Fault;
  struct Case {
    const char* name;
    std::string source, target;
    DWORD spare;
    std::optional<Fault> fault;
    int skip;
    std::string message;
  };
  const std::string source = Sample();
  const std::string big = Write("big.bin", std::string(100000, 'x'));
  const std::string target = Path("copy.tif");
  const Case cases[] = {
      {"missing source", Path("none.tif"), target, 0, std::nullopt, 0, kCannotOpenSource},
      {"target folder missing", source, Path("no/such/dir/copy.tif"), 0, std::nullopt, 0,
       kCannotCreateTarget},
      {"target folder missing, in chunks", source, Path("no/dir/copy.tif"), 20000, std::nullopt, 0,
       kCannotCreateTarget},
      {"no memory at all", source, target, 1024, std::nullopt, 0, kNoMemory},
      {"disk full, whole", source, target, 0, Fault::FileWrite, 0, kCannotCreateTarget},
      {"disk full, in chunks", big, target, 40000, Fault::FileWrite, 1, kCannotCreateTarget},
      {"read error, in chunks", big, target, 40000, Fault::FileRead, 1, kCannotOpenSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvanta::testing::ClearRecords();
    const int blocks = orvanta::testing::LiveGlobalBlocks();
    if (c.spare != 0) LeaveSpare(c.spare);
    if (c.fault) orvanta::testing::InjectFault(*c.fault, c.skip);
    EXPECT_EQ(CopyFaxFile(c.source.c_str(), c.target.c_str()), Outcome::Failed);
    orvanta::testing::ClearFaults();
    orvanta::testing::SetGlobalMemoryLimit(0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
    EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
  }
}

TEST_F(SaveAsTest, ADiskThatFillsUpLeavesTheReplacedFileAsItWas) {
  // The fax does not fit beside the file it is to replace.
  std::string old;
  for (int i = 0; old.size() < 3000; ++i) old += "old fax " + std::to_string(i) + "\n";
  ASSERT_GT(ReadFile(Sample()).size(), 16384u);
  for (const DWORD spare : {0u, 20000u}) {
    SCOPED_TRACE(spare != 0 ? "in chunks" : "whole");
    orvanta::testing::ClearRecords();
    const SmallDisk disk(Path("small"), 16384);
    const std::string target = Path("small/OLD.TIF");
    WriteFile(target, old);
    if (spare != 0) LeaveSpare(spare);
    EXPECT_EQ(CopyFaxFile(Sample().c_str(), target.c_str()), Outcome::Failed);
    orvanta::testing::SetGlobalMemoryLimit(0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCannotCreateTarget});
    EXPECT_TRUE(ReadFile(target) == old);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Path("small")))
      ++files;
    EXPECT_EQ(files, 1u) << "the unfinished copy is left beside it";
    EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
  }
}

TEST_F(SaveAsTest, CopyOntoTheFileItselfLosesNothing) {
  const std::string original = ReadFile(Drive("LETTER.TIF"));
  for (const char* target : {"C:\\LETTER.TIF", "c:\\letter.tif", "C:\\FAX\\..\\LETTER.TIF"}) {
    for (DWORD spare : {0u, 20000u}) {
      SCOPED_TRACE(std::string(target) + (spare != 0 ? " in chunks" : ""));
      if (spare != 0) LeaveSpare(spare);
      EXPECT_EQ(CopyFaxFile("C:\\LETTER.TIF", target), Outcome::Done);
      orvanta::testing::SetGlobalMemoryLimit(0);
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_TRUE(ReadFile(Drive("LETTER.TIF")) == original);
    }
  }
}

TEST_F(SaveAsTest, DialogOffersTheFilesKindAndTheCopyBecomesTheOpenFile) {
  struct Case {
    int16_t kind;
    const char* source;
    const char* filter;
    const char* target;
  };
  WriteFile(Drive("PAGE.T4"), "raw data");
  const Case cases[] = {
      {kFileKindTiff, "C:\\LETTER.TIF", "TIFF files (*.tif)", "C:\\COPY.TIF"},
      {kFileKindRawFirst, "C:\\PAGE.T4", "T4 files (*.t4)", "C:\\COPY.T4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    g_ViewerState.FaxDocument.fileKind = c.kind;
    lstrcpy(g_ViewerState.FaxDocument.filePath, c.source);
    const std::string filter = c.filter;
    idle_steps::Start({
        [filter] {
          EXPECT_EQ(idle_steps::ControlText(cmb1), filter);
          EXPECT_EQ(SendDlgItemMessage(GetActiveWindow(), cmb1, CB_GETCOUNT, 0, 0), 1);
        },
        Script(std::string("type ") + c.target),
        Script("click 1"),
    });
    EXPECT_EQ(SaveAs(0, g_ViewerState.FaxDocument), Outcome::Done);
    EXPECT_TRUE(idle_steps::Finish());
    EXPECT_EQ(lstrcmpi(g_ViewerState.FaxDocument.filePath, c.target), 0)
        << g_ViewerState.FaxDocument.filePath;
    const std::string copy = ReadDrive(std::string(c.target).substr(3));
    EXPECT_TRUE(copy == ReadDrive(std::string(c.source).substr(3)) && !copy.empty());
  }
}

TEST_F(SaveAsTest, ANewFileIsMadeAsTypedAndAnExistingOneFoundInAnyCase) {
  lstrcpy(g_ViewerState.FaxDocument.filePath, "C:\\LETTER.TIF");
  WriteFile(Drive("OLD.TIF"), "keep me not");
  for (const char* typed : {"c:\\new.tif", "c:\\old.tif"}) {
    SCOPED_TRACE(typed);
    std::vector<idle_steps::Step> steps = {Script(std::string("type ") + typed), Script("click 1")};
    // Only the existing file is asked about.
    if (std::string(typed) == "c:\\old.tif") steps.push_back(Script("answer Yes"));
    idle_steps::Start(steps);
    EXPECT_EQ(SaveAs(0, g_ViewerState.FaxDocument), Outcome::Done);
    EXPECT_TRUE(idle_steps::Finish());
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Path("session/drive_c")))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LETTER.TIF", "OLD.TIF", "new.tif"}));
  EXPECT_TRUE(ReadFile(Drive("new.tif")) == ReadFile(Sample()));
  EXPECT_TRUE(ReadFile(Drive("OLD.TIF")) == ReadFile(Sample()));
}

TEST_F(SaveAsTest, CancelCopiesNothingAndOtherRawKindsAreNotSaved) {
  lstrcpy(g_ViewerState.FaxDocument.filePath, "C:\\LETTER.TIF");
  idle_steps::Start({Script("type C:\\COPY.TIF"), Script("click 2")});
  EXPECT_EQ(SaveAs(0, g_ViewerState.FaxDocument), Outcome::Done);
  EXPECT_TRUE(idle_steps::Finish());
  EXPECT_STREQ(g_ViewerState.FaxDocument.filePath, "C:\\LETTER.TIF");
  EXPECT_EQ(ReadDrive("COPY.TIF"), "");

  // No dialog at all: a waiting session would fail the test.
  idle_steps::Start({});
  for (int16_t kind = kFileKindRawFirst + 1; kind <= kFileKindRawLast; ++kind) {
    g_ViewerState.FaxDocument.fileKind = kind;
    EXPECT_EQ(SaveAs(0, g_ViewerState.FaxDocument), Outcome::Failed) << kind;
  }
  EXPECT_TRUE(idle_steps::Finish());
  EXPECT_STREQ(g_ViewerState.FaxDocument.filePath, "C:\\LETTER.TIF");
}

TEST_F(SaveAsTest, ExistingTargetIsReplacedOnlyWhenTheUserSaysSo) {
  lstrcpy(g_ViewerState.FaxDocument.filePath, "C:\\LETTER.TIF");
  WriteFile(Drive("OLD.TIF"), "keep me");
  struct Case {
    const char* answer;
    bool replaced;
  };
  for (const Case& c : {Case{"No", false}, Case{"Yes", true}}) {
    SCOPED_TRACE(c.answer);
    orvanta::testing::ClearRecords();
    std::vector<idle_steps::Step> steps = {Script("type C:\\OLD.TIF"), Script("click 1"),
                                           Script(std::string("answer ") + c.answer)};
    if (!c.replaced) steps.push_back(Script("click 2"));
    idle_steps::Start(steps);
    EXPECT_EQ(SaveAs(0, g_ViewerState.FaxDocument), Outcome::Done);
    EXPECT_TRUE(idle_steps::Finish());
    const auto boxes = orvanta::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("already exists"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(ReadDrive("OLD.TIF") == ReadFile(Sample()), c.replaced);
    EXPECT_EQ(
        lstrcmpi(g_ViewerState.FaxDocument.filePath, c.replaced ? "C:\\OLD.TIF" : "C:\\LETTER.TIF"),
        0);
  }
}

}  // namespace
