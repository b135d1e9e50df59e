// The edit control: text, selection, limits, the clipboard and notifications.
#include <string>

#include "user_controls_support.h"

namespace {

using controls_test::ControlTest;

class EditTest : public ControlTest {
 protected:
  static std::string Text(HWND edit) {
    char buffer[128] = {};
    GetWindowText(edit, buffer, sizeof buffer);
    return buffer;
  }
  static DWORD Sel(HWND edit) { return static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0)); }
  static void Type(HWND edit, const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
      SendMessage(edit, WM_CHAR, static_cast<BYTE>(*p), 0);
  }
};

TEST_F(EditTest, SetTextSendsUpdateAndChangeAndClearsModify) {
  const HWND edit = Make("EDIT", "start", WS_BORDER | ES_AUTOHSCROLL, 3, 0, 0, 150, 24);
  ASSERT_NE(edit, 0);
  EXPECT_EQ(Text(edit), "start");
  EXPECT_TRUE(Commands().empty());
  SetWindowText(edit, "hello");
  EXPECT_EQ(Text(edit), "hello");
  EXPECT_EQ(GetWindowTextLength(edit), 5);
  const std::vector<UINT> expected{EN_UPDATE, EN_CHANGE};
  EXPECT_EQ(Codes(), expected);
  EXPECT_EQ(Commands().back().control, edit);
  EXPECT_EQ(Commands().back().id, 3);
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
  Type(edit, "!");
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), TRUE);
  SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), FALSE);
}

TEST_F(EditTest, SelectionAndReplace) {
  const HWND edit = Make("EDIT", "abcdef", ES_AUTOHSCROLL, 3, 0, 0, 150, 24);
  struct Case {
    int start, end;
    DWORD sel;
  };
  const Case cases[] = {
      {1, 3, MAKELONG(1, 3)},
      {4, 2, MAKELONG(2, 4)},
      {0, -1, MAKELONG(0, 6)},
      {2, 99, MAKELONG(2, 6)},
  };
  for (const Case& c : cases) {
    SendMessage(
        edit, EM_SETSEL, 0,
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(c.start), static_cast<WORD>(c.end))));
    EXPECT_EQ(Sel(edit), c.sel) << c.start << "," << c.end;
  }
  SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(1, 3)));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(Text(edit), "aXYZdef");
  EXPECT_EQ(Sel(edit), static_cast<DWORD>(MAKELONG(4, 4)));
  SendMessage(edit, WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(Text(edit), "aXYdef");
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Text(edit), "XYdef");
}

TEST_F(EditTest, LimitCutsAndTellsMaxText) {
  const HWND edit = Make("EDIT", "", ES_AUTOHSCROLL | ES_UPPERCASE, 3, 0, 0, 150, 24);
  SendMessage(edit, EM_LIMITTEXT, 4, 0);
  Type(edit, "abcdef");
  EXPECT_EQ(Text(edit), "ABCD");
  int maxText = 0;
  for (const auto& n : Commands()) maxText += n.code == EN_MAXTEXT ? 1 : 0;
  EXPECT_EQ(maxText, 2);
}

TEST_F(EditTest, WithoutAutoHScrollOnlyWhatFits) {
  const HWND edit = Make("EDIT", "", 0, 3, 0, 0, 40, 24);
  Type(edit, "wwwwwwwwwwwwwwwwwwww");
  const std::string text = Text(edit);
  EXPECT_FALSE(text.empty());
  EXPECT_LT(text.size(), 20u);
}

TEST_F(EditTest, CutCopyPasteThroughTheClipboard) {
  const HWND edit = Make("EDIT", "one two", ES_AUTOHSCROLL, 3, 0, 0, 150, 24);
  SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 4)));
  SendMessage(edit, WM_CUT, 0, 0);
  EXPECT_EQ(Text(edit), "two");
  ASSERT_TRUE(OpenClipboard(parent_));
  const HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, 0);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "one ");
  GlobalUnlock(data);
  CloseClipboard();
  SendMessage(edit, WM_KEYDOWN, VK_END, 0);
  SendMessage(edit, WM_CHAR, 0x16, 0);  // Ctrl+V
  EXPECT_EQ(Text(edit), "twoone ");
  SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 3)));
  SendMessage(edit, WM_CHAR, 0x03, 0);  // Ctrl+C
  SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(7, 7)));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(edit), "twoone two");
  SendMessage(edit, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 3)));
  SendMessage(edit, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(edit), "one two");
}

TEST_F(EditTest, FocusNotificationsAndDialogCode) {
  const HWND edit = Make("EDIT", "", 0, 3, 0, 0, 150, 24);
  const HWND other = Make("EDIT", "", 0, 4, 0, 30, 150, 24);
  SetFocus(edit);
  SetFocus(other);
  const std::vector<UINT> expected{EN_SETFOCUS, EN_KILLFOCUS, EN_SETFOCUS};
  EXPECT_EQ(Codes(), expected);
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0),
            static_cast<LRESULT>(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS));
}

}  // namespace
