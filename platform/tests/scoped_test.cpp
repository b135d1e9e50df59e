// The scope guards give back what they hold exactly once: at the end of the
// scope, never after Release(), and only from the guard a move left it in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "orvanta/host.h"
#include "orvanta/scoped.h"
#include "orvanta/testing.h"

namespace {

using orvanta::testing::LiveGdiObjects;
using orvanta::testing::LiveGlobalBlocks;
using orvanta::testing::OpenFileCount;

TEST(ScopedGuards, FilesCloseOnceAtTheEndOfTheirScopeOrOfTheGuardTheyMovedTo) {
  orvanta::SetSessionRoot("");  // the test's own, whatever an earlier test chose
  const std::string path = "C:\\SCOPED.TMP";
  const int open = OpenFileCount();
  {
    orvanta::DosFile file(_lcreat(path.c_str(), 0));
    ASSERT_TRUE(file.IsOpen());
    orvanta::DosFile moved(std::move(file));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(OpenFileCount(), open + 1);
  }
  EXPECT_EQ(OpenFileCount(), open);

  orvanta::DosFile file(_lopen(path.c_str(), OF_READ));
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.Close(), HFILE_ERROR) << "nothing left to close";
  const HFILE kept = orvanta::DosFile(_lopen(path.c_str(), OF_READ)).Release();
  EXPECT_EQ(OpenFileCount(), open + 1);
  _lclose(kept);
  _unlink(path.c_str());
}

TEST(ScopedGuards, BlocksAreUnlockedAndFreed) {
  const int live = LiveGlobalBlocks();
  {
    orvanta::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, 16));
    {
      orvanta::GlobalLockGuard<char> data(block.Get());
      ASSERT_TRUE(data);
      EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(block.Get()) & GMEM_LOCKCOUNT, 0u);
    EXPECT_FALSE(orvanta::GlobalLockGuard<char>(0)) << "no block, no pointer";
  }
  EXPECT_EQ(LiveGlobalBlocks(), live);
}

TEST(ScopedGuards, SelectionsComeBackAndObjectsAndDcsAreDeleted) {
  const int live = LiveGdiObjects();
  {
    orvanta::OwnedDc dc(CreateCompatibleDC(0));
    orvanta::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    const HGDIOBJ stock = GetStockObject(BLACK_PEN);
    {
      orvanta::SelectedObject selected(dc.Get(), pen.Get());
      EXPECT_EQ(selected.Previous(), stock);
      EXPECT_EQ(SelectObject(dc.Get(), pen.Get()), pen.Get()) << "the pen is in the DC";
    }
    EXPECT_EQ(SelectObject(dc.Get(), stock), stock) << "the stock pen came back";
  }
  EXPECT_EQ(LiveGdiObjects(), live);
}

}  // namespace
