// Quarter and half turns chosen as a user chooses them, from the bar and the
// Rotation menu: the page shown as netpbm's pamflip turns libtiff's decode of
// it, the views kept or dropped as the turns go on, and copies of a turned
// page pixel for pixel.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/input.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "viewer/imaging/rotation.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/viewer_session.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using viewer_session::Step;
using viewer_session::ViewerSession;
using Check = std::function<void()>;

const char kTitle1[] = "Zelta View - LETTER.TIF  Page 1/2  High Resolution";
const char kTitle2[] = "Zelta View - LETTER.TIF  Page 2/2  Low Resolution";

// The bar's button for each rotation state, and the menu item it checks.
constexpr int kButtons[] = {IDB_BAR_ROTATE_0, IDB_BAR_ROTATE_90, IDB_BAR_ROTATE_180,
                            IDB_BAR_ROTATE_270};
constexpr WORD kItems[] = {IDM_NO_ROTATION, IDM_ROTATE_90, IDM_ROTATE_180, IDM_ROTATE_270};
// Views of the document by rotation state (none for state 0).
constexpr int kViewOf[] = {-1, kQuarterView, kHalfView, kThreeQuarterView};

bool MenuChecked(WORD id) {
  return (GetMenuState(GetMenu(g_ViewerState.FaxDocument.mainWindow), id, MF_BYCOMMAND) &
          MF_CHECKED) != 0;
}

void ExpectSame(const Image& got, const Image& want) {
  ASSERT_GT(want.width, 0);
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  EXPECT_EQ(FirstDifferentRow(got, want), -1);
}

// Flips pixel (0, 0) of a bitmap, so that a view kept can be told from one
// built again.
void MarkCorner(HBITMAP bitmap) {
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, 1, 1, DSTINVERT);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
}

class RotationSessionTest : public ViewerSession {
 protected:
  // The sample's page (1-based) as the viewer holds it, from libtiff's
  // decode, and its turns by netpbm: index = rotation state.
  std::array<Image, 4> Turns(int page) const {
    // libtiff decodes the page into an uncompressed copy, netpbm reads that.
    const std::string plain = Path("plain.tif");
    const std::string pbm = Path("plain.pbm");
    RunShell("tiffcp -c none " + Quote(Sample() + "," + std::to_string(page - 1)) + " " +
             Quote(plain) + " && tifftopnm " + Quote(plain) + " > " + Quote(pbm) + " 2>/dev/null");
    const Image decoded = ReadPbm(pbm).value_or(Image{});
    const Image held = ViewerPage(decoded, page == 1, decoded.height - 1);
    return {held, ThroughNetpbm(dir_, held, "pamflip -cw"),
            ThroughNetpbm(dir_, held, "pamflip -r180"), ThroughNetpbm(dir_, held, "pamflip -ccw")};
  }
};

TEST_F(RotationSessionTest, EachTurnFromTheBarShowsThePageAsPamflipTurnsIt) {
  const std::array<Image, 4> pages[] = {Turns(1), Turns(2)};
  ASSERT_EQ(pages[0][0].width, 1728);
  std::vector<Step> steps{"menu View > One bit per pixel"};
  for (int page = 1; page <= 2; ++page) {
    if (page == 2) steps.push_back("key PageDown");
    // Around the circle and back, each button latched in turn.
    for (int16_t state : {1, 2, 3, 0, 3, 1}) {
      steps.push_back(ClickBarButton(kButtons[state]));
      steps.push_back(Check([&pages, page, state] {
        SCOPED_TRACE("page " + std::to_string(page) + ", state " + std::to_string(state));
        const FaxDocument& doc = g_ViewerState.FaxDocument;
        const Image& want = pages[page - 1][state];
        EXPECT_EQ(doc.rotationState, state);
        ExpectSame(BitmapImage(doc.displayedBitmap), want);
        if (state == 0) {
          EXPECT_EQ(doc.displayedBitmap, doc.unrotatedBitmap);
        }
        EXPECT_EQ(g_ViewerState.buttonBar.latchedRotationButton, kButtons[state]);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(MenuChecked(kItems[s]), s == state) << kItems[s];
        EXPECT_EQ(Title(), page == 1 ? kTitle1 : kTitle2);
        // The view starts again at the turned page's top left, with its
        // scroll ranges.
        RECT client;
        GetClientRect(doc.imageWindow, &client);
        EXPECT_EQ(doc.viewRect.left, 0);
        EXPECT_EQ(doc.viewRect.top, 0);
        int low = 0, high = 0;
        GetScrollRange(doc.imageWindow, SB_VERT, &low, &high);
        EXPECT_EQ(high, want.height - client.bottom);
        GetScrollRange(doc.imageWindow, SB_HORZ, &low, &high);
        EXPECT_EQ(high, want.width - client.right);
        ExpectSame(ShownPixels(), TopLeft(want, client.right, client.bottom));
      }));
    }
  }
  Run(DosName(Sample()), steps);
  EXPECT_TRUE(MessageTexts().empty());
}

// At most two turned views beside the page: which are kept, which are
// dropped and which are built again, turn after turn. A mark put into each
// view on display shows whether the same view comes back later.
TEST_F(RotationSessionTest, ViewsAreKeptDroppedAndBuiltAgainAsTheTurnsGo) {
  const std::array<Image, 4> turns = Turns(1);
  struct Case {
    WORD command;
    int16_t state;
    std::array<bool, 3> kept;  // quarter, half, three-quarter after the turn
    bool builtAgain;           // the view shown was made anew
  };
  const Case cases[] = {
      {IDM_ROTATE_90, 1, {true, false, false}, true},
      {IDM_ROTATE_270, 3, {true, false, true}, true},
      // The half turn drops the quarter turn, not the one on display.
      {IDM_ROTATE_180, 2, {false, true, true}, true},
      {IDM_ROTATE_90, 1, {true, true, false}, true},
      // The half turn kept is shown again; the quarter turn on display stays.
      {IDM_ROTATE_180, 2, {true, true, false}, false},
      {IDM_ROTATE_90, 1, {true, true, false}, false},
      {IDM_NO_ROTATION, 0, {true, true, false}, false},
      // Choosing the half turn drops the quarter turn even though the half
      // turn is there already.
      {IDM_ROTATE_180, 2, {false, true, false}, false},
      {IDM_NO_ROTATION, 0, {false, true, false}, false},
      // Built while the half turn is not on display, which goes.
      {IDM_ROTATE_270, 3, {false, false, true}, true},
  };
  std::array<bool, 4> marked{};  // by state: the mark is in that view
  std::vector<Step> steps;
  for (const Case& c : cases) {
    steps.push_back(Send(c.command));
    steps.push_back(Check([&turns, &marked, c] {
      SCOPED_TRACE("command " + std::to_string(c.command));
      FaxDocument& doc = g_ViewerState.FaxDocument;
      ASSERT_EQ(doc.rotationState, c.state);
      for (int v = 0; v < 3; ++v) EXPECT_EQ(doc.rotatedViews[v] != 0, c.kept[v]) << "view " << v;
      if (c.state != 0) {
        EXPECT_EQ(doc.displayedBitmap, doc.rotatedViews[kViewOf[c.state]]);
      }
      if (c.builtAgain) marked[c.state] = false;
      // Views that went lose their marks.
      for (int s = 1; s < 4; ++s)
        if (!c.kept[kViewOf[s]]) marked[s] = false;
      Image want = turns[c.state];
      if (marked[c.state]) want.bits[0] ^= 0x80;
      ExpectSame(BitmapImage(doc.displayedBitmap), want);
      if (!marked[c.state]) {
        MarkCorner(doc.displayedBitmap);
        marked[c.state] = true;
      }
    }));
  }
  Run(DosName(Sample()), steps);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(RotationSessionTest, APageChangeTurnsTheNewPageAndReleasesTheOldViews) {
  const std::array<Image, 4> second = Turns(2);
  int objects = 0;
  Run(DosName(Sample()),
      {Send(IDM_ROTATE_180), Send(IDM_ROTATE_90), Check([&] {
         ASSERT_NE(g_ViewerState.FaxDocument.rotatedViews[kHalfView], 0);
         objects = orvanta::testing::LiveGdiObjects();
       }),
       "key PageDown", Check([&] {
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         EXPECT_EQ(Title(), kTitle2);
         EXPECT_EQ(doc.rotationState, 1);
         EXPECT_TRUE(MenuChecked(IDM_ROTATE_90));
         EXPECT_EQ(g_ViewerState.buttonBar.latchedRotationButton, IDB_BAR_ROTATE_90);
         ExpectSame(BitmapImage(doc.displayedBitmap), second[1]);
         // Only the turn shown is made for the new page: one view fewer.
         EXPECT_EQ(doc.rotatedViews[kHalfView], 0);
         EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects - 1);
       }),
       "key PageUp", Send(IDM_ROTATE_270), Check([&] {
         EXPECT_EQ(Title(), kTitle1);
         EXPECT_TRUE(MenuChecked(IDM_ROTATE_270));
         ExpectSame(BitmapImage(g_ViewerState.FaxDocument.displayedBitmap), Turns(1)[3]);
       })});
}

// A selection dragged on a turned page, copied with Ctrl+Insert: the
// clipboard holds that part of the turned page at full resolution, as
// netpbm cuts it; with nothing selected, the whole turned page, inverted
// when the picture is.
TEST_F(RotationSessionTest, CopiesOfATurnedPageAreItsPixels) {
  const std::array<Image, 4> turns = Turns(1);
  const std::string dir = dir_;
  RECT selected{};
  auto clipboard = [] {
    Image picture;
    if (!OpenClipboard(0)) return picture;
    picture = BitmapImage(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    CloseClipboard();
    picture.Invert();  // a clear bit is a pixel shown black
    return picture;
  };
  auto input = [](bool press, POINT at) {
    return Check([press, at] {
      POINT p = at;
      ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
      orvanta::input::MouseMove(p.x, p.y);
      if (press) orvanta::input::MouseButton(orvanta::input::Button::Left, true);
    });
  };
  Run(DosName(Sample()),
      {Send(IDM_ROTATE_270), "menu Edit > Select for Copy", input(true, {120, 90}),
       input(false, {300, 200}), input(false, {420, 333}),
       Check([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); }), "wait idle",
       Check([&] {
         ASSERT_TRUE(g_ViewerState.FaxDocument.selectionMarked);
         selected = g_ViewerState.FaxDocument.selectionRect;
         // Fitted to the width, a page pixel is less than a window pixel.
         EXPECT_GT(selected.right - selected.left, 300);
       }),
       "key Ctrl+Insert", Check([&] {
         EXPECT_FALSE(g_ViewerState.FaxDocument.selectionMarked);
         const RECT& r = selected;
         ExpectSame(clipboard(), ThroughNetpbm(dir, turns[3],
                                               "pamcut -left " + std::to_string(r.left) + " -top " +
                                                   std::to_string(r.top) + " -width " +
                                                   std::to_string(r.right - r.left) + " -height " +
                                                   std::to_string(r.bottom - r.top)));
       }),
       Send(IDM_ROTATE_90), Send(IDM_INVERT), "key Ctrl+Insert", Check([&] {
         Image want = turns[1];
         want.Invert();
         ExpectSame(clipboard(), want);
       })});
  EXPECT_TRUE(MessageTexts().empty());
}

}  // namespace
