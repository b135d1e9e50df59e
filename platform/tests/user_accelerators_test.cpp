// Accelerators: character and virtual-key entries, modifiers, and what a
// greyed menu item does to its accelerator.
#include <gtest/gtest.h>

#include "orvanta/input.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

constexpr WORD kOpen = 100, kSave = 101, kNext = 300, kQuit = 400;

const MenuItemTemplate kFileItems[] = {
    {"&Open...\tCtrl+O", kOpen, 0, nullptr, 0},
    {"&Save\tCtrl+S", kSave, MF_GRAYED, nullptr, 0},
};
const MenuItemTemplate kBar[] = {{"&File", 0, MF_POPUP, kFileItems, 2}};
const MenuResource kMenus[] = {{"M", kBar, 1, 0}};
const AcceleratorEntry kKeys[] = {
    {FVIRTKEY | FCONTROL, 'O', kOpen},
    {FVIRTKEY | FCONTROL, 'S', kSave},
    {FVIRTKEY, VK_NEXT, kNext},
    {0, 'q', kQuit},
};
const AcceleratorResource kTables[] = {{"TDEMO", kKeys, 4, 0}};

class AcceleratorTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    resources_.menus = kMenus;
    resources_.menuCount = 1;
    resources_.accelerators = kTables;
    resources_.acceleratorCount = 1;
    instance_ = RegisterModule("ACCDEMO", &resources_);
    window_ = CreateWindow("TESTWND", "A", WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, 0,
                           LoadMenu(instance_, "M"), kInstance, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(window_);
    table_ = LoadAccelerators(instance_, "tdemo");
    Pump();
    Log().clear();
  }
  void TearDown() override {
    DestroyMenu(GetMenu(window_));
    WindowTest::TearDown();
    UnregisterModule(instance_);
  }
  // The program's loop: accelerators first.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (TranslateAccelerator(window_, table_, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  void Chord(int modifier, int key) {
    if (modifier != 0) orvanta::input::Key(modifier, true);
    orvanta::input::Key(key, true);
    orvanta::input::Key(key, false);
    if (modifier != 0) orvanta::input::Key(modifier, false);
    Pump();
  }
  std::vector<WPARAM> Commands() {
    std::vector<WPARAM> ids;
    for (const Logged& m : Log()) {
      if (m.message != WM_COMMAND) continue;
      EXPECT_EQ(HIWORD(static_cast<DWORD>(m.lParam)), 1);
      ids.push_back(m.wParam);
    }
    return ids;
  }
  ModuleResources resources_{};
  HINSTANCE instance_ = 0;
  HWND window_ = 0;
  HACCEL table_ = 0;
};

TEST_F(AcceleratorTest, LoadsByNameAnyCase) {
  EXPECT_NE(table_, 0);
  EXPECT_EQ(LoadAccelerators(instance_, "none"), 0);
  MSG msg{window_, WM_KEYDOWN, 'O', 0, 0, {0, 0}};
  EXPECT_EQ(TranslateAccelerator(window_, 0, &msg), 0);
}

TEST_F(AcceleratorTest, KeysGiveTheirCommandsAfterInitMenu) {
  struct Case {
    int modifier, key;
    std::vector<WPARAM> commands;
  };
  const Case cases[] = {
      {VK_CONTROL, 'O', {kOpen}}, {0, 'O', {}},       // no Ctrl: an ordinary key
      {VK_SHIFT, VK_NEXT, {}},                        // Shift is not in the entry
      {0, VK_NEXT, {kNext}},      {0, 'Q', {kQuit}},  // the typed 'q'
      {VK_SHIFT, 'Q', {}},                            // types 'Q'
  };
  for (const Case& c : cases) {
    Log().clear();
    Chord(c.modifier, c.key);
    EXPECT_EQ(Commands(), c.commands) << c.key;
  }
  Log().clear();
  Chord(VK_CONTROL, 'O');
  const auto order = Filtered({WM_INITMENU, WM_COMMAND});
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].second, WM_INITMENU);
}

TEST_F(AcceleratorTest, GreyedItemsAcceleratorSendsNothing) {
  Chord(VK_CONTROL, 'S');
  EXPECT_TRUE(Commands().empty());
  EXPECT_FALSE(Filtered({WM_INITMENU}).empty());
  // Nor does it reach the window as a key.
  for (const Logged& m : Log()) EXPECT_FALSE(m.message == WM_KEYDOWN && m.wParam == 'S');
  EnableMenuItem(GetMenu(window_), kSave, MF_ENABLED);
  Log().clear();
  Chord(VK_CONTROL, 'S');
  EXPECT_EQ(Commands(), std::vector<WPARAM>{kSave});
}

}  // namespace
