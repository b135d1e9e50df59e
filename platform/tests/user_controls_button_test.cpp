// Buttons, statics and scroll bars: states, clicks and what the parent hears.
#include "user_controls_support.h"

namespace {

using controls_test::ControlTest;

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClickSendsBnClickedWithWin16Packing) {
  const HWND button = Make("Button", "OK", BS_PUSHBUTTON, 1, 10, 10, 60, 24);
  ASSERT_NE(button, 0);
  Click(button, 5, 5);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].id, 1);
  EXPECT_EQ(Commands()[0].control, button);
  EXPECT_EQ(Commands()[0].code, BN_CLICKED);
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ButtonTest, ReleaseOutsideIsNoClick) {
  const HWND button = Make("BUTTON", "OK", BS_PUSHBUTTON, 1, 10, 10, 60, 24);
  POINT p{5, 5};
  ClientToScreen(button, &p);
  orvanta::input::MouseMove(p.x, p.y);
  orvanta::input::MouseButton(orvanta::input::Button::Left, true);
  Drain();
  EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  orvanta::input::MouseMove(p.x + 200, p.y);
  orvanta::input::MouseButton(orvanta::input::Button::Left, false);
  Drain();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, GroupBoxLetsClicksThroughToWhatItEncloses) {
  // Made first, the group box lies above the check box it frames.
  const HWND group = Make("BUTTON", "Options", BS_GROUPBOX, 5, 10, 10, 200, 100);
  const HWND check = Make("BUTTON", "Fine", BS_AUTOCHECKBOX, 6, 30, 40, 100, 20);
  POINT inside{5, 5};
  ClientToScreen(check, &inside);
  EXPECT_EQ(WindowFromPoint(inside), check);
  POINT frameOnly{190, 90};
  ClientToScreen(parent_, &frameOnly);
  EXPECT_EQ(WindowFromPoint(frameOnly), parent_);
  Click(check, 5, 5);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED}));
  EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

TEST_F(ButtonTest, SpaceBarClicksAndAutoStylesCheckThemselves) {
  const HWND check = Make("BUTTON", "Check", BS_AUTOCHECKBOX, 2, 10, 10, 100, 20);
  SetFocus(check);
  SendMessage(check, WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(check, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(check, 3, 3);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Codes(), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ButtonTest, AutoRadioButtonsOfAGroup) {
  const HWND a = Make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 0, 0, 80, 20);
  const HWND b = Make("BUTTON", "B", BS_AUTORADIOBUTTON, 11, 0, 20, 80, 20);
  const HWND c = Make("BUTTON", "C", BS_AUTORADIOBUTTON | WS_GROUP, 12, 0, 40, 80, 20);
  SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
  Click(b, 3, 3);
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
}

TEST_F(ButtonTest, CheckStatesAndDialogCodes) {
  struct Case {
    DWORD style;
    WPARAM set;
    LRESULT check;
    LRESULT code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, BST_CHECKED, 0, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, BST_CHECKED, 0, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_CHECKBOX, BST_CHECKED, BST_CHECKED, DLGC_BUTTON},
      {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED, DLGC_BUTTON},
      {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE, DLGC_BUTTON},
      {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, BST_CHECKED, 0, DLGC_STATIC},
  };
  int id = 20;
  for (const Case& c : cases) {
    const HWND b = Make("BUTTON", "x", c.style, id++, 0, 0, 80, 20);
    SendMessage(b, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.check) << c.style;
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
  }
  const HWND s = Make("STATIC", "text", SS_LEFT, 40, 0, 0, 80, 20);
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
}

std::vector<DRAWITEMSTRUCT>& Drawn() {
  static std::vector<DRAWITEMSTRUCT> drawn;
  return drawn;
}

TEST_F(ButtonTest, OwnerDrawAsksTheParent) {
  Drawn().clear();
  window_test::Answers() = [](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_DRAWITEM) return std::nullopt;
    Drawn().push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  };
  const HWND b = Make("BUTTON", "o", BS_OWNERDRAW, 30, 0, 0, 40, 20);
  UpdateWindow(b);
  ASSERT_FALSE(Drawn().empty());
  EXPECT_EQ(Drawn().back().CtlType, ODT_BUTTON);
  EXPECT_EQ(Drawn().back().CtlID, 30);
  EXPECT_EQ(Drawn().back().itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(Drawn().back().rcItem.right, 40);
  SetFocus(b);
  EXPECT_EQ(Drawn().back().itemAction, ODA_FOCUS);
  EXPECT_NE(Drawn().back().itemState & ODS_FOCUS, 0);
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(Drawn().back().itemAction, ODA_SELECT);
  EXPECT_NE(Drawn().back().itemState & ODS_SELECTED, 0);
}

TEST_F(ButtonTest, CtlColorGoesToTheParentBeforePainting) {
  const HWND b = Make("BUTTON", "c", BS_CHECKBOX, 31, 0, 0, 80, 20);
  window_test::Log().clear();
  UpdateWindow(b);
  bool asked = false;
  for (const auto& m : window_test::Log()) {
    if (m.hwnd == parent_ && m.message == WM_CTLCOLOR) {
      EXPECT_EQ(static_cast<HWND>(LOWORD(static_cast<DWORD>(m.lParam))), b);
      EXPECT_EQ(HIWORD(static_cast<DWORD>(m.lParam)), CTLCOLOR_BTN);
      EXPECT_NE(m.wParam, 0);
      asked = true;
    }
  }
  EXPECT_TRUE(asked);
}

class ScrollBarTest : public ControlTest {
 protected:
  // The scroll messages the parent got: (message, code, pos, control).
  struct Scroll {
    UINT message;
    UINT code;
    int pos;
    HWND control;
    bool operator==(const Scroll&) const = default;
  };
  std::vector<Scroll> Scrolls() const {
    std::vector<Scroll> result;
    for (const auto& m : window_test::Log()) {
      if (m.hwnd != parent_ || (m.message != WM_VSCROLL && m.message != WM_HSCROLL)) continue;
      result.push_back(Scroll{m.message, m.wParam,
                              static_cast<int16_t>(LOWORD(static_cast<DWORD>(m.lParam))),
                              static_cast<HWND>(HIWORD(static_cast<DWORD>(m.lParam)))});
    }
    return result;
  }
};

TEST_F(ScrollBarTest, RangeAndPosition) {
  const HWND bar = Make("SCROLLBAR", "", SBS_VERT, 50, 0, 0, 17, 200);
  int lo = -1, hi = -1;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  SetScrollRange(bar, SB_CTL, 10, 20, TRUE);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 99, TRUE), 10);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
  // A window's bars start at 0..100; an empty range hides them.
  const HWND window = Popup(0, 0, 200, 200, WS_BORDER | WS_VSCROLL | WS_VISIBLE);
  GetScrollRange(window, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 100);
  RECT before{};
  GetClientRect(window, &before);
  SetScrollRange(window, SB_VERT, 0, 0, TRUE);
  RECT after{};
  GetClientRect(window, &after);
  EXPECT_EQ(after.right - before.right, GetSystemMetrics(SM_CXVSCROLL));
  SetScrollRange(window, SB_VERT, 0, 5, TRUE);
  EXPECT_NE(GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
}

TEST_F(ScrollBarTest, ClicksSendTheCodes) {
  const HWND bar = Make("SCROLLBAR", "", SBS_VERT, 50, 0, 0, 17, 200);
  SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
  SetScrollPos(bar, SB_CTL, 5, FALSE);
  Click(bar, 8, 3);    // the upper arrow
  Click(bar, 8, 196);  // the lower arrow
  Click(bar, 8, 30);   // above the thumb
  Click(bar, 8, 170);  // below it
  using S = Scroll;
  const std::vector<Scroll> expected{
      S{WM_VSCROLL, SB_LINEUP, 0, bar},   S{WM_VSCROLL, SB_ENDSCROLL, 0, bar},
      S{WM_VSCROLL, SB_LINEDOWN, 0, bar}, S{WM_VSCROLL, SB_ENDSCROLL, 0, bar},
      S{WM_VSCROLL, SB_PAGEUP, 0, bar},   S{WM_VSCROLL, SB_ENDSCROLL, 0, bar},
      S{WM_VSCROLL, SB_PAGEDOWN, 0, bar}, S{WM_VSCROLL, SB_ENDSCROLL, 0, bar},
  };
  EXPECT_EQ(Scrolls(), expected);
}

TEST_F(ScrollBarTest, DraggingTheThumb) {
  const HWND bar = Make("SCROLLBAR", "", SBS_HORZ, 51, 0, 0, 200, 17);
  SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
  // The thumb sits just after the left arrow at position 0.
  POINT p{17 + 8, 8};
  ClientToScreen(bar, &p);
  orvanta::input::MouseMove(p.x, p.y);
  orvanta::input::MouseButton(orvanta::input::Button::Left, true);
  orvanta::input::MouseMove(p.x + 200, p.y);  // past the end: the maximum
  orvanta::input::MouseButton(orvanta::input::Button::Left, false);
  Drain();
  const std::vector<Scroll> got = Scrolls();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (Scroll{WM_HSCROLL, SB_THUMBTRACK, 100, bar}));
  EXPECT_EQ(got[1], (Scroll{WM_HSCROLL, SB_THUMBPOSITION, 100, bar}));
  EXPECT_EQ(got[2].code, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
