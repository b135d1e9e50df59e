// Window classes, creation and destruction, geometry and window data.
#include <cstring>
#include <string>

#include "window_test_support.h"

using namespace window_test;

namespace {

class UserWindows : public WindowTest {};

TEST_F(UserWindows, CreateSendsMessagesInWindowsOrder) {
  struct Case {
    DWORD style;
    std::vector<UINT> expected;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW | WS_VISIBLE,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
        WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}},
      {WS_OVERLAPPEDWINDOW,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {WS_POPUP | WS_BORDER, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
  };
  const std::vector<UINT> watched{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                  WM_SIZE,          WM_MOVE,     WM_SHOWWINDOW, WM_ACTIVATEAPP,
                                  WM_NCACTIVATE,    WM_ACTIVATE, WM_SETFOCUS};
  for (const Case& c : cases) {
    Log().clear();
    const HWND w =
        CreateWindow("TESTWND", "t", c.style, 10, 10, 300, 200, 0, 0, kInstance, nullptr);
    ASSERT_NE(w, 0);
    std::vector<UINT> got;
    for (auto [hwnd, message] : Filtered(watched)) {
      EXPECT_EQ(hwnd, w);
      got.push_back(message);
    }
    EXPECT_EQ(got, c.expected) << "style " << std::hex << c.style;
    DestroyWindow(w);
  }
}

TEST_F(UserWindows, CreateStructCarriesParamAndChildId) {
  int marker = 0;
  const CREATESTRUCT* seen = nullptr;
  void* param = nullptr;
  HMENU id = 0;
  Answers() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_CREATE) {
      seen = reinterpret_cast<const CREATESTRUCT*>(l);
      param = seen->lpCreateParams;
      id = seen->hMenu;
    }
    return std::nullopt;
  };
  const HWND parent = Popup(0, 0, 100, 100);
  const HWND child =
      CreateWindow("TESTWND", "c", WS_CHILD, 0, 0, 10, 10, parent, 77, kInstance, &marker);
  ASSERT_NE(child, 0);
  EXPECT_EQ(param, &marker);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(GetDlgCtrlID(child), 77);
  EXPECT_EQ(GetDlgItem(parent, 77), child);
  EXPECT_EQ(GetParent(child), parent);
}

TEST_F(UserWindows, CreateFailsWhenWmCreateAnswersMinusOne) {
  Answers() = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(Popup(0, 0, 50, 50), 0);
  std::vector<UINT> got;
  for (auto [hwnd, message] : Filtered({WM_CREATE, WM_DESTROY, WM_NCDESTROY}))
    got.push_back(message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(Log().back().message, WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(Log().back().hwnd));
  // No window of the class is left.
  EXPECT_TRUE(UnregisterClass("TESTWND", kInstance));
}

TEST_F(UserWindows, DestroyOrdersDestroyParentFirstAndNcDestroyChildrenFirst) {
  const HWND p = Popup(0, 0, 200, 200);
  const HWND a = Child(p, 1, 0, 0, 50, 50);
  const HWND a1 = Child(a, 2, 0, 0, 10, 10);
  const HWND b = Child(p, 3, 60, 0, 50, 50);
  ASSERT_EQ(GetWindow(p, GW_CHILD), a);  // creation order is z-order
  Log().clear();
  EXPECT_TRUE(DestroyWindow(p));
  const std::vector<std::pair<HWND, UINT>> expected{
      {p, WM_DESTROY},    {a, WM_DESTROY},   {a1, WM_DESTROY},  {b, WM_DESTROY},
      {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {p, WM_NCDESTROY}};
  EXPECT_EQ(Filtered({WM_DESTROY, WM_NCDESTROY}), expected);
  for (HWND w : {p, a, a1, b}) EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(DestroyWindow(p));
}

TEST_F(UserWindows, OwnedPopupsAreDestroyedWithTheirOwner) {
  const HWND owner = Popup(0, 0, 100, 100);
  const HWND owned =
      CreateWindow("TESTWND", "o", WS_POPUP, 0, 0, 10, 10, owner, 0, kInstance, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(UserWindows, WindowDestroyedInsideItsOwnHandlerStaysSafe) {
  bool aliveAfter = true;
  int textAfter = -1;
  Answers() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) {
      // Nested: the window is destroyed by a message sent to itself.
      SendMessage(h, WM_USER + 1, 0, 0);
      aliveAfter = IsWindow(h) != FALSE;
      char buffer[8];
      textAfter = GetWindowText(h, buffer, sizeof buffer);
      return 5;
    }
    if (m == WM_USER + 1) {
      DestroyWindow(h);
      EXPECT_EQ(DefWindowProc(h, WM_GETTEXTLENGTH, 0, 0), 0);
      return 0;
    }
    return std::nullopt;
  };
  const HWND w = Popup(0, 0, 50, 50);
  PostMessage(w, WM_USER + 2, 0, 0);  // forgotten with the window
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 5);
  EXPECT_FALSE(aliveAfter);
  EXPECT_EQ(textAfter, 0);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(UserWindows, ClientRectLeavesFrameCaptionMenuAndScrollBars) {
  struct Case {
    DWORD style;
    HMENU menu;
    SIZE client;
  } cases[] = {
      {WS_POPUP, 0, {200, 100}},
      {WS_POPUP | WS_BORDER, 0, {198, 98}},
      {WS_POPUP | WS_CAPTION, 0, {198, 78}},
      {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {181, 81}},
      {WS_POPUP | WS_THICKFRAME, 0, {192, 92}},
      {WS_OVERLAPPEDWINDOW, 0, {192, 72}},
      {WS_OVERLAPPED, 0, {198, 78}},  // an overlapped window always has a caption
      {WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0x55, {175, 54}},
  };
  for (const Case& c : cases) {
    const HWND w =
        CreateWindow("TESTWND", "", c.style, 10, 20, 200, 100, 0, c.menu, kInstance, nullptr);
    RECT client, window;
    GetClientRect(w, &client);
    GetWindowRect(w, &window);
    EXPECT_EQ(client.right, c.client.cx) << std::hex << c.style;
    EXPECT_EQ(client.bottom, c.client.cy) << std::hex << c.style;
    EXPECT_EQ(window.left, 10);
    EXPECT_EQ(window.bottom, 120);
    DestroyWindow(w);
  }
}

TEST_F(UserWindows, AWindowThatIsGoneHasEmptyRectangles) {
  const HWND w = CreateWindow("TESTWND", "", WS_POPUP, 10, 20, 200, 100, 0, 0, kInstance, nullptr);
  DestroyWindow(w);
  RECT client{1, 2, 3, 4}, window{5, 6, 7, 8};
  GetClientRect(w, &client);
  GetWindowRect(w, &window);
  for (const RECT& r : {client, window}) {
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
  }
}

TEST_F(UserWindows, CoordinatesConvertBetweenWindowsAndScreen) {
  const HWND top = Popup(100, 50, 300, 200, WS_BORDER | WS_VISIBLE);  // client at (101, 51)
  const HWND child =
      Child(top, 1, 10, 20, 100, 100, WS_VISIBLE | WS_BORDER);  // client at (112, 72)
  struct Case {
    HWND from, to;
    POINT in, out;
  } cases[] = {
      {top, 0, {0, 0}, {101, 51}},      {child, 0, {0, 0}, {112, 72}},
      {0, child, {112, 72}, {0, 0}},    {child, top, {5, 5}, {16, 26}},
      {top, child, {0, 0}, {-11, -21}},
  };
  for (const Case& c : cases) {
    POINT p = c.in;
    MapWindowPoints(c.from, c.to, &p, 1);
    EXPECT_EQ(p.x, c.out.x);
    EXPECT_EQ(p.y, c.out.y);
  }
  POINT p{3, 4};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 115);
  EXPECT_EQ(p.y, 76);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 14);
  EXPECT_EQ(p.y, 25);

  EXPECT_EQ(WindowFromPoint(POINT{115, 76}), child);
  EXPECT_EQ(WindowFromPoint(POINT{300, 200}), top);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), 0);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{12, 22}), child);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{250, 150}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-1, 0}), 0);
}

TEST_F(UserWindows, ClassesAreCaseInsensitivePerInstanceAndPinnedByWindows) {
  EXPECT_EQ(RegisterTestClass("testwnd", 0, 0), 0);          // exists
  EXPECT_NE(RegisterTestClass("TestWnd", 0, 0, 0x0202), 0);  // other instance
  WNDCLASS info{};
  ASSERT_TRUE(GetClassInfo(kInstance, "tESTwnd", &info));
  EXPECT_EQ(info.lpfnWndProc, &LoggingProc);
  EXPECT_EQ(info.hbrBackground, COLOR_WINDOW + 1);
  EXPECT_FALSE(GetClassInfo(kInstance, "NOSUCH", &info));

  const HWND w = Popup(0, 0, 10, 10);
  EXPECT_FALSE(UnregisterClass("TESTWND", kInstance));
  char name[5];
  EXPECT_EQ(GetClassName(w, name, sizeof name), 4);
  EXPECT_STREQ(name, "TEST");
  EXPECT_EQ(SetClassWord(w, GCW_HCURSOR, 0x77), 0);
  EXPECT_EQ(GetClassWord(w, GCW_HCURSOR), 0x77);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("testwnd", kInstance));
  EXPECT_FALSE(UnregisterClass("testwnd", kInstance));
}

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 42;
  return CallWindowProc(LoggingProc, hwnd, message, wParam, lParam);
}

TEST_F(UserWindows, WindowWordsLongsAndText) {
  RegisterTestClass("EXTRA", 0, 0, kInstance, 6);
  const HWND w = Popup(0, 0, 10, 10, WS_BORDER, "EXTRA");
  EXPECT_EQ(SetWindowWord(w, 4, 0xBEEF), 0);
  EXPECT_EQ(GetWindowWord(w, 4), 0xBEEF);
  EXPECT_EQ(SetWindowLong(w, 0, 0x12345678), 0);
  EXPECT_EQ(GetWindowLong(w, 0), 0x12345678);
  EXPECT_EQ(GetWindowWord(w, 5), 0);  // beyond the extra bytes
  EXPECT_EQ(GetWindowLong(w, 4), 0);
  EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), kInstance);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & WS_POPUP, WS_POPUP);

  // Subclassing through GWL_WNDPROC and back.
  const LONG original = GetWindowLong(w, GWL_WNDPROC);
  EXPECT_EQ(SetWindowProc(w, Subclass), &LoggingProc);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);
  const LONG subclassed = SetWindowLong(w, GWL_WNDPROC, original);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
  SetWindowLong(w, GWL_WNDPROC, subclassed);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 42);

  SetWindowText(w, "Fax viewer");
  EXPECT_EQ(GetWindowTextLength(w), 10);
  char small[4];
  EXPECT_EQ(GetWindowText(w, small, sizeof small), 3);
  EXPECT_STREQ(small, "Fax");
  char title[32];
  GetWindowText(w, title, sizeof title);
  EXPECT_STREQ(title, "Fax viewer");
  EXPECT_EQ(FindWindow("extra", "Fax viewer"), w);
  EXPECT_EQ(FindWindow(nullptr, "nothing"), 0);
}

TEST_F(UserWindows, ShowWindowMaximisesMinimisesAndRestores) {
  std::vector<WPARAM> sizes;
  Answers() = [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_SIZE) sizes.push_back(wp);
    return std::nullopt;
  };
  const HWND w =
      CreateWindow("TESTWND", "", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200, 0, 0, kInstance, nullptr);
  sizes.clear();
  EXPECT_FALSE(ShowWindow(w, SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_TRUE(IsWindowVisible(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, -4);
  EXPECT_EQ(r.top, -4);
  EXPECT_EQ(r.right, 1028);
  EXPECT_EQ(r.bottom, 772);
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);  // back to maximised
  EXPECT_FALSE(IsIconic(w));
  EXPECT_TRUE(IsZoomed(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 30);
  EXPECT_EQ(r.bottom, 240);
  EXPECT_EQ(sizes,
            (std::vector<WPARAM>{SIZE_MAXIMIZED, SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));
  EXPECT_TRUE(ShowWindow(w, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(w));
  MoveWindow(w, 1, 2, 30, 40, TRUE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right, 31);
  EXPECT_EQ(r.bottom, 42);
  SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(UserWindows, RelationsAndEnumeration) {
  const HWND a = Popup(0, 0, 100, 100);
  const HWND b = Popup(0, 0, 100, 100);
  const HWND c1 = Child(a, 1, 0, 0, 10, 10);
  const HWND c2 = Child(a, 2, 0, 0, 10, 10);
  const HWND g = Child(c1, 3, 0, 0, 5, 5);
  EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
  EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetTopWindow(0), b);  // the newest top-level window is on top
  EXPECT_TRUE(IsChild(a, g));
  EXPECT_FALSE(IsChild(b, g));
  EXPECT_EQ(GetParent(a), 0);

  std::vector<HWND> seen;
  auto collect = [](HWND h, LPARAM p) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  };
  EnumWindows(collect, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{b, a}));
  seen.clear();
  EnumChildWindows(a, collect, reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen.size(), 3u);

  EXPECT_EQ(SetParent(c2, b), a);
  EXPECT_EQ(GetParent(c2), b);
  EXPECT_EQ(SetParent(a, g), 0);  // not under its own descendant

  EXPECT_FALSE(EnableWindow(c1, FALSE));
  EXPECT_FALSE(IsWindowEnabled(c1));
  EXPECT_TRUE(EnableWindow(c1, TRUE));
  std::vector<WPARAM> enables;
  for (const Logged& m : Log()) {
    if (m.message == WM_ENABLE && m.hwnd == c1) enables.push_back(m.wParam);
  }
  EXPECT_EQ(enables, (std::vector<WPARAM>{FALSE, TRUE}));
}

}  // namespace
