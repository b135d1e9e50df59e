#include "viewer/shell/selection.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/input.h"
#include "orvanta/testing.h"
#include "platform/tests/golden_picture.h"
#include "viewer/decode/page_loading.h"
#include "viewer/shell/image_view.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using orvanta::testing::Fault;

// The sample's first page in an image window of its own, the mouse tools
// run on it directly.
class SelectionTest : public FaxTest {
 protected:
  void SetUp() override {
    FaxTest::SetUp();
    orvanta::testing::ResetWindowing();
    RegisterViewerModule();
    WNDCLASS wc{};
    wc.lpfnWndProc = IMAGEWNDPROC;
    wc.hInstance = g_ViewerState.instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "SELECTION_TEST";
    ASSERT_NE(RegisterClass(&wc), 0);
    window_ = CreateWindow("SELECTION_TEST", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                           10, 20, 640, 480, 0, 0, g_ViewerState.instance, nullptr);
    ASSERT_NE(window_, 0);
    ASSERT_EQ(g_ViewerState.FaxDocument.imageWindow, window_);
    ASSERT_EQ(LoadTiffPage(letter_.c_str(), 0, 0, 1), Outcome::Done);
    g_ViewerState.FaxDocument.unrotatedBitmap = g_ViewerState.FaxDocument.displayedBitmap;
  }

  void TearDown() override {
    orvanta::testing::SetIdleHook(nullptr);
    orvanta::testing::ResetWindowing();
    FaxTest::TearDown();
  }

  void ShowIn(ViewMode mode) {
    g_ViewerState.FaxDocument.viewMode = mode;
    g_ViewerState.FaxDocument.previousViewMode = mode;
    RecomputeView(g_ViewerState.FaxDocument);
  }

  // Runs `tool` pressed at `from` (client pixels) while the mouse moves
  // through `moves` and the left button is released at the last one.
  void Drag(void (*tool)(FaxDocument&, POINT), POINT from, std::vector<POINT> moves) {
    // The layer calls a copy of the hook: the steps are shared.
    auto steps = std::make_shared<std::deque<std::function<void()>>>();
    for (POINT p : moves) {
      ClientToScreen(window_, &p);
      steps->push_back([p, this] {
        orvanta::input::MouseMove(p.x, p.y);
        GetCursorPos(&cursorSeen_);
      });
    }
    steps->push_back([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); });
    orvanta::testing::SetIdleHook([steps] {
      if (steps->empty()) return false;
      const std::function<void()> step = steps->front();
      steps->pop_front();
      step();
      return true;
    });
    POINT screen = from;
    ClientToScreen(window_, &screen);
    orvanta::input::MouseMove(screen.x, screen.y);
    MSG stale;
    while (PeekMessage(&stale, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    tool(g_ViewerState.FaxDocument, from);
    orvanta::testing::SetIdleHook(nullptr);
  }

  // What the window shows, as bytes of a screen-compatible copy.
  std::vector<BYTE> ClientPixels() const {
    const HBITMAP copy = golden_picture::ClientBitmap(window_);
    BITMAP bm{};
    GetObject(copy, sizeof bm, &bm);
    std::vector<BYTE> bits(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
    GetBitmapBits(copy, static_cast<LONG>(bits.size()), bits.data());
    DeleteObject(copy);
    return bits;
  }

  // The page as loading leaves it, from libtiff's decode.
  Image OraclePage() const {
    const Image decoded = LibtiffPicture(dir_, letter_, 0);
    return ViewerPage(decoded, true, decoded.height - 1);
  }

  // netpbm's cut of `page`.
  Image Pamcut(const Image& page, const RECT& r) const {
    return ThroughNetpbm(dir_, page,
                         "pamcut -left " + std::to_string(r.left) + " -top " +
                             std::to_string(r.top) + " -width " + std::to_string(r.right - r.left) +
                             " -height " + std::to_string(r.bottom - r.top));
  }

  // The clipboard's bitmap, 1 = a pixel shown black.
  static Image ClipboardPicture() {
    Image picture;
    if (!OpenClipboard(0)) return picture;
    const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    picture = BitmapImage(bitmap);
    CloseClipboard();
    picture.Invert();
    return picture;
  }

  static void ExpectSameImage(const Image& got, const Image& want) {
    ASSERT_GT(want.width, 0);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_EQ(FirstDifferentRow(got, want), -1);
  }

  const std::string letter_ = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  HWND window_ = 0;
  POINT cursorSeen_{};
};

TEST_F(SelectionTest, ZoomShowsTheDraggedRectangleAtTheWindowsAspect) {
  ShowIn(OneBitPerPixel);
  // One page pixel a window pixel, the view at the page's top left.
  Drag(ZoomDrag, {50, 40}, {{120, 90}, {250, 140}});
  const FaxDocument& doc = g_ViewerState.FaxDocument;
  EXPECT_EQ(doc.viewMode, ZoomView);
  EXPECT_EQ(doc.previousViewMode, ZoomView);
  RECT client;
  GetClientRect(window_, &client);
  const RECT& v = doc.viewRect;
  EXPECT_EQ(v.left, 50);
  EXPECT_EQ(v.top, 40);
  EXPECT_GE(v.right, 250);
  EXPECT_GE(v.bottom, 140);
  // 200 x 100 scaled to fit: the limiting axis keeps its length.
  const double scale = std::min(client.right / 200.0, client.bottom / 100.0);
  EXPECT_NEAR(v.right - v.left, client.right / scale, 1.5);
  EXPECT_NEAR(v.bottom - v.top, client.bottom / scale, 1.5);
  EXPECT_TRUE(orvanta::testing::Beeps().empty());
}

TEST_F(SelectionTest, RectanglesTooSmallAndClicksAreIgnored) {
  struct Case {
    const char* name;
    void (*tool)(FaxDocument&, POINT);
    int dx, dy;
    bool takes;
  };
  const Case cases[] = {
      {"zoom 11 x 11", ZoomDrag, 11, 11, true},
      {"zoom 10 x 20", ZoomDrag, 10, 20, false},
      {"zoom click", ZoomDrag, 0, 0, false},
      {"select 3 x 3", SelectDrag, 3, 3, true},
      {"select 2 x 50", SelectDrag, 2, 50, false},
      {"select click", SelectDrag, 0, 0, false},
      {"select 3 x 3 dragged up and left", SelectDrag, -3, -3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ViewerState.FaxDocument.selectionMarked = 0;
    ShowIn(OneBitPerPixel);
    const RECT view = g_ViewerState.FaxDocument.viewRect;
    Drag(c.tool, {100, 100}, {{100 + c.dx, 100 + c.dy}});
    if (c.tool == ZoomDrag) {
      EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, c.takes ? ZoomView : OneBitPerPixel);
      if (!c.takes) {
        EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.right, view.right);
      }
    } else {
      EXPECT_EQ(g_ViewerState.FaxDocument.selectionMarked, c.takes ? 1 : 0);
      if (c.takes) {
        const RECT& s = g_ViewerState.FaxDocument.selectionRect;
        EXPECT_EQ(s.right - s.left, 3);
        EXPECT_EQ(s.bottom - s.top, 3);
        EXPECT_EQ(std::min(s.left, s.right), 100 + std::min(0, c.dx));
      }
    }
  }
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(SelectionTest, PressesOutsideTheShownPageBeep) {
  ShowIn(WholePage);
  // The whole page is centred with a border: the client's corner is grey.
  Drag(SelectDrag, {2, 2}, {{200, 200}});
  EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
  EXPECT_EQ(g_ViewerState.FaxDocument.selectionMarked, 0);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(SelectionTest, TheCursorStaysOnTheShownPageDuringADrag) {
  ShowIn(WholePage);
  RECT client;
  GetClientRect(window_, &client);
  const POINT centre{client.right / 2, client.bottom / 2};
  Drag(SelectDrag, centre, {{client.right + 300, client.bottom + 300}});
  // The page's bottom right corner in screen pixels bounds the cursor.
  const HDC dc = GetDC(window_);
  ApplyMapping(g_ViewerState.FaxDocument, dc);
  POINT corner{g_ViewerState.FaxDocument.pageRect.right, g_ViewerState.FaxDocument.pageRect.bottom};
  LPtoDP(dc, &corner, 1);
  ReleaseDC(window_, dc);
  ClientToScreen(window_, &corner);
  EXPECT_LT(cursorSeen_.x, corner.x);
  EXPECT_LT(cursorSeen_.y, corner.y);
  EXPECT_GE(cursorSeen_.x, corner.x - 2);
  EXPECT_GE(cursorSeen_.y, corner.y - 2);
  ASSERT_EQ(g_ViewerState.FaxDocument.selectionMarked, 1);
  EXPECT_LE(g_ViewerState.FaxDocument.selectionRect.right,
            g_ViewerState.FaxDocument.pageRect.right);
  EXPECT_LE(g_ViewerState.FaxDocument.selectionRect.bottom,
            g_ViewerState.FaxDocument.pageRect.bottom);
  // Released afterwards.
  RECT clip;
  GetClipCursor(&clip);
  EXPECT_EQ(clip.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(clip.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(SelectionTest, ANewSelectionRemovesTheOldFrameEvenWhenTooSmall) {
  ShowIn(FitWidth);
  UpdateWindow(window_);
  const std::vector<BYTE> before = ClientPixels();
  Drag(SelectDrag, {100, 80}, {{180, 120}, {300, 200}});
  ASSERT_EQ(g_ViewerState.FaxDocument.selectionMarked, 1);
  EXPECT_NE(ClientPixels(), before);
  Drag(SelectDrag, {50, 50}, {{50, 90}});
  EXPECT_EQ(g_ViewerState.FaxDocument.selectionMarked, 0);
  EXPECT_EQ(ClientPixels(), before);
}

TEST_F(SelectionTest, CopiesAreThePageRegionAtFullResolution) {
  const Image page = OraclePage();
  ExpectSameImage(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap), page);
  struct Case {
    const char* name;
    ViewMode mode;
    bool select;
    int16_t inverted;
  };
  const Case cases[] = {
      {"whole page, nothing selected", FitWidth, false, 0},
      {"selection in FitWidth", FitWidth, true, 0},
      {"selection in WholePage, inverted", WholePage, true, 1},
      {"one bit per pixel, nothing selected", OneBitPerPixel, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ViewerState.FaxDocument.inverted = c.inverted;
    ShowIn(c.mode);
    UpdateWindow(window_);
    const std::vector<BYTE> unframed = ClientPixels();
    RECT region = g_ViewerState.FaxDocument.pageRect;
    if (c.select) {
      Drag(SelectDrag, {200, 150}, {{300, 250}, {330, 270}});
      ASSERT_EQ(g_ViewerState.FaxDocument.selectionMarked, 1);
      region = g_ViewerState.FaxDocument.selectionRect;
      // Full page pixels: more of them than the window pixels dragged over.
      EXPECT_GT(region.right - region.left, 130);
      EXPECT_GT(region.bottom - region.top, 120);
    }
    ASSERT_EQ(CopyToClipboard(g_ViewerState.FaxDocument), Outcome::Done);
    EXPECT_EQ(g_ViewerState.FaxDocument.selectionMarked, 0);
    EXPECT_EQ(ClientPixels(), unframed);
    Image want = Pamcut(page, region);
    if (c.inverted != 0) want.Invert();
    ExpectSameImage(ClipboardPicture(), want);
  }
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SelectionTest, FailedCopiesSayWhyAndLeaveNothing) {
  ShowIn(FitWidth);
  const int objects = orvanta::testing::LiveGdiObjects();
  orvanta::testing::InjectFault(Fault::CreateBitmap);
  EXPECT_EQ(CopyToClipboard(g_ViewerState.FaxDocument), Outcome::Failed);
  orvanta::testing::ClearFaults();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Failure on creating bitmap.\nProbably not enough memory."});

  orvanta::testing::ClearRecords();
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(CopyToClipboard(g_ViewerState.FaxDocument), Outcome::Failed);
  CloseClipboard();
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Can't open clipboard"});
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

  // Without a page there is nothing to copy, and nothing is said.
  orvanta::testing::ClearRecords();
  ReleaseDocument();
  g_ViewerState.FaxDocument.imageWindow = window_;
  EXPECT_EQ(CopyToClipboard(g_ViewerState.FaxDocument), Outcome::Failed);
  EXPECT_TRUE(MessageTexts().empty());
}

}  // namespace
