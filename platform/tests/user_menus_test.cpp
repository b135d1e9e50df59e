// Menus: resources, item states, the class menu, choosing items and the
// system menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orvanta/script.h"
#include "window_test_support.h"

namespace {

using namespace window_test;

constexpr UINT kOpen = 100, kSave = 101, kExit = 102, kRuler = 200;

const MenuItemTemplate kFileItems[] = {
    {"&Open...\tCtrl+O", kOpen, 0, nullptr, 0},
    {"&Save", kSave, MF_GRAYED, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", kExit, 0, nullptr, 0},
};
const MenuItemTemplate kViewItems[] = {
    {"&Ruler", kRuler, MF_CHECKED, nullptr, 0},
};
const MenuItemTemplate kBar[] = {
    {"&File", 0, MF_POPUP, kFileItems, 4},
    {"&View", 0, MF_POPUP, kViewItems, 1},
};
const MenuResource kMenus[] = {{"DemoMenu", kBar, 2, 0}, {nullptr, kBar, 1, 7}};

class MenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    resources_.menus = kMenus;
    resources_.menuCount = 2;
    instance_ = RegisterModule("MENUDEMO", &resources_);
  }
  void TearDown() override {
    WindowTest::TearDown();
    UnregisterModule(instance_);
  }
  HWND Framed(HMENU menu) {
    const HWND w = CreateWindow("TESTWND", "Demo", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, 0, menu,
                                kInstance, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    Drain();
    Log().clear();
    return w;
  }
  ModuleResources resources_{};
  HINSTANCE instance_ = 0;
};

TEST_F(MenuTest, LoadsResourceByNameOrIdWithItemStates) {
  EXPECT_EQ(LoadMenu(instance_, "nosuch"), 0);
  const HMENU byId = LoadMenu(instance_, MAKEINTRESOURCE(7));
  EXPECT_EQ(GetMenuItemCount(byId), 1);
  const HMENU menu = LoadMenu(instance_, "DEMOMENU");
  ASSERT_NE(menu, 0);
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  const HMENU file = GetSubMenu(menu, 0);
  EXPECT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemID(file, 0), kOpen);
  char text[32];
  EXPECT_EQ(GetMenuString(menu, kOpen, text, sizeof text, MF_BYCOMMAND), 15);
  EXPECT_STREQ(text, "&Open...\tCtrl+O");
  EXPECT_EQ(GetMenuString(file, 0, text, 5, MF_BYPOSITION), 4);
  EXPECT_STREQ(text, "&Ope");
  EXPECT_EQ(GetMenuState(menu, kSave, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, kRuler, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), MF_POPUP | (4u << 8));
  EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_TRUE(DestroyMenu(byId));
}

TEST_F(MenuTest, EnableAndCheckReturnThePreviousState) {
  const HMENU menu = LoadMenu(instance_, "DemoMenu");
  EXPECT_EQ(EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(EnableMenuItem(GetSubMenu(menu, 0), 3, MF_BYPOSITION | MF_DISABLED), 0);
  EXPECT_EQ(GetMenuState(menu, kExit, MF_BYCOMMAND), MF_DISABLED);
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(menu, kRuler, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(menu, kRuler, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), static_cast<DWORD>(-1));
  DestroyMenu(menu);
}

TEST_F(MenuTest, BuiltMenusAndTheClassMenu) {
  const HMENU bar = CreateMenu();
  const HMENU popup = CreatePopupMenu();
  EXPECT_TRUE(AppendMenu(popup, MF_STRING, 5, "&Five"));
  EXPECT_TRUE(InsertMenu(popup, 5, MF_BYCOMMAND | MF_STRING, 4, "&Four"));
  EXPECT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Numbers"));
  EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x7777, "bad"));
  EXPECT_EQ(GetMenuItemID(popup, 0), 4u);
  EXPECT_TRUE(DeleteMenu(bar, 5, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(popup), 1);

  // A class naming a menu gives it to each of its windows.
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = instance_;
  wc.lpszMenuName = "demomenu";
  wc.lpszClassName = "MENUWND";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND w =
      CreateWindow("MENUWND", "M", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, instance_, nullptr);
  ASSERT_NE(GetMenu(w), 0);
  EXPECT_EQ(GetMenuItemCount(GetMenu(w)), 2);
  RECT client, window;
  GetClientRect(w, &client);
  GetWindowRect(w, &window);
  EXPECT_EQ(client.bottom, 200 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION) -
                               GetSystemMetrics(SM_CYMENU));
  // Taking the bar away gives the client its height back.
  const HMENU classMenu = GetMenu(w);
  EXPECT_TRUE(SetMenu(w, 0));
  GetClientRect(w, &client);
  EXPECT_EQ(client.bottom, 200 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
  DestroyMenu(classMenu);
  DestroyMenu(bar);
}

TEST_F(MenuTest, MenuBarIsDestroyedWithItsWindowUnlessDetached) {
  const auto makeBar = [] {
    const HMENU bar = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&One");
    AppendMenu(bar, MF_POPUP, popup, "&File");
    return std::pair<HMENU, HMENU>{bar, popup};
  };
  const auto [bar, popup] = makeBar();
  HWND w = Framed(bar);
  ASSERT_EQ(GetMenu(w), bar);
  DestroyWindow(w);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(popup));

  // Detached first, the bar outlives the window and stays the program's.
  const auto [kept, keptPopup] = makeBar();
  w = Framed(kept);
  SetMenu(w, 0);
  DestroyWindow(w);
  EXPECT_TRUE(IsMenu(kept));
  EXPECT_TRUE(IsMenu(keptPopup));
  DestroyMenu(kept);
}

TEST_F(MenuTest, ChoosingSendsInitMenuThenCommandAndGreyedSendsNothing) {
  const HWND w = Framed(LoadMenu(instance_, "DemoMenu"));
  EXPECT_EQ(orvanta::script::RunStep("menu File > Open..."), "");
  const auto order = Filtered({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].second, WM_INITMENU);
  EXPECT_EQ(order[1].second, WM_INITMENUPOPUP);
  EXPECT_EQ(order[2].second, WM_COMMAND);
  EXPECT_EQ(Log().back().wParam, kOpen);
  EXPECT_EQ(Log().back().lParam, 0);
  EXPECT_EQ(Log()[0].wParam, GetMenu(w));

  // The program greys an item as the menu opens: it then sends nothing.
  Answers() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_INITMENU) EnableMenuItem(static_cast<HMENU>(wParam), kExit, MF_GRAYED);
    return std::nullopt;
  };
  Log().clear();
  EXPECT_NE(orvanta::script::RunStep("menu &file > exit"), "");
  EXPECT_TRUE(Filtered({WM_COMMAND}).empty());
  EXPECT_NE(orvanta::script::RunStep("menu File > Save"), "");
  EXPECT_NE(orvanta::script::RunStep("menu File > Nothing"), "");
  EXPECT_TRUE(Filtered({WM_COMMAND}).empty());
  DestroyMenu(GetMenu(w));
}

TEST_F(MenuTest, LetterKeysPressedInAnOpenMenuChooseByAccessKey) {
  Framed(LoadMenu(instance_, "DemoMenu"));
  // Alt+F opens File; X pressed (not typed) there chooses E&xit.
  orvanta::script::Start("key Alt+F\nkey X\n");
  RunMessageLoop();
  const auto commands = Filtered({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  for (const Logged& m : Log()) {
    if (m.message == WM_COMMAND) {
      EXPECT_EQ(m.wParam, kExit);
    }
  }
  DestroyMenu(GetMenu(commands[0].first));
}

TEST_F(MenuTest, APopupOpenedFromTheKeyboardHasItsFirstItemHighlighted) {
  Framed(LoadMenu(instance_, "DemoMenu"));
  orvanta::script::Start("key Alt+F\nkey Enter\n");
  RunMessageLoop();
  const auto commands = Filtered({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  for (const Logged& m : Log()) {
    if (m.message == WM_COMMAND) {
      EXPECT_EQ(m.wParam, kOpen);
    }
  }
  DestroyMenu(GetMenu(commands[0].first));
}

TEST_F(MenuTest, DoubleAmpersandIsALiteralNeverTheAccessKey) {
  constexpr UINT kPepper = 300, kTools = 301;
  const HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kOpen, "&Open");
  AppendMenu(file, MF_STRING, kPepper, "Salt && &Pepper");
  const HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_STRING, kTools, "&&Tools");
  const HWND w = Framed(bar);
  EXPECT_EQ(orvanta::script::RunStep("menu File > Salt & Pepper"), "");
  EXPECT_EQ(orvanta::script::RunStep("menu & Tools"), "no menu item \"& Tools\"");
  Drain();
  // Alt+T finds no item (a beep); P in the open File popup is Pepper's key.
  orvanta::testing::ClearRecords();
  orvanta::script::Start("key Alt+T\nkey Esc\nkey Alt+F\nkey P\n");
  RunMessageLoop();
  std::vector<WPARAM> commands;
  for (const Logged& m : Log())
    if (m.message == WM_COMMAND) commands.push_back(m.wParam);
  EXPECT_EQ(commands, (std::vector<WPARAM>{kPepper, kPepper}));
  EXPECT_EQ(orvanta::testing::Beeps(), (std::vector<UINT>{0}));
  DestroyWindow(w);
}

// Pixels of the area in the highlight's text colour and in the grey text
// colour, counted on the rows the highlight runs through.
struct HighlightInk {
  int white = 0;
  int grey = 0;
};

HighlightInk InkOnHighlight(const RECT& area) {
  HighlightInk ink;
  const HDC screen = GetDC(0);
  for (int y = area.top; y < area.bottom; ++y) {
    int first = area.right, last = area.left - 1;
    for (int x = area.left; x < area.right; ++x) {
      if (GetPixel(screen, x, y) != GetSysColor(COLOR_HIGHLIGHT)) continue;
      first = std::min(first, x);
      last = x;
    }
    for (int x = first; x <= last; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      ink.white += c == GetSysColor(COLOR_HIGHLIGHTTEXT);
      ink.grey += c == GetSysColor(COLOR_GRAYTEXT);
    }
  }
  ReleaseDC(0, screen);
  return ink;
}

TEST_F(MenuTest, AGreyedItemStaysGreyWhenHighlighted) {
  const HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kOpen, "&Open");
  AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save");
  const HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, file, "&File");
  AppendMenu(bar, MF_STRING | MF_GRAYED, kRuler, "&Ruler");
  const HWND w = Framed(bar);
  RECT frame{};
  GetWindowRect(w, &frame);
  const int barTop = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  const RECT barRow{frame.left, barTop, frame.right, barTop + GetSystemMetrics(SM_CYMENU) - 1};
  const RECT popup{frame.left, barRow.bottom + 1, frame.right, frame.bottom};

  std::vector<HighlightInk> seen;
  RunIdleSteps([&](int step) {
    switch (step) {
      case 0: orvanta::script::RunStep("key Alt+F"); break;  // Open highlighted
      case 1:
        seen.push_back(InkOnHighlight(popup));
        orvanta::script::RunStep("key Down");  // Save, greyed
        break;
      case 2:
        seen.push_back(InkOnHighlight(popup));
        orvanta::script::RunStep("key Esc");  // back to the bar, File highlighted
        break;
      case 3:
        seen.push_back(InkOnHighlight(barRow));
        orvanta::script::RunStep("key Right");  // Ruler, greyed
        break;
      case 4:
        seen.push_back(InkOnHighlight(barRow));
        orvanta::script::RunStep("key Esc");
        break;
      case 5: PostQuitMessage(0); break;
      default: return false;
    }
    return true;
  });
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i : {0u, 2u}) {
    EXPECT_GT(seen[i].white, 0) << i << ": an enabled item in the highlight's text colour";
    EXPECT_EQ(seen[i].grey, 0) << i;
  }
  for (size_t i : {1u, 3u}) {
    EXPECT_GT(seen[i].grey, 0) << i << ": a greyed item in grey on the highlight";
    EXPECT_EQ(seen[i].white, 0) << i;
  }
  EXPECT_TRUE(Filtered({WM_COMMAND}).empty());
  DestroyWindow(w);
}

TEST_F(MenuTest, SystemMenuCloseCanBeGreyed) {
  const HWND w = Framed(0);
  const HMENU system = GetSystemMenu(w, FALSE);
  ASSERT_NE(system, 0);
  EXPECT_EQ(GetSystemMenu(w, FALSE), system);
  for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
    EXPECT_NE(GetMenuState(system, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
  EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), 0);
  EXPECT_NE(orvanta::script::RunStep("menu System > Close"), "");
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(GetSystemMenu(w, TRUE), 0);
  EXPECT_EQ(orvanta::script::RunStep("menu System > Close"), "");
  const auto sys = Filtered({WM_SYSCOMMAND});
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
