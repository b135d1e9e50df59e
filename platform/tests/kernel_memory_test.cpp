// Global and local memory: lock counts and flags, refused handles, zero
// filling, large blocks, the memory cap, discarding and injected failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvanta/testing.h"
#include "win16/kernel.h"

namespace {

using orvanta::testing::ClearFaults;
using orvanta::testing::Fault;
using orvanta::testing::InjectFault;
using orvanta::testing::LiveGlobalBlocks;
using orvanta::testing::SetGlobalMemoryLimit;

class KernelMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearFaults();
    SetGlobalMemoryLimit(0);
    live_ = LiveGlobalBlocks();
  }
  void TearDown() override {
    ClearFaults();
    SetGlobalMemoryLimit(0);
    EXPECT_EQ(LiveGlobalBlocks(), live_) << "global blocks leaked";
  }

  // Caps global memory so that exactly `bytes` more can be had.
  static void LeaveFree(DWORD bytes) {
    SetGlobalMemoryLimit(0x7FFFFFFF);
    const DWORD inUse = 0x7FFFFFFF - GetFreeSpace(0);
    SetGlobalMemoryLimit(inUse + bytes);
  }

  int live_ = 0;
};

bool AllBytesAre(const void* data, size_t from, size_t to, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = from; i < to; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

TEST_F(KernelMemory, LockCountIsTheLowByteOfTheFlags) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE, 64);
  ASSERT_NE(block, 0);
  EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE | GMEM_DDESHARE);
  EXPECT_EQ(GlobalSize(block), 64u);

  auto* first = static_cast<char*>(GlobalLock(block));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GlobalLock(block), first);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(first), block);
  EXPECT_EQ(GlobalHandle(first + 63), block);

  EXPECT_NE(GlobalUnlock(block), 0) << "still locked once";
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalUnlock(block), 0);
  EXPECT_EQ(GlobalUnlock(block), 0) << "unlocking an unlocked block";
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFree(block), 0);

  // A fixed block stays where it is and keeps no lock count.
  const HGLOBAL fixed = GlobalAlloc(GPTR, 8);
  ASSERT_NE(fixed, 0);
  ASSERT_NE(GlobalLock(fixed), nullptr);
  EXPECT_EQ(GlobalFlags(fixed), 0u);
  EXPECT_EQ(GlobalUnlock(fixed), 0);
  EXPECT_EQ(GlobalFree(fixed), 0);
}

TEST_F(KernelMemory, StaleForeignAndNullHandlesAreRefused) {
  const HGLOBAL freed = GlobalAlloc(GHND, 16);
  ASSERT_NE(freed, 0);
  ASSERT_EQ(GlobalFree(freed), 0);
  const HLOCAL local = LocalAlloc(LHND, 16);
  ASSERT_NE(local, 0);
  const HGLOBAL global = GlobalAlloc(GHND, 16);
  ASSERT_NE(global, 0);

  for (const HANDLE handle : {HANDLE{0}, freed, local}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    EXPECT_EQ(GlobalUnlock(handle), 0);
    EXPECT_EQ(GlobalSize(handle), 0u);
    EXPECT_EQ(GlobalFlags(handle), 0u);
    EXPECT_EQ(GlobalReAlloc(handle, 32, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalFree(handle), handle);
  }
  EXPECT_EQ(LocalLock(global), nullptr);
  EXPECT_EQ(LocalSize(global), 0u);
  EXPECT_EQ(LocalFree(global), global);
  EXPECT_EQ(LocalLock(freed), nullptr);
  EXPECT_EQ(GlobalHandle(nullptr), 0);
  int notABlock = 0;
  EXPECT_EQ(GlobalHandle(&notABlock), 0);

  EXPECT_EQ(LocalFree(local), 0);
  EXPECT_EQ(GlobalFree(global), 0);
}

TEST_F(KernelMemory, ReAllocKeepsContentAndZeroFillsGrowth) {
  const HGLOBAL block = GlobalAlloc(GHND, 100);
  ASSERT_NE(block, 0);
  auto* data = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(AllBytesAre(data, 0, 100, 0));
  std::memset(data, 0xAB, 100);
  GlobalUnlock(block);

  // Shrinking and growing again must not bring back the old bytes.
  ASSERT_EQ(GlobalReAlloc(block, 40, GMEM_MOVEABLE), block);
  ASSERT_EQ(GlobalReAlloc(block, 300000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 300000u);
  data = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(AllBytesAre(data, 0, 40, 0xAB));
  EXPECT_TRUE(AllBytesAre(data, 40, 300000, 0));
  GlobalUnlock(block);

  // Flags only: the size argument is ignored.
  ASSERT_EQ(GlobalReAlloc(block, 1, GMEM_MODIFY | GMEM_DISCARDABLE), block);
  EXPECT_EQ(GlobalSize(block), 300000u);
  EXPECT_EQ(GlobalFlags(block), GMEM_DISCARDABLE);
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(KernelMemory, BlocksLargerThan64KAreUsable) {
  for (const DWORD size : {DWORD{200 * 1024}, DWORD{1536 * 1024}}) {
    SCOPED_TRACE(size);
    const HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), size);
    auto* data = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(data, nullptr);
    for (DWORD i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 7);
    EXPECT_EQ(data[size - 1], static_cast<unsigned char>((size - 1) * 7));
    EXPECT_EQ(GlobalHandle(data + size - 1), block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
  }
}

TEST_F(KernelMemory, EmptyBlocksAndDiscarding) {
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
  const HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(GlobalFlags(empty), GMEM_DISCARDABLE | GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(empty), nullptr);
  ASSERT_EQ(GlobalReAlloc(empty, 10, GMEM_MOVEABLE), empty);
  EXPECT_EQ(GlobalFlags(empty), GMEM_DISCARDABLE);
  ASSERT_NE(GlobalLock(empty), nullptr);
  EXPECT_EQ(GlobalReAlloc(empty, 0, GMEM_MOVEABLE), 0) << "a locked block is not discarded";
  GlobalUnlock(empty);
  ASSERT_EQ(GlobalReAlloc(empty, 0, GMEM_MOVEABLE), empty);
  EXPECT_EQ(GlobalFlags(empty), GMEM_DISCARDABLE | GMEM_DISCARDED);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_EQ(GlobalFree(empty), 0);

  for (const UINT flags : {GMEM_FIXED, GMEM_MOVEABLE}) {
    const HGLOBAL kept = GlobalAlloc(flags, 10);
    EXPECT_EQ(GlobalReAlloc(kept, 0, GMEM_MOVEABLE), 0) << "only discardable blocks are discarded";
    EXPECT_EQ(GlobalSize(kept), 10u);
    EXPECT_EQ(GlobalFree(kept), 0);
  }
}

TEST_F(KernelMemory, CapMakesAllocationsFailAndCompactReportsTheRest) {
  LeaveFree(100000);
  EXPECT_EQ(GlobalCompact(0), 100000u);
  const HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 60000);
  ASSERT_NE(first, 0);
  EXPECT_EQ(GlobalCompact(0), 40000u);
  EXPECT_EQ(GetFreeSpace(0), 40000u);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 40001), 0);
  EXPECT_EQ(GlobalReAlloc(first, 100001, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalSize(first), 60000u) << "a failed ReAlloc leaves the block";

  // Discardable blocks make room when more is asked for than is free.
  const HGLOBAL cache = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 30000);
  ASSERT_NE(cache, 0);
  EXPECT_EQ(GlobalCompact(0), 10000u);
  EXPECT_EQ(GlobalCompact(20000), 40000u);
  EXPECT_EQ(GlobalFlags(cache), GMEM_DISCARDABLE | GMEM_DISCARDED);
  EXPECT_EQ(GlobalLock(cache), nullptr);

  ASSERT_EQ(GlobalReAlloc(first, 100000, GMEM_MOVEABLE), first);
  EXPECT_EQ(GlobalCompact(0), 0u);
  EXPECT_EQ(GlobalFree(first), 0);
  EXPECT_EQ(GlobalFree(cache), 0);
  EXPECT_EQ(GlobalCompact(0), 100000u);

  // Without a cap the figure is large enough for a page and its views.
  SetGlobalMemoryLimit(0);
  EXPECT_GE(GlobalCompact(0), 7168000u);
  EXPECT_GE(GetFreeSpace(0), GlobalCompact(0));
}

TEST_F(KernelMemory, InjectedFaults) {
  // The second allocation fails, the first and third succeed.
  InjectFault(Fault::GlobalAlloc, 1);
  const HGLOBAL a = GlobalAlloc(GHND, 8);
  EXPECT_EQ(GlobalAlloc(GHND, 8), 0);
  const HGLOBAL b = GlobalAlloc(GHND, 8);
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);

  InjectFault(Fault::GlobalAlloc);
  EXPECT_EQ(GlobalReAlloc(a, 4, GMEM_MOVEABLE), a) << "shrinking needs no allocation";
  EXPECT_EQ(GlobalReAlloc(a, 16, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalSize(a), 4u);

  InjectFault(Fault::GlobalReAlloc);
  EXPECT_EQ(GlobalReAlloc(a, 2, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalReAlloc(a, 2, GMEM_MOVEABLE), a);

  InjectFault(Fault::GlobalLock);
  EXPECT_EQ(GlobalLock(b), nullptr);
  EXPECT_EQ(GlobalFlags(b) & GMEM_LOCKCOUNT, 0u);
  EXPECT_NE(GlobalLock(b), nullptr);
  GlobalUnlock(b);

  InjectFault(Fault::LocalAlloc);
  EXPECT_EQ(LocalAlloc(LPTR, 6), 0);
  const HLOCAL local = LocalAlloc(LPTR, 6);
  ASSERT_NE(local, 0);
  InjectFault(Fault::LocalLock);
  EXPECT_EQ(LocalLock(local), nullptr);
  EXPECT_NE(LocalLock(local), nullptr);
  LocalUnlock(local);

  EXPECT_EQ(LocalFree(local), 0);
  EXPECT_EQ(GlobalFree(a), 0);
  EXPECT_EQ(GlobalFree(b), 0);
}

TEST_F(KernelMemory, LocalBlocks) {
  const HLOCAL big = LocalAlloc(LHND, 65535);
  ASSERT_NE(big, 0);
  EXPECT_EQ(LocalSize(big), 65535u);
  auto* data = static_cast<unsigned char*>(LocalLock(big));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(AllBytesAre(data, 0, 65535, 0));
  EXPECT_EQ(LocalLock(big), data);
  EXPECT_EQ(LocalFlags(big) & LMEM_LOCKCOUNT, 2u);
  EXPECT_NE(LocalUnlock(big), 0);
  EXPECT_EQ(LocalUnlock(big), 0);
  EXPECT_EQ(LocalUnlock(big), 0);

  const HLOCAL small = LocalAlloc(LHND, 6);
  ASSERT_NE(small, 0);
  std::memset(LocalLock(small), 0x11, 6);
  LocalUnlock(small);
  ASSERT_EQ(LocalReAlloc(small, 20, LMEM_MOVEABLE | LMEM_ZEROINIT), small);
  data = static_cast<unsigned char*>(LocalLock(small));
  EXPECT_TRUE(AllBytesAre(data, 0, 6, 0x11));
  EXPECT_TRUE(AllBytesAre(data, 6, 20, 0));
  LocalUnlock(small);
  EXPECT_GT(LocalCompact(0), 0u);

  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 0), 0);
  const HLOCAL empty = LocalAlloc(LMEM_MOVEABLE, 0);
  EXPECT_EQ(LocalFlags(empty), LMEM_DISCARDED);
  const HLOCAL fixed = LocalAlloc(LPTR, 4);
  ASSERT_NE(LocalLock(fixed), nullptr);
  EXPECT_EQ(LocalFlags(fixed), 0u) << "a fixed block keeps no lock count";
  EXPECT_EQ(LocalLock(empty), nullptr);

  for (const HLOCAL handle : {big, small, empty, fixed}) {
    EXPECT_EQ(LocalFree(handle), 0);
    EXPECT_EQ(LocalFree(handle), handle) << "freed twice";
  }
}

// The cap can come from the environment; it is read when the heap is first
// used, so the check runs in a fresh process.
TEST(KernelMemoryEnvironment, CapFromTheEnvironment) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("ORVANTA_GLOBAL_LIMIT", "12345", 1);
  EXPECT_EXIT(
      {
        const bool capped = GlobalCompact(0) == 12345 && GlobalAlloc(GMEM_FIXED, 12346) == 0 &&
                            GetFreeSpace(0) == 12345;
        std::_Exit(capped ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  unsetenv("ORVANTA_GLOBAL_LIMIT");
}

}  // namespace
