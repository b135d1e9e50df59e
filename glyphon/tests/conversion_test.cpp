#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "g3_judge.h"
#include "glyphon/glyphon.h"
#include "glyphon/inspection.h"
#include "orvanta/testing.h"

namespace {

// Dispatches messages until the job is idle and the queue is empty.
void Pump(int limit = 10000) {
  MSG msg;
  for (int i = 0; i < limit; ++i) {
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (!GLYPHONSITUATION()) {
      return;
    }
  }
  FAIL() << "conversion did not end";
}

struct Completion {
  int callbacks = 0;
  WORD status = 9, handle = 9, length = 9;
  int infoResult = -1;
  int freeResult = -1;
};
Completion g_seen;

void CALLBACK Callback(WORD status, HGLOBAL handle, WORD length) {
  ++g_seen.callbacks;
  g_seen.status = status;
  g_seen.handle = handle;
  g_seen.length = length;
  WORD h = 0, l = 0;
  g_seen.infoResult = GETLICINFO(&h, &l);
  g_seen.freeResult = FREELICBUFFER();
}

struct ParentRecord {
  int messages = 0;
  WPARAM wParam = 9;
  int busy = -1;
  int infoResult = -1;
  WORD handle = 0, length = 0;
  int abortAfterSteps = -1;  // ABORTGLYPHON from a parent message during a step
};
ParentRecord g_parent;

constexpr UINT PARENT_TICK = WM_USER + 100;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == GM_DONE) {
    ++g_parent.messages;
    g_parent.wParam = wParam;
    g_parent.busy = GLYPHONSITUATION();
    g_parent.infoResult = GETLICINFO(&g_parent.handle, &g_parent.length);
    return 0;
  }
  if (message == PARENT_TICK) {
    if (g_parent.abortAfterSteps-- == 0) {
      ABORTGLYPHON();
    } else if (GLYPHONSITUATION()) {
      PostMessage(window, PARENT_TICK, 0, 0);
    }
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class Conversion : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = {};
    g_parent = {};
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc{};
      wc.lpfnWndProc = &ParentProc;
      wc.lpszClassName = "GlyphonTestParent";
      registered = RegisterClass(&wc) != 0;
    }
    parent_ = CreateWindow("GlyphonTestParent", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(parent_, 0);
    Pump();
    FREELICBUFFER();
  }
  void TearDown() override {
    if (GLYPHONSITUATION()) ABORTGLYPHON();
    Pump();
    FREELICBUFFER();
    DestroyWindow(parent_);
    orvanta::testing::ClearFaults();
    orvanta::testing::SetGlobalMemoryLimit(0);
  }
  std::vector<uint8_t> Result() {
    WORD handle = 0, length = 0;
    EXPECT_EQ(GETLICINFO(&handle, &length), 1);
    const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(handle));
    std::vector<uint8_t> out(bytes, bytes + length);
    GlobalUnlock(handle);
    return out;
  }
  HWND parent_ = 0;
};

TEST_F(Conversion, HeaderDecodesToTheRenderedBitmap) {
  for (int fine : {0, 1}) {
    SCOPED_TRACE(fine);
    ASSERT_EQ(GLYPHON(3, 12, static_cast<WORD>(fine), "0123456789012345678901234",
                      "A recipient with a long name", nullptr),
              1);
    Pump();
    std::vector<uint8_t> stream = Result();
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[stream.size() - 1], 0);
    EXPECT_EQ(stream[stream.size() - 2], 0);
    stream.resize(stream.size() - 2);
    stream.insert(stream.end(), {0x00, 0x08});  // an EOL so the last line ends
    glyphon::inspection::RenderedRows rows = glyphon::inspection::LastRenderedRows();
    const int h = fine ? 28 : 14;
    EXPECT_GE(rows.rows, h);
    EXPECT_LE(rows.rows, h + 2);
    glyphon_test::Pbm pbm = glyphon_test::DecodeWithG3topbm(glyphon_test::UndoDle(stream));
    ASSERT_EQ(pbm.width, 1728);
    ASSERT_GE(pbm.height, rows.rows);
    for (size_t i = 0; i < rows.bits.size(); ++i)
      ASSERT_EQ(static_cast<uint8_t>(~pbm.bits[i]), rows.bits[i]) << "byte " << i;
    auto black = [&](int x, int y) {
      return y < rows.rows && (rows.bits[y * 216 + x / 8] & (0x80 >> (x % 8))) == 0;
    };
    // Frame: top line from 100 to 1550, the two sides; the bottom in fine
    // resolution on row 27, in standard resolution below the coded rows.
    EXPECT_TRUE(black(100, 0) && black(1549, 0) && black(100, 5) && black(1550, 5));
    EXPECT_FALSE(black(99, 5));
    auto fullLine = [&](int y) {
      for (int x = 100; x < 1550; ++x)
        if (!black(x, y)) return false;
      return true;
    };
    EXPECT_TRUE(fullLine(0));
    if (fine) {
      EXPECT_TRUE(fullLine(27));
    } else if (rows.rows == 14) {
      EXPECT_FALSE(fullLine(13));
    }
    const std::string text = glyphon::inspection::LastHeaderText();
    EXPECT_NE(text.find("To : A recipient with a l 01234567890123456789 "), std::string::npos)
        << text;
    EXPECT_NE(text.find("Page 03/12"), std::string::npos);
    EXPECT_EQ(text.rfind("       From : ", 0), 0u);
    ASSERT_EQ(FREELICBUFFER(), 1);
  }
}

// A result that outgrows its first block: the block grows, nothing is
// written past its end, and the lines are the same.
TEST_F(Conversion, ResultBlockGrows) {
  ASSERT_EQ(GLYPHON(1, 1, 1, "0102", "Dupont", nullptr), 1);
  Pump();
  const std::vector<uint8_t> whole = Result();
  const std::vector<uint8_t> rows = glyphon::inspection::LastRenderedRows().bits;
  ASSERT_EQ(FREELICBUFFER(), 1);
  glyphon::inspection::SetInitialLicBufferBytes(64);
  ASSERT_EQ(GLYPHON(1, 1, 1, nullptr, nullptr, nullptr), 1);
  Pump();
  glyphon::inspection::SetInitialLicBufferBytes(3072);
  WORD handle = 0, length = 0;
  ASSERT_EQ(GETLICINFO(&handle, &length), 1);
  EXPECT_GE(GlobalSize(handle), length);
  EXPECT_GT(length, 64);
  // Same drawing (the clock may have moved on a minute: then skip).
  if (glyphon::inspection::LastRenderedRows().bits == rows) {
    EXPECT_EQ(Result(), whole);
  }
}

TEST_F(Conversion, SecondRequestRefusedUntilFreed) {
  ASSERT_EQ(GLYPHON(1, 1, 0, "1", "n", nullptr), 1);
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", nullptr), 0);  // busy
  Pump();
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", nullptr), 0);  // result still held
  EXPECT_EQ(GLYPHONSITUATION(), 0);
  EXPECT_EQ(FREELICBUFFER(), 1);
  EXPECT_EQ(FREELICBUFFER(), 0);
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", nullptr), 1);
  Pump();
}

TEST_F(Conversion, RegistrationsOnlyWhileBusy) {
  EXPECT_EQ(REGISTERPARENTWINDOWGLYPHON(parent_), 0);
  EXPECT_EQ(REGISTERPARENTCALLBACKGLYPHON(&Callback), 0);
  EXPECT_EQ(ABORTGLYPHON(), 0);
  ASSERT_EQ(GLYPHON(1, 1, 0, nullptr, nullptr, &Callback), 1);
  EXPECT_EQ(REGISTERPARENTCALLBACKGLYPHON(&Callback), 0);  // one already given
  EXPECT_EQ(REGISTERPARENTCALLBACKGLYPHON(nullptr), 0);
  EXPECT_EQ(REGISTERPARENTWINDOWGLYPHON(parent_), 1);
  EXPECT_EQ(GETLICINFO(nullptr, nullptr), 0);
  Pump();
  EXPECT_EQ(REGISTERPARENTWINDOWGLYPHON(parent_), 0);
  // The callback ran while busy; the parent's handler found the job idle.
  EXPECT_EQ(g_seen.callbacks, 1);
  EXPECT_EQ(g_seen.status, 1);
  EXPECT_EQ(g_seen.infoResult, 0);
  EXPECT_EQ(g_seen.freeResult, 0);
  EXPECT_EQ(g_parent.messages, 1);
  EXPECT_EQ(g_parent.wParam, 1);
  EXPECT_EQ(g_parent.busy, 0);
  EXPECT_EQ(g_parent.infoResult, 1);
  EXPECT_EQ(g_parent.handle, g_seen.handle);
  EXPECT_EQ(g_parent.length, g_seen.length);
  EXPECT_NE(g_seen.handle, 0);
}

TEST_F(Conversion, FreeRefusedWhileLocked) {
  ASSERT_EQ(GLYPHON(1, 1, 1, "1", "n", nullptr), 1);
  Pump();
  WORD handle = 0, length = 0;
  ASSERT_EQ(GETLICINFO(&handle, &length), 1);
  ASSERT_NE(GlobalLock(handle), nullptr);
  EXPECT_EQ(FREELICBUFFER(), 0);
  GlobalUnlock(handle);
  EXPECT_EQ(FREELICBUFFER(), 1);
  EXPECT_EQ(GETLICINFO(&handle, &length), 1);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(length, 0);
}

TEST_F(Conversion, AbortDuringEncoding) {
  for (int fromStep : {0, 1}) {
    SCOPED_TRACE(fromStep);
    g_seen = {};
    g_parent = {};
    ASSERT_EQ(GLYPHON(1, 1, 1, "1", "n", &Callback), 1);
    ASSERT_EQ(REGISTERPARENTWINDOWGLYPHON(parent_), 1);
    if (fromStep) {
      // The parent aborts from its own message, dispatched inside a step.
      g_parent.abortAfterSteps = 6;
      PostMessage(parent_, PARENT_TICK, 0, 0);
    } else {
      MSG msg;
      for (int i = 0; i < 5 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
      ASSERT_EQ(GLYPHONSITUATION(), 1);
      EXPECT_EQ(ABORTGLYPHON(), 1);
    }
    Pump();
    EXPECT_EQ(GLYPHONSITUATION(), 0);
    EXPECT_EQ(g_parent.messages, 1);
    EXPECT_EQ(g_parent.wParam, 0);
    EXPECT_EQ(g_seen.callbacks, 1);
    EXPECT_EQ(g_seen.status, 0);
    EXPECT_EQ(g_seen.handle, 0);
    EXPECT_EQ(g_seen.length, 0);
    WORD handle = 1, length = 1;
    EXPECT_EQ(GETLICINFO(&handle, &length), 1);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(FREELICBUFFER(), 0);
  }
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", nullptr), 1);
  Pump();
}

TEST_F(Conversion, NullRecipientKeepsTheLastTexts) {
  ASSERT_EQ(GLYPHON(1, 2, 0, "5551234", "Alice", nullptr), 1);
  Pump();
  ASSERT_EQ(FREELICBUFFER(), 1);
  ASSERT_EQ(GLYPHON(2, 2, 0, nullptr, nullptr, nullptr), 1);
  Pump();
  EXPECT_NE(glyphon::inspection::LastHeaderText().find("To : Alice                5551234"),
            std::string::npos)
      << glyphon::inspection::LastHeaderText();
}

TEST_F(Conversion, FailuresLeaveTheLibraryIdle) {
  // No memory for the bitmap or the buffer.
  orvanta::testing::SetGlobalMemoryLimit(1);
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", &Callback), 0);
  orvanta::testing::SetGlobalMemoryLimit(0);
  EXPECT_EQ(GLYPHONSITUATION(), 0);
  EXPECT_EQ(REGISTERPARENTWINDOWGLYPHON(parent_), 0);
  // No font installed and no description file found.
  glyphon::inspection::ForgetFont(false, false);
  char cwd[260] = {};
  _getcwd(cwd, sizeof cwd);
  ASSERT_EQ(_chdir("C:\\"), 0);
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", &Callback), 0);
  EXPECT_EQ(GLYPHONSITUATION(), 0);
  EXPECT_EQ(g_seen.callbacks, 0);
  _chdir(cwd);
  // The description file beside the library stands in for the font.
  glyphon::inspection::ForgetFont(false, true);
  EXPECT_EQ(GLYPHON(1, 1, 0, "1", "n", nullptr), 1);
  Pump();
  EXPECT_NE(Result().size(), 0u);
  glyphon::inspection::ForgetFont(true, true);
}

}  // namespace
