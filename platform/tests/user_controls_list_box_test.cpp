// The list box and combo box protocols.
#include <string>

#include "user_controls_support.h"

namespace {

using controls_test::ControlTest;

LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

std::string TextAt(HWND box, int index, UINT message = LB_GETTEXT) {
  char buffer[64] = {};
  SendMessage(box, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

class ListBoxTest : public ControlTest {};

TEST_F(ListBoxTest, SortedOrderIsCaseInsensitive) {
  const HWND box = Make("listbox", "", LBS_SORT, 5, 0, 0, 100, 100);
  ASSERT_NE(box, 0);
  for (const char* s : {"delta", "Alpha", "charlie", "alpha", "Bravo"})
    SendMessage(box, LB_ADDSTRING, 0, Str(s));
  const std::vector<std::string> expected{"Alpha", "alpha", "Bravo", "charlie", "delta"};
  ASSERT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextAt(box, i), expected[static_cast<size_t>(i)]) << i;
  // LB_INSERTSTRING ignores the order.
  EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 1, Str("zulu")), 1);
  EXPECT_EQ(TextAt(box, 1), "zulu");

  // Accented letters sort beside their base letters, signs before digits
  // and letters; the prefix search folds accented capitals too.
  const HWND accented = Make("listbox", "", LBS_SORT, 6, 0, 0, 100, 100);
  for (const char* s : {"zeta",
                        "\xC9"
                        "cole",
                        "Fox", "\xC4rger", "Eagle",
                        "\x80"
                        "uro",
                        "42"})
    SendMessage(accented, LB_ADDSTRING, 0, Str(s));
  const std::vector<std::string> order{
      "\x80"
      "uro",
      "42",
      "\xC4rger",
      "Eagle",
      "\xC9"
      "cole",
      "Fox",
      "zeta"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TextAt(accented, i), order[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(SendMessage(accented, LB_FINDSTRING, static_cast<WPARAM>(-1),
                        Str("\xE9"
                            "c")),
            4);
  EXPECT_EQ(SendMessage(accented, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("\xE4RGER")), 2);
}

TEST_F(ListBoxTest, ListsHoldWhatWindows31sHeld) {
  // At most 32,767 items (16-bit indices) and 64 KB of text with the NULs;
  // more is refused with LB_ERRSPACE and LBN_ERRSPACE, and every item held
  // stays readable.
  struct Case {
    const char* className;
    UINT add, insert, count, getText;
    LRESULT noRoom;
    UINT notification;
  };
  const Case cases[] = {
      {"LISTBOX", LB_ADDSTRING, LB_INSERTSTRING, LB_GETCOUNT, LB_GETTEXT, LB_ERRSPACE,
       LBN_ERRSPACE},
      {"COMBOBOX", CB_ADDSTRING, CB_INSERTSTRING, CB_GETCOUNT, CB_GETLBTEXT, CB_ERRSPACE,
       CBN_ERRSPACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    window_test::Log().clear();
    const HWND many = Make(c.className, "", 0, 5, 0, 0, 100, 100);
    char item[8];
    for (int i = 0; i < 32767; ++i) {
      wsprintf(item, "%c", 'a' + i % 26);
      ASSERT_EQ(SendMessage(many, c.add, 0, Str(item)), i);
    }
    EXPECT_EQ(SendMessage(many, c.add, 0, Str("z")), c.noRoom);
    EXPECT_EQ(SendMessage(many, c.insert, 0, Str("z")), c.noRoom);
    EXPECT_EQ(SendMessage(many, c.count, 0, 0), 32767);
    EXPECT_EQ(TextAt(many, 32766, c.getText), std::string(1, 'a' + 32766 % 26));
    EXPECT_EQ(Codes(), (std::vector<UINT>{c.notification, c.notification}));
    DestroyWindow(many);

    const HWND wide = Make(c.className, "", 0, 5, 0, 0, 100, 100);
    const std::string text(99, 'w');  // 100 bytes with its NUL
    for (int i = 0; i < 655; ++i) ASSERT_EQ(SendMessage(wide, c.add, 0, Str(text.c_str())), i);
    EXPECT_EQ(SendMessage(wide, c.add, 0, Str(text.c_str())), c.noRoom);
    EXPECT_EQ(SendMessage(wide, c.add, 0, Str("w")), 655) << "36 bytes are left";
    SendMessage(wide, c.add == LB_ADDSTRING ? LB_DELETESTRING : CB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessage(wide, c.add, 0, Str(text.c_str())), 655) << "room again";
    DestroyWindow(wide);
  }
}

TEST_F(ListBoxTest, PageDownAndPageUpStepToTheLastFullyVisibleItem) {
  // Five whole rows and part of a sixth.
  const int row = 16;
  const HWND box = Make("LISTBOX", "", LBS_NOINTEGRALHEIGHT, 5, 0, 0, 100, 5 * row + row / 2);
  ASSERT_EQ(SendMessage(box, LB_GETITEMHEIGHT, 0, 0), row);
  for (int i = 0; i < 20; ++i) SendMessage(box, LB_ADDSTRING, 0, Str("item"));
  SendMessage(box, LB_SETCURSEL, 0, 0);
  struct Step {
    WPARAM key;
    LRESULT selected, top;
  };
  const Step steps[] = {{VK_NEXT, 4, 0},  {VK_NEXT, 8, 4},  {VK_PRIOR, 4, 4},  {VK_PRIOR, 0, 0},
                        {VK_PRIOR, 0, 0}, {VK_END, 19, 15}, {VK_NEXT, 19, 15}, {VK_PRIOR, 15, 15}};
  for (const Step& s : steps) {
    SendMessage(box, WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), s.selected) << s.key;
    EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), s.top) << s.key;
  }
}

TEST_F(ListBoxTest, MessagesAnswerAsWindowsDoes) {
  const HWND box = Make("LISTBOX", "", 0, 5, 0, 0, 100, 100);
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
  };
  const Case cases[] = {
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_ADDSTRING, 0, Str("one"), 0},
      {LB_ADDSTRING, 0, Str("two"), 1},
      {LB_ADDSTRING, 0, Str("three"), 2},
      {LB_INSERTSTRING, static_cast<WPARAM>(-1), Str("four"), 3},
      {LB_INSERTSTRING, 9, Str("x"), LB_ERR},
      {LB_GETTEXTLEN, 2, 0, 5},
      {LB_GETTEXTLEN, 7, 0, LB_ERR},
      {LB_SETCURSEL, 1, 0, 1},
      {LB_GETCURSEL, 0, 0, 1},
      {LB_GETSEL, 1, 0, 1},
      {LB_GETSEL, 0, 0, 0},
      {LB_GETSEL, 8, 0, LB_ERR},
      {LB_SETSEL, TRUE, 0, LB_ERR},  // single selection
      {LB_GETSELCOUNT, 0, 0, LB_ERR},
      {LB_SETITEMDATA, 2, 0x12345, LB_OKAY},
      {LB_GETITEMDATA, 2, 0, 0x12345},
      {LB_GETITEMDATA, 9, 0, LB_ERR},
      {LB_FINDSTRING, static_cast<WPARAM>(-1), Str("T"), 1},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("THREE"), 2},
      {LB_FINDSTRING, static_cast<WPARAM>(-1), Str("nine"), LB_ERR},
      {LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},
      {LB_GETCURSEL, 0, 0, LB_ERR},
      {LB_DELETESTRING, 0, 0, 3},
      {LB_DELETESTRING, 5, 0, LB_ERR},
      {LB_SETTOPINDEX, 1, 0, LB_OKAY},
      {LB_SETTOPINDEX, 4, 0, LB_ERR},
      {LB_RESETCONTENT, 0, 0, 0},
      {LB_GETCOUNT, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(box, c.message, c.wParam, c.lParam), c.result)
        << std::hex << c.message << " " << c.wParam;
  }
  // The program's own changes send no notifications.
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ListBoxTest, SelectStringSearchesAfterStartAndWraps) {
  const HWND box = Make("LISTBOX", "", 0, 5, 0, 0, 100, 100);
  for (const char* s : {"apple", "banana", "apricot", "cherry"})
    SendMessage(box, LB_ADDSTRING, 0, Str(s));
  struct Case {
    int start;
    const char* prefix;
    LRESULT found;
  };
  const Case cases[] = {
      {-1, "ap", 0}, {0, "ap", 2}, {2, "ap", 0},     {3, "AP", 0},
      {1, "b", 1},   {1, "ch", 3}, {0, "x", LB_ERR},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(box, LB_SELECTSTRING, static_cast<WPARAM>(c.start), Str(c.prefix)),
              c.found)
        << c.start << " " << c.prefix;
    if (c.found >= 0) {
      EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), c.found);
    }
  }
}

TEST_F(ListBoxTest, MultipleSelection) {
  const HWND box = Make("LISTBOX", "", LBS_MULTIPLESEL, 5, 0, 0, 100, 100);
  for (const char* s : {"a", "b", "c", "d"}) SendMessage(box, LB_ADDSTRING, 0, Str(s));
  EXPECT_EQ(SendMessage(box, LB_SETCURSEL, 1, 0), LB_ERR);
  EXPECT_EQ(SendMessage(box, LB_SETSEL, TRUE, 1), LB_OKAY);
  EXPECT_EQ(SendMessage(box, LB_SETSEL, TRUE, 3), LB_OKAY);
  EXPECT_EQ(SendMessage(box, LB_GETSELCOUNT, 0, 0), 2);
  int items[4] = {-1, -1, -1, -1};
  EXPECT_EQ(SendMessage(box, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
  EXPECT_EQ(items[0], 1);
  EXPECT_EQ(items[1], 3);
  EXPECT_EQ(SendMessage(box, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(items)), 1);
  EXPECT_EQ(SendMessage(box, LB_SETSEL, FALSE, static_cast<LPARAM>(-1)), LB_OKAY);
  EXPECT_EQ(SendMessage(box, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, UserSelectionNotifiesWithLbsNotify) {
  const HWND box = Make("LISTBOX", "", LBS_NOTIFY, 7, 0, 0, 100, 100);
  for (const char* s : {"one", "two", "three", "tea"}) SendMessage(box, LB_ADDSTRING, 0, Str(s));
  const int h = static_cast<int>(SendMessage(box, LB_GETITEMHEIGHT, 0, 0));
  Click(box, 5, h + h / 2);
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(GetFocus(), box);
  SendMessage(box, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 2);
  SendMessage(box, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 0);
  SendMessage(box, WM_CHAR, 't', 0);  // type-ahead: the next item with "t"
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 1);
  SendMessage(box, WM_CHAR, 't', 0);
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 2);
  const std::vector<UINT> expected{LBN_SETFOCUS,  LBN_SELCHANGE, LBN_SELCHANGE,
                                   LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE};
  EXPECT_EQ(Codes(), expected);
  for (const auto& n : Commands()) {
    EXPECT_EQ(n.id, 7);
    EXPECT_EQ(n.control, box);
  }
}

TEST_F(ListBoxTest, ScrollBarFollowsTheItems) {
  const HWND box = Make("LISTBOX", "", WS_VSCROLL, 5, 0, 0, 100, 60);
  EXPECT_EQ(GetWindowLong(box, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);  // nothing to scroll
  for (int i = 0; i < 20; ++i) SendMessage(box, LB_ADDSTRING, 0, Str("item"));
  EXPECT_NE(GetWindowLong(box, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  SendMessage(box, LB_SETCURSEL, 19, 0);
  EXPECT_GT(SendMessage(box, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(GetScrollPos(box, SB_VERT), SendMessage(box, LB_GETTOPINDEX, 0, 0));

  // With redraw off, the bar catches up only when it is on again.
  const HWND quiet = Make("LISTBOX", "", WS_VSCROLL, 6, 0, 0, 100, 60);
  SendMessage(quiet, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 20; ++i) SendMessage(quiet, LB_ADDSTRING, 0, Str("item"));
  EXPECT_EQ(GetWindowLong(quiet, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  SendMessage(quiet, WM_SETREDRAW, TRUE, 0);
  EXPECT_NE(GetWindowLong(quiet, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  int lo = 0, hi = 0;
  GetScrollRange(quiet, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 20 - 60 / 16);
}

// LBS_DISABLENOSCROLL: the bar stays while the items fit, greyed and
// without a thumb, and works again once they overflow.
TEST_F(ListBoxTest, ABarThatMayNotGoIsShownDisabledWhileTheItemsFit) {
  const HWND box = Make("LISTBOX", "", WS_VSCROLL | LBS_DISABLENOSCROLL, 5, 0, 0, 100, 60);
  const auto bar = [box] {
    RECT client;
    GetClientRect(box, &client);
    POINT at{client.right, 0};
    ClientToScreen(box, &at);
    const HDC screen = GetDC(0);
    std::vector<COLORREF> pixels;
    for (int y = at.y; y < at.y + client.bottom; ++y)
      for (int x = at.x; x < at.x + GetSystemMetrics(SM_CXVSCROLL); ++x)
        pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(0, screen);
    return pixels;
  };
  for (int i = 0; i < 2; ++i) SendMessage(box, LB_ADDSTRING, 0, Str("item"));
  Drain();
  EXPECT_NE(GetWindowLong(box, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  int lo = -1, hi = -1;
  GetScrollRange(box, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, lo) << "nothing to scroll";
  const std::vector<COLORREF> disabled = bar();
  // As a scroll bar control with nothing to scroll draws itself.
  RECT client;
  GetClientRect(box, &client);
  const HWND plain =
      Make("SCROLLBAR", "", SBS_VERT, 6, 200, 0, GetSystemMetrics(SM_CXVSCROLL), client.bottom);
  SetScrollRange(plain, SB_CTL, 0, 0, TRUE);
  Drain();
  POINT at{200, 0};
  ClientToScreen(parent_, &at);
  const HDC screen = GetDC(0);
  std::vector<COLORREF> reference;
  for (int y = at.y; y < at.y + client.bottom; ++y)
    for (int x = at.x; x < at.x + GetSystemMetrics(SM_CXVSCROLL); ++x)
      reference.push_back(GetPixel(screen, x, y));
  ReleaseDC(0, screen);
  EXPECT_EQ(disabled, reference);

  for (int i = 0; i < 20; ++i) SendMessage(box, LB_ADDSTRING, 0, Str("item"));
  Drain();
  GetScrollRange(box, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 22 - 60 / 16);
  EXPECT_NE(bar(), disabled) << "arrows and thumb of a bar that scrolls";
  SendMessage(box, LB_RESETCONTENT, 0, 0);
  Drain();
  EXPECT_NE(GetWindowLong(box, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  EXPECT_EQ(bar(), disabled);
}

// The 8-point sans face of dialogs: 13-pixel rows, where the System font's are 16.
HFONT SmallSans() {
  return CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                    "MS Sans Serif");
}

struct HeightCase {
  const char* what;
  const char* className;
  DWORD style;
  int given;       // the height it is created with
  bool smallFont;  // 8-point sans sent with WM_SETFONT after creation
  int resized;     // then MoveWindow to this height; 0: not moved
  int expected;    // window height, as GetWindowRect shows it (a drop-down
                   // combo box's with its list down)
};

class IntegralHeightTest : public ControlTest {};

TEST_F(IntegralHeightTest, BoxesShrinkToWholeRows) {
  // List boxes: rows of 16 (System) or 13 pixels, a border of 1 each side.
  // Combo boxes: a field of row + 6, then the list's frame of 1 each side.
  const HeightCase cases[] = {
      {"plain, cut row", "LISTBOX", 0, 100, false, 0, 96},
      {"plain, whole rows", "LISTBOX", 0, 64, false, 0, 64},
      {"bordered", "LISTBOX", WS_BORDER, 100, false, 0, 98},
      {"bordered, one pixel more", "LISTBOX", WS_BORDER, 101, false, 0, 98},
      {"bordered with a scroll bar", "LISTBOX", WS_BORDER | WS_VSCROLL, 101, false, 0, 98},
      {"kept as given", "LISTBOX", WS_BORDER | LBS_NOINTEGRALHEIGHT, 101, false, 0, 101},
      {"less than a row stays", "LISTBOX", WS_BORDER, 12, false, 0, 12},
      {"refitted for a new font", "LISTBOX", WS_BORDER, 100, true, 0, 93},
      {"refitted when sized", "LISTBOX", WS_BORDER, 100, false, 150, 146},
      {"sized with a new font", "LISTBOX", WS_BORDER | LBS_NOTIFY, 60, true, 120, 119},
      {"sized, kept as given", "LISTBOX", LBS_NOINTEGRALHEIGHT, 60, false, 77, 77},
      {"drop-down list", "COMBOBOX", CBS_DROPDOWNLIST, 100, false, 0, 88},
      {"drop-down with edit, new font", "COMBOBOX", CBS_DROPDOWN, 100, true, 0, 99},
      {"simple", "COMBOBOX", CBS_SIMPLE, 60, false, 0, 56},
      {"combo kept as given", "COMBOBOX", CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, 100, false, 0,
       100},
      {"combo field only", "COMBOBOX", CBS_DROPDOWNLIST, 30, false, 0, 30},
      {"combo sized", "COMBOBOX", CBS_DROPDOWNLIST, 100, false, 70, 56},
  };
  const HFONT font = SmallSans();
  ASSERT_NE(font, 0);
  for (const HeightCase& c : cases) {
    const HWND box = Make(c.className, "", c.style, 5, 7, 9, 120, c.given);
    ASSERT_NE(box, 0) << c.what;
    if (c.smallFont) SendMessage(box, WM_SETFONT, font, FALSE);
    if (c.resized != 0) MoveWindow(box, 7, 9, 120, c.resized, TRUE);
    RECT r{};
    const bool dropDown = std::string(c.className) == "COMBOBOX" && (c.style & 0x03) != CBS_SIMPLE;
    if (dropDown) {
      // Closed, it is its field alone: a row and 6, or less when given less.
      GetWindowRect(box, &r);
      const int field = (c.smallFont ? 13 : 16) + 6;
      EXPECT_EQ(r.bottom - r.top, std::min(field, c.resized != 0 ? c.resized : c.given)) << c.what;
      SendMessage(box, CB_SHOWDROPDOWN, TRUE, 0);
    }
    GetWindowRect(box, &r);
    POINT origin{7, 9};
    ClientToScreen(parent_, &origin);
    EXPECT_EQ(r.bottom - r.top, c.expected) << c.what;
    if (dropDown) {
      SendMessage(box, CB_SHOWDROPDOWN, FALSE, 0);
      RECT closed{};
      GetWindowRect(box, &closed);
      EXPECT_LT(closed.bottom - closed.top, r.bottom - r.top) << c.what;
    }
    // Only the bottom edge moves.
    EXPECT_EQ(r.top, origin.y) << c.what;
    EXPECT_EQ(r.left, origin.x) << c.what;
    EXPECT_EQ(r.right - r.left, 120) << c.what;
    DestroyWindow(box);
  }
  // A combo box's edit follows a new font: a field of 13 + 6 as before.
  const HWND combo = Make("COMBOBOX", "", CBS_DROPDOWN, 6, 0, 0, 120, 100);
  SendMessage(combo, WM_SETFONT, font, FALSE);
  const HWND edit = GetWindow(combo, GW_CHILD);
  ASSERT_NE(edit, 0);
  RECT field{};
  GetWindowRect(edit, &field);
  EXPECT_EQ(field.bottom - field.top, 19);
  DestroyWindow(combo);
  DeleteObject(font);
}

TEST_F(IntegralHeightTest, FittedListShowsItsLastRowWhole) {
  // Every row in the client area is whole, and scrolling to the end shows
  // the last item in the bottom row.
  const HWND box = Make("LISTBOX", "", WS_BORDER | WS_VSCROLL, 5, 0, 0, 100, 80);
  for (int i = 0; i < 12; ++i) SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  RECT client{};
  GetClientRect(box, &client);
  const int row = static_cast<int>(SendMessage(box, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(row, 0);
  EXPECT_EQ(client.bottom % row, 0);
  SendMessage(box, LB_SETCURSEL, 11, 0);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 12 - client.bottom / row);
  // A click in the bottom row picks the last item.
  SendMessage(box, LB_SETCURSEL, 8, 0);
  ASSERT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 12 - client.bottom / row);
  Click(box, 5, client.bottom - 1);
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 11);
  // The scroll bar that came with the items did not change the height the
  // box was given: a smaller font fits 6 rows of 13 into its 78 pixels
  // (not 4 into the 64 of the System font's rows).
  const HFONT font = SmallSans();
  SendMessage(box, WM_SETFONT, font, FALSE);
  RECT outer{};
  GetWindowRect(box, &outer);
  EXPECT_EQ(outer.bottom - outer.top, 2 + 6 * 13);
  DestroyWindow(box);
  DeleteObject(font);
}

class ComboBoxTest : public ControlTest {};

TEST_F(ComboBoxTest, DropDownListProtocol) {
  const HWND combo = Make("COMBOBOX", "", CBS_DROPDOWNLIST | CBS_SORT, 9, 0, 0, 120, 100);
  ASSERT_NE(combo, 0);
  for (const char* s : {"pear", "Apple", "fig"}) SendMessage(combo, CB_ADDSTRING, 0, Str(s));
  EXPECT_EQ(TextAt(combo, 0, CB_GETLBTEXT), "Apple");
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 2, 0), 4);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), Str("F")), 1);
  char text[16] = {};
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "fig");
  EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 1, 77), CB_OKAY);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 77);
  EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("PEAR")), 2);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  const std::vector<UINT> expected{CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE};
  EXPECT_EQ(Codes(), expected);
}

TEST_F(ComboBoxTest, DropDownEditTellsEditChanges) {
  const HWND combo = Make("COMBOBOX", "", CBS_DROPDOWN, 9, 0, 0, 120, 100);
  SendMessage(combo, CB_ADDSTRING, 0, Str("alpha"));
  SendMessage(combo, CB_ADDSTRING, 0, Str("beta"));
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  char text[16] = {};
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "beta");
  EXPECT_TRUE(Commands().empty());  // the box filling its edit is no edit change
  EXPECT_EQ(SendMessage(combo, CB_GETEDITSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 4)));
  SetFocus(combo);
  HWND edit = GetFocus();
  ASSERT_NE(edit, combo);
  EXPECT_TRUE(IsChild(combo, edit));
  SendMessage(edit, WM_CHAR, 'x', 0);
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "x");
  const std::vector<UINT> expected{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE};
  EXPECT_EQ(Codes(), expected);
}

}  // namespace
