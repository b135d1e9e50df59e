// The message box as the user sees it: every part inside the box whatever
// its text, icon and buttons, and its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "golden_picture.h"
#include "orvanta/input.h"
#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

void Press(int key) {
  orvanta::input::Key(key, true);
  orvanta::input::Key(key, false);
}

class MessageBoxWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ResetWindowing();
    orvanta::testing::ClearRecords();
  }
  void TearDown() override {
    orvanta::testing::SetIdleHook(nullptr);
    orvanta::testing::ResetWindowing();
    orvanta::testing::ClearRecords();
  }
  // Runs `look` once the box is up and painted, then answers it with Enter.
  static void WhenShown(std::function<void(HWND)> look) {
    auto step = std::make_shared<int>(0);
    orvanta::testing::SetIdleHook([look = std::move(look), step] {
      if (*step == 0) look(GetActiveWindow());
      if (*step > 1) return false;
      if (*step == 0) Press(VK_RETURN);
      ++*step;
      return true;
    });
  }
};

struct Box {
  RECT window{};
  RECT client{};  // on the screen
  std::vector<RECT> buttons;
  RECT ink{};  // what the client area shows in the text colour above the buttons
};

Box LookAt(HWND box) {
  Box seen;
  GetWindowRect(box, &seen.window);
  RECT client{};
  GetClientRect(box, &client);
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  seen.client = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  for (HWND c = GetWindow(box, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(c, &r);
    seen.buttons.push_back(r);
  }
  std::sort(seen.buttons.begin(), seen.buttons.end(),
            [](const RECT& a, const RECT& b) { return a.left < b.left; });
  const int bottom = seen.buttons.empty() ? seen.client.bottom : seen.buttons.front().top;
  seen.ink = RECT{seen.client.right, seen.client.bottom, seen.client.left, seen.client.top};
  const HDC screen = GetDC(0);
  for (int y = seen.client.top; y < bottom; ++y)
    for (int x = seen.client.left; x < seen.client.right; ++x)
      if (GetPixel(screen, x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
        seen.ink.left = std::min<int>(seen.ink.left, x);
        seen.ink.top = std::min<int>(seen.ink.top, y);
        seen.ink.right = std::max<int>(seen.ink.right, x + 1);
        seen.ink.bottom = std::max<int>(seen.ink.bottom, y + 1);
      }
  ReleaseDC(0, screen);
  return seen;
}

std::string Words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "Transmission" : " failed";
  return text + ".";
}

TEST_F(MessageBoxWindow, EveryPartLiesInsideTheBox) {
  struct Case {
    const char* name;
    std::string text;
    const char* caption;
    UINT style;
    size_t buttons;
    int lines;  // at least
  };
  const Case cases[] = {
      {"one line, no icon, OK", "Use File/Open to load file first", "Zelta View", MB_OK, 1, 1},
      {"lines, icon, Yes and No", "C:\\FAX\\NEW.TIF already exists.\nReplace existing file?",
       "Save As", MB_YESNO | MB_ICONEXCLAMATION, 2, 2},
      {"three lines, stop icon, three buttons", "Line busy.\nThe fax was not sent.\nTry again?",
       "Fax", MB_ABORTRETRYIGNORE | MB_ICONHAND, 3, 3},
      {"long text wrapped", Words(120), "Zelta Telecom Fax Driver : Phone Book Error",
       MB_OKCANCEL | MB_ICONASTERISK, 2, 5},
      {"short text, long caption", "Done.",
       "Zelta Telecom Fax Driver : Phone Book Error : a caption longer than its text", MB_OK, 1, 1},
  };
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box seen;
    std::string shownCaption;
    WhenShown([&](HWND box) {
      seen = LookAt(box);
      char caption[128];
      GetWindowText(box, caption, sizeof caption);
      shownCaption = caption;
    });
    MessageBox(0, c.text.c_str(), c.caption, c.style);
    EXPECT_EQ(shownCaption, c.caption);

    // On the screen, in the thick dialog frame with the caption above.
    EXPECT_GE(seen.window.left, 0);
    EXPECT_GE(seen.window.top, 0);
    EXPECT_LE(seen.window.right, screenWidth);
    EXPECT_LE(seen.window.bottom, screenHeight);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(seen.client.left - seen.window.left, frame);
    EXPECT_EQ(seen.window.right - seen.client.right, frame);
    EXPECT_EQ(seen.window.bottom - seen.client.bottom, frame);
    EXPECT_EQ(seen.client.top - seen.window.top, frame + GetSystemMetrics(SM_CYCAPTION));

    // The buttons: all of one size in one row, apart, centred, with room
    // below and beside them.
    ASSERT_EQ(seen.buttons.size(), c.buttons);
    const RECT& first = seen.buttons.front();
    const RECT& last = seen.buttons.back();
    for (size_t i = 0; i < seen.buttons.size(); ++i) {
      const RECT& b = seen.buttons[i];
      EXPECT_EQ(b.right - b.left, first.right - first.left);
      EXPECT_EQ(b.bottom - b.top, first.bottom - first.top);
      EXPECT_EQ(b.top, first.top);
      if (i > 0) {
        EXPECT_GE(b.left, seen.buttons[i - 1].right + 8);
      }
    }
    EXPECT_GE(first.left, seen.client.left + 8);
    EXPECT_LE(last.right, seen.client.right - 8);
    EXPECT_LE(first.bottom, seen.client.bottom - 8);
    EXPECT_LE(std::abs((first.left - seen.client.left) - (seen.client.right - last.right)), 1);

    // The icon and every line of the text, above the buttons and off the
    // edges.
    EXPECT_GE(seen.ink.left, seen.client.left + 8);
    EXPECT_GE(seen.ink.top, seen.client.top + 8);
    EXPECT_LE(seen.ink.right, seen.client.right - 8);
    EXPECT_LE(seen.ink.bottom, first.top - 8);
    EXPECT_GE(seen.ink.bottom - seen.ink.top, 16 * (c.lines - 1) + 8);
    if (c.lines > 3) {
      EXPECT_LE(seen.ink.right - seen.ink.left, screenWidth * 5 / 8 + 48);
    }

    // The caption has room for its text.
    const HDC screen = GetDC(0);
    const HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    SIZE caption{};
    GetTextExtentPoint(screen, c.caption, static_cast<int>(std::string(c.caption).size()),
                       &caption);
    SelectObject(screen, old);
    ReleaseDC(0, screen);
    EXPECT_GE(seen.client.right - seen.client.left, caption.cx + GetSystemMetrics(SM_CXSIZE) + 8);
  }
}

TEST_F(MessageBoxWindow, LooksAsTheGoldenPicture) {
  RECT window{};
  WhenShown([&](HWND box) {
    GetWindowRect(box, &window);
    golden_picture::ExpectScreenAreaMatches(window, "message_box");
  });
  EXPECT_EQ(MessageBox(0, "C:\\FAX\\NEW.TIF already exists.\nReplace existing file?", "Save As",
                       MB_YESNO | MB_ICONEXCLAMATION),
            IDYES);
  EXPECT_GT(window.right, window.left);
}

}  // namespace
