// The run store: reset, growth in steps, failures, and what a decode puts
// into it.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "orvanta/testing.h"
#include "viewer/decode/run_store.h"
#include "viewer/tests/reference_t4_walk.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/viewer_state.h"

namespace {

using orvanta::testing::Fault;

class RunStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { orvanta::testing::ClearFaults(); }
  void TearDown() override {
    orvanta::testing::ClearFaults();
    FreeRunStore(store);
  }
  RunStore store;
};

std::vector<int16_t> LineOfRuns(int count, int first) {
  std::vector<int16_t> runs(static_cast<size_t>(count));
  std::iota(runs.begin(), runs.end(), static_cast<int16_t>(first));
  runs.back() = EOL_VALUE;
  return runs;
}

TEST_F(RunStoreTest, ResetGivesAnEmptyZeroedBlock) {
  ASSERT_EQ(ResetRunStore(store), Outcome::Done);
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  ASSERT_EQ(ResetRunStore(store), Outcome::Done);  // the old block goes
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
  EXPECT_EQ(store.entryCount, 0u);
  EXPECT_EQ(store.capacity, kRunStoreInitialBytes);
  EXPECT_EQ(GlobalSize(store.block), kRunStoreInitialBytes);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(store.block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::count(bytes, bytes + kRunStoreInitialBytes, 0), kRunStoreInitialBytes);
  GlobalUnlock(store.block);
}

TEST_F(RunStoreTest, GrowsInStepsAndKeepsLinesInOrder) {
  ASSERT_EQ(ResetRunStore(store), Outcome::Done);
  std::vector<int16_t> expected;
  std::vector<uint32_t> capacities;
  for (int line = 0; line < 12; ++line) {
    const std::vector<int16_t> runs = LineOfRuns(3456, line * 7);
    ASSERT_EQ(AppendRuns(store, runs.data(), static_cast<uint32_t>(runs.size())), Outcome::Done);
    expected.insert(expected.end(), runs.begin(), runs.end());
    capacities.push_back(store.capacity);
  }
  EXPECT_EQ(store.entryCount, expected.size());
  EXPECT_EQ(StoredRuns(store), expected);
  // 6912 bytes a line: the block grows only when needed, by one step.
  for (size_t k = 0; k < capacities.size(); ++k) {
    const uint32_t needed = static_cast<uint32_t>((k + 1) * 6912);
    uint32_t capacity = kRunStoreInitialBytes;
    while (capacity < needed) capacity += kRunStoreGrowthBytes;
    EXPECT_EQ(capacities[k], capacity) << "after line " << k;
  }
  EXPECT_EQ(GlobalSize(store.block), store.capacity);
}

TEST_F(RunStoreTest, FailedEnlargementFreesTheStore) {
  ASSERT_EQ(ResetRunStore(store), Outcome::Done);
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  const std::vector<int16_t> runs = LineOfRuns(3456, 1);
  for (int k = 0; k < 5; ++k)
    ASSERT_EQ(AppendRuns(store, runs.data(), 3456), Outcome::Done);  // 34560 bytes
  orvanta::testing::InjectFault(Fault::GlobalReAlloc);
  EXPECT_EQ(AppendRuns(store, runs.data(), 3456), Outcome::Failed);
  EXPECT_EQ(store.block, 0);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks - 1);
  EXPECT_EQ(AppendRuns(store, runs.data(), 1), Outcome::Failed);
  ASSERT_EQ(ResetRunStore(store), Outcome::Done);
  EXPECT_EQ(store.entryCount, 0u);
  EXPECT_EQ(AppendRuns(store, runs.data(), 3456), Outcome::Done);
}

TEST_F(RunStoreTest, NoBlockOrNoLock) {
  orvanta::testing::InjectFault(Fault::GlobalAlloc);
  EXPECT_EQ(ResetRunStore(store), Outcome::Failed);
  EXPECT_EQ(store.block, 0);
  const int16_t mark = EOL_VALUE;
  EXPECT_EQ(AppendRuns(store, &mark, 1), Outcome::Failed);
  ASSERT_EQ(ResetRunStore(store), Outcome::Done);
  orvanta::testing::InjectFault(Fault::GlobalLock);
  EXPECT_EQ(AppendRuns(store, &mark, 1), Outcome::Failed);
  EXPECT_EQ(store.entryCount, 0u);
}

// A page of dense lines: the store outgrows its first block and ends up
// with exactly the reference walk's entries, line 0 first.
TEST(RunStoreDecode, DensePageGrowsTheStore) {
  CodeStream s;
  for (int line = 0; line < 600; ++line) {
    std::vector<int> runs(40, line % 5 + 1);
    s.Line(runs);
  }
  const std::vector<uint8_t> bytes = s.EvenBytes();
  const std::string path = WriteTempFile("run_store_page.bin", bytes);
  CapturedLines().clear();
  ASSERT_EQ(DecodeT4Stream(path.c_str(), 0, 1000, 1, &CapturingSink), Outcome::Done);
  const RunStore& shown = g_ViewerState.FaxDocument.runStore;
  EXPECT_GT(shown.capacity, kRunStoreInitialBytes);
  const std::vector<int16_t> stored = StoredRuns(shown);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0], EOL_VALUE);
  EXPECT_EQ(stored, ReferenceWalk(bytes, 1000, 1).stored);
  FreeRunStore(g_ViewerState.FaxDocument.runStore);
  CapturedLines().clear();
}

}  // namespace
