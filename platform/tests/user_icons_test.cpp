// Icons and cursors: the system's, a program's own by name or id, and
// DrawIcon's four kinds of pixel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

const std::string kStripes = "........XXXXXXXXOOOOOOOO~~~~~~~~";

struct Art {
  std::string rows[32];
  const char* pointers[32];
  explicit Art(const std::string& row, int badRow = -1) {
    for (int i = 0; i < 32; ++i) {
      rows[i] = i == badRow ? row.substr(1) : row;
      pointers[i] = rows[i].c_str();
    }
  }
};

const Art kGood(kStripes);
const Art kShort(kStripes, 5);
const Art kStrange(std::string(31, '.') + "Q");

const IconResource kIcons[] = {
    {"App", 0, kGood.pointers},
    {nullptr, 7, kGood.pointers},
    {"Short", 0, kShort.pointers},
    {"Strange", 0, kStrange.pointers},
};
const CursorResource kCursors[] = {
    {"Pointer", 0, kGood.pointers, 3, 4},
    {nullptr, 9, kGood.pointers, 31, 31},
    {"Outside", 0, kGood.pointers, 32, 0},
    {"Short", 0, kShort.pointers, 0, 0},
};

ModuleResources Resources() {
  ModuleResources r;
  r.icons = kIcons;
  r.iconCount = 4;
  r.cursors = kCursors;
  r.cursorCount = 4;
  return r;
}
const ModuleResources kResources = Resources();

class UserIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ResetWindowing();
    module_ = RegisterModule("ICONTEST", &kResources);
    ASSERT_NE(module_, 0);
  }
  void TearDown() override { UnregisterModule(module_); }
  HINSTANCE module_ = 0;
};

TEST_F(UserIcons, LoadIconFindsByNameAndId) {
  struct Case {
    LPCSTR name;
    bool found;
  } const cases[] = {
      {"App", true},    {"aPP", true},      {MAKEINTRESOURCE(7), true},
      {"#7", true},     {"#8", false},      {"Other", false},
      {"Short", false}, {"Strange", false}, {MAKEINTRESOURCE(8), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadIcon(module_, c.name) != 0, c.found) << (IS_INTRESOURCE(c.name) ? "id" : c.name);
  EXPECT_EQ(LoadIcon(module_, "App"), LoadIcon(module_, "APP"));
  EXPECT_EQ(LoadIcon(0x7777, "App"), 0);

  std::set<HICON> stock;
  for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
    const HICON icon = LoadIcon(0, id);
    EXPECT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(0, id), icon);
    stock.insert(icon);
  }
  EXPECT_EQ(stock.size(), 5u);
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(32517)), 0);
  EXPECT_EQ(LoadIcon(0, "App"), 0);
}

TEST_F(UserIcons, LoadCursorFindsByNameAndId) {
  const HCURSOR pointer = LoadCursor(module_, "POINTER");
  EXPECT_NE(pointer, 0);
  EXPECT_EQ(LoadCursor(module_, "pointer"), pointer);
  EXPECT_NE(LoadCursor(module_, MAKEINTRESOURCE(9)), 0);
  EXPECT_EQ(LoadCursor(module_, "#9"), LoadCursor(module_, MAKEINTRESOURCE(9)));
  EXPECT_EQ(LoadCursor(module_, "Outside"), 0);
  EXPECT_EQ(LoadCursor(module_, "Short"), 0);
  EXPECT_EQ(LoadCursor(module_, "Nothing"), 0);
  EXPECT_NE(LoadCursor(0, IDC_ARROW), pointer);
  SetCursor(pointer);
  EXPECT_EQ(GetCursor(), pointer);
}

TEST_F(UserIcons, DrawIconPaintsTransparentBlackWhiteAndInverted) {
  const HDC screen = GetDC(0);
  const HDC dc = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(0, screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const HBRUSH brush = CreateSolidBrush(RGB(10, 200, 50));
  const RECT all{0, 0, 40, 40};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SetTextColor(dc, RGB(1, 2, 3));

  ASSERT_TRUE(DrawIcon(dc, 4, 6, LoadIcon(module_, "App")));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  const COLORREF expected[] = {RGB(10, 200, 50), RGB(0, 0, 0), RGB(255, 255, 255),
                               RGB(245, 55, 205)};
  for (int y : {6, 20, 37})
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(GetPixel(dc, 4 + x, y), expected[x / 8]) << x << "," << y;
  EXPECT_EQ(GetPixel(dc, 30, 5), RGB(10, 200, 50));
  EXPECT_EQ(GetPixel(dc, 30, 38), RGB(10, 200, 50));
  EXPECT_EQ(GetPixel(dc, 3, 10), RGB(10, 200, 50));

  // The stock application icon has a black frame round a white window.
  ASSERT_TRUE(DrawIcon(dc, 0, 0, LoadIcon(0, IDI_APPLICATION)));
  EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(10, 200, 50));
  EXPECT_FALSE(DrawIcon(dc, 0, 0, 0));

  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// An icon control (SS_ICON) shows the icon its text names, from its
// window's instance, at the icon's size whatever size it was made with.
TEST_F(UserIcons, IconControlDrawsTheIconItsTextNames) {
  const HWND control = CreateWindow("STATIC", "App", WS_POPUP | WS_VISIBLE | SS_ICON, 100, 100, 31,
                                    24, 0, 0, module_, nullptr);
  ASSERT_NE(control, 0);
  EXPECT_NE(SendMessage(control, STM_GETICON, 0, 0), 0);
  RECT r{};
  GetWindowRect(control, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
  UpdateWindow(control);
  const HDC screen = GetDC(0);
  // The stripes' black and white columns at the control's top left.
  EXPECT_EQ(GetPixel(screen, 100 + 9, 110), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(screen, 100 + 17, 110), RGB(255, 255, 255));
  ReleaseDC(0, screen);
  DestroyWindow(control);
}

}  // namespace
