// Page commands from the keys, the Page menu and the bar, with their beeps,
// and the title and the menus after each; the bar's buttons clicked in a
// running viewer: what they latch, and how the notices of the commands keep
// the latches, the menu and the document in step.
#include <gtest/gtest.h>
#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "viewer/resources/pictures.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/viewer_session.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using viewer_session::Step;
using viewer_session::ViewerSession;
using Check = std::function<void()>;

constexpr WORD kDocumentCommands[] = {115, 105, 120, 200, 205, 300, 305, 310, 315, 320, 415,
                                      400, 405, 410, 500, 505, 600, 605, 610, 615, 620};

// Sets bit (0, 0) of the page on display: a page loaded again has no mark.
void MarkPage() {
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, g_ViewerState.FaxDocument.displayedBitmap);
  PatBlt(memory, 0, 0, 1, 1, WHITENESS);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
}

bool PageMarked() {
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, g_ViewerState.FaxDocument.displayedBitmap);
  // The sample's pages start with a white run: a clear bit.
  const bool marked = GetPixel(memory, 0, 0) == RGB(255, 255, 255);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  return marked;
}

// Whether a bar button shows exactly the picture.
::testing::AssertionResult Shows(int id, WORD picture) {
  const HWND button = GetDlgItem(g_ViewerState.buttonBar.dialog, id);
  UpdateWindow(button);
  RECT r;
  GetClientRect(button, &r);
  const HDC dc = GetDC(button);
  const HDC memory = CreateCompatibleDC(dc);
  const HBITMAP loaded = LoadBitmap(g_ViewerState.instance, MAKEINTRESOURCE(picture));
  const HGDIOBJ old = SelectObject(memory, loaded);
  // The picture sits in the button's top left corner.
  BITMAP size{};
  GetObject(loaded, sizeof size, &size);
  int differing = 0;
  for (int y = 0; y < std::min<int>(r.bottom, size.bmHeight); ++y)
    for (int x = 0; x < std::min<int>(r.right, size.bmWidth); ++x)
      if (GetPixel(dc, x, y) != GetPixel(memory, x, y)) ++differing;
  SelectObject(memory, old);
  DeleteObject(loaded);
  DeleteDC(memory);
  ReleaseDC(button, dc);
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "button " << id << " differs from picture " << picture
                                       << " in " << differing << " pixels";
}

class CommandsTest : public ViewerSession {
 protected:
  static std::vector<UINT> TakeBeeps() {
    std::vector<UINT> beeps = orvanta::testing::Beeps();
    orvanta::testing::ClearRecords();
    return beeps;
  }

  static void ExpectMenusOfAShownPage() {
    SendMessage(MainWindow(), WM_INITMENU, GetMenu(MainWindow()), 0);
    for (WORD id : kDocumentCommands) EXPECT_FALSE(Greyed(id)) << id;
  }

  static HCURSOR ImageCursor() {
    return static_cast<HCURSOR>(GetClassWord(g_ViewerState.FaxDocument.imageWindow, GCW_HCURSOR));
  }
};

// Five pages: the sample's fine and standard pages in turn.
TEST_F(CommandsTest, EveryPageCommandGoesWhereItSaysOrBeeps) {
  const std::string five = Path("five.tif");
  RunShell("tiffcp " + Quote(Sample()) + " " + Quote(Sample()) + " " + Quote(Sample() + ",0") +
           " " + Quote(five));
  auto gotoPage = [](const char* text) {
    return Check([text] { SetDlgItemText(GetActiveWindow(), 102, text); });
  };
  struct Case {
    std::vector<Step> action;
    const char* name;
    int page;                 // after the command
    std::vector<UINT> beeps;  // 100: the alert beep of First Page
  };
  const std::vector<Case> cases = {
      {{"key Home"}, "First on page 1", 1, {100}},
      {{"key PageUp"}, "Previous on page 1", 1, {0}},
      {{"menu Page > Previous Page"}, "Previous from the menu on page 1", 1, {0}},
      {{ClickBarButton(IDB_BAR_FIRST_PAGE)}, "1st on page 1", 1, {100}},
      {{"key PageDown"}, "Next", 2, {}},
      {{ClickBarButton(IDB_BAR_NEXT_PAGE)}, ">>", 3, {}},
      {{"menu Page > Next Page"}, "Next from the menu", 4, {}},
      {{"key End"}, "Last", 5, {}},
      {{"key End"}, "Last on the last page", 5, {0}},
      {{"key PageDown"}, "Next on the last page", 5, {0}},
      {{ClickBarButton(IDB_BAR_LAST_PAGE)}, "Lst on the last page", 5, {0}},
      {{ClickBarButton(IDB_BAR_PREVIOUS_PAGE)}, "<<", 4, {}},
      {{"menu Page > First Page"}, "First from the menu", 1, {}},
      {{ClickBarButton(IDB_BAR_GOTO_PAGE), gotoPage("4"), "click 1"}, "pg to 4", 4, {}},
      {{"key Ctrl+G", gotoPage("4"), "click 1"}, "Goto the page shown", 4, {}},
      {{Post(IDM_GOTO_PAGE), "click 2"}, "Goto cancelled", 4, {}},
      {{"menu Page > Last Page"}, "Last from the menu", 5, {}},
      {{"key PageUp"}, "Previous", 4, {}},
  };
  std::vector<Step> steps{"menu View > One bit per pixel", Check([] { TakeBeeps(); })};
  int page = 1;
  for (const Case& c : cases) {
    // Scrolled down and marked, so that a page loaded again shows.
    steps.push_back("key Down");
    steps.push_back(Check([] {
      ASSERT_GT(g_ViewerState.FaxDocument.viewRect.top, 0);
      MarkPage();
    }));
    for (const Step& s : c.action) steps.push_back(s);
    const bool moves = c.page != page;
    steps.push_back(Check([c, moves] {
      SCOPED_TRACE(c.name);
      const FaxDocument& doc = g_ViewerState.FaxDocument;
      EXPECT_EQ(TakeBeeps(), c.beeps);
      EXPECT_EQ(doc.currentPage, c.page);
      EXPECT_EQ(Title(), "Zelta View - FIVE.TIF  Page " + std::to_string(c.page) + "/5  " +
                             (c.page % 2 == 1 ? "High" : "Low") + " Resolution");
      // A page loaded anew is shown from its top; a refused command
      // leaves the page and its place as they were.
      EXPECT_EQ(PageMarked(), !moves);
      EXPECT_EQ(doc.viewRect.top == 0, moves);
      EXPECT_EQ(GetActiveWindow(), MainWindow());
      EXPECT_TRUE(MessageTexts().empty());
      ExpectMenusOfAShownPage();
      EXPECT_TRUE(Checked(IDM_ONE_BIT_PER_PIXEL));
      EXPECT_TRUE(Checked(IDM_NO_ROTATION));
      EXPECT_FALSE(Checked(IDM_INVERT));
      EXPECT_EQ(doc.viewMode, OneBitPerPixel);
    }));
    page = c.page;
  }
  Run(DosName(five), steps);
}

TEST_F(CommandsTest, BarClickedWithoutAFileSetsTheViewTheNextFileOpensWith) {
  std::string request = DosName(Sample());
  Run("",
      {ClickBarButton(IDB_BAR_WHOLE_PAGE), ClickBarButton(IDB_BAR_INVERT), "wait idle", Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, WholePage);
         EXPECT_EQ(g_ViewerState.buttonBar.latchedViewButton, IDB_BAR_WHOLE_PAGE);
         EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN));
         EXPECT_TRUE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_UP));
         // Invert does nothing without a page: only its button looks down.
         EXPECT_EQ(g_ViewerState.FaxDocument.inverted, 0);
         EXPECT_TRUE(g_ViewerState.buttonBar.invertButtonDown);
         EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_LATCHED));
         EXPECT_EQ(Title(), "Zelta View");
       }),
       Check([&] {
         SendMessage(MainWindow(), WM_COMMAND, IDM_REQUEST,
                     reinterpret_cast<LPARAM>(request.data()));
       }),
       "wait idle", Check([] {
         EXPECT_EQ(Title(), "Zelta View - LETTER.TIF  Page 1/2  High Resolution");
         EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, WholePage);
         EXPECT_TRUE(Checked(IDM_WHOLE_PAGE));
         EXPECT_FALSE(Checked(IDM_FIT_WIDTH));
         EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN));
         // The file is shown as it is: not inverted, the button up.
         EXPECT_FALSE(g_ViewerState.buttonBar.invertButtonDown);
         EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_UP));
         EXPECT_FALSE(Checked(IDM_INVERT));
       })});
}

TEST_F(CommandsTest, ViewButtonsLatchAndTheMenuFollows) {
  const HCURSOR zoom = LoadCursor(g_ViewerState.instance, "ZOOM");
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  auto latched = [](int button, WORD item, int16_t mode) {
    return Check([=] {
      SCOPED_TRACE("button " + std::to_string(button));
      EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, mode);
      EXPECT_EQ(g_ViewerState.buttonBar.latchedViewButton, button);
      for (WORD id : {IDM_ONE_BIT_PER_PIXEL, IDM_WHOLE_PAGE, IDM_FIT_WIDTH, IDM_ZOOM_MODE})
        EXPECT_EQ(Checked(id), id == item) << id;
    });
  };
  Run(DosName(Sample()),
      {latched(IDB_BAR_FIT_WIDTH, IDM_FIT_WIDTH, FitWidth), ClickBarButton(IDB_BAR_WHOLE_PAGE),
       "wait idle", latched(IDB_BAR_WHOLE_PAGE, IDM_WHOLE_PAGE, WholePage), Check([] {
         EXPECT_TRUE(Shows(IDB_BAR_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN));
         EXPECT_TRUE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_UP));
       }),
       // Z twice: the tool on, then off; Z stays latched and the view mode
       // stays ZoomView while the whole page is still shown.
       ClickBarButton(IDB_BAR_ZOOM), "wait idle", latched(IDB_BAR_ZOOM, IDM_ZOOM_MODE, ZoomView),
       Check([&] {
         EXPECT_EQ(g_ViewerState.FaxDocument.previousViewMode, WholePage);
         EXPECT_EQ(ImageCursor(), zoom);
         EXPECT_TRUE(Shows(IDB_BAR_ZOOM, IDB_ZOOM_DOWN));
       }),
       ClickBarButton(IDB_BAR_ZOOM), "wait idle", latched(IDB_BAR_ZOOM, 0, ZoomView), Check([&] {
         EXPECT_EQ(ImageCursor(), arrow);
         EXPECT_TRUE(Shows(IDB_BAR_ZOOM, IDB_ZOOM_DOWN));
       }),
       // A page change leaves the zoom for the fitted width.
       ClickBarButton(IDB_BAR_ZOOM), "wait idle", "key PageDown",
       latched(IDB_BAR_FIT_WIDTH, IDM_FIT_WIDTH, FitWidth), Check([&] {
         EXPECT_EQ(ImageCursor(), arrow);
         EXPECT_TRUE(Shows(IDB_BAR_FIT_WIDTH, IDB_FIT_WIDTH_DOWN));
         EXPECT_TRUE(Shows(IDB_BAR_ZOOM, IDB_ZOOM_UP));
       }),
       // One bit per pixel has no button of its own: its notice latches Z.
       "menu View > One bit per pixel",
       latched(IDB_BAR_ZOOM, IDM_ONE_BIT_PER_PIXEL, OneBitPerPixel), "key Ctrl+W",
       latched(IDB_BAR_FIT_WIDTH, IDM_FIT_WIDTH, FitWidth),
       // The select tool and the zoom tool: switching zoom on unchecks select.
       "menu Edit > Select for Copy", Check([] { EXPECT_TRUE(Checked(IDM_SELECT_FOR_COPY)); }),
       "key Ctrl+Z", Check([&] {
         EXPECT_FALSE(Checked(IDM_SELECT_FOR_COPY));
         EXPECT_TRUE(Checked(IDM_ZOOM_MODE));
         EXPECT_EQ(ImageCursor(), zoom);
       }),
       "menu Edit > Select for Copy", Check([] {
         EXPECT_TRUE(Checked(IDM_SELECT_FOR_COPY));
         EXPECT_EQ(ImageCursor(), LoadCursor(g_ViewerState.instance, "SELECT"));
       }),
       "menu Edit > Select for Copy", Check([&] {
         // Off again, the cursor is the zoom tool's, still on.
         EXPECT_FALSE(Checked(IDM_SELECT_FOR_COPY));
         EXPECT_TRUE(Checked(IDM_ZOOM_MODE));
         EXPECT_EQ(ImageCursor(), zoom);
       })});
}

TEST_F(CommandsTest, InvertButtonStaysDownWhileThePageIsInverted) {
  const char title[] = "Zelta View - LETTER.TIF  Page 1/2  High Resolution";
  Run(DosName(Sample()),
      {ClickBarButton(IDB_BAR_INVERT), "wait idle", Check([&] {
         EXPECT_EQ(g_ViewerState.FaxDocument.inverted, 1);
         EXPECT_TRUE(g_ViewerState.buttonBar.invertButtonDown);
         EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_LATCHED));
         EXPECT_TRUE(Checked(IDM_INVERT));
         EXPECT_EQ(Title(), std::string(title) + " (Inverted)");
       }),
       // Kept across pages, and undone from the menu.
       "key PageDown", Check([] {
         EXPECT_EQ(Title(), "Zelta View - LETTER.TIF  Page 2/2  Low Resolution (Inverted)");
         EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_LATCHED));
       }),
       "menu View > Invert", Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.inverted, 0);
         EXPECT_FALSE(g_ViewerState.buttonBar.invertButtonDown);
         EXPECT_TRUE(Shows(IDB_BAR_INVERT, IDB_INVERT_UP));
         EXPECT_FALSE(Checked(IDM_INVERT));
         EXPECT_EQ(Title(), "Zelta View - LETTER.TIF  Page 2/2  Low Resolution");
       })});
}

// A page that does not load leaves no picture of the page before it: the
// window turns grey without scroll bars, the title keeps the page last
// shown, and the commands that need a page do nothing.
TEST_F(CommandsTest, APageThatDoesNotLoadLeavesAnEmptyWindow) {
  const Image pattern = TestPattern(1728, 999, 4);
  const std::string t4 = Encode(pattern);
  TiffBuilder builder;
  const uint32_t offset = builder.AddData(t4);
  builder.AddDirectory(FaxPageFields(1728, 1000, offset, static_cast<uint32_t>(t4.size()), 196));
  // Page 2 is coded other than one-dimensionally: refused.
  std::vector<TiffField> second =
      FaxPageFields(1728, 1000, offset, static_cast<uint32_t>(t4.size()), 196);
  for (TiffField& f : second)
    if (f.tag == 259) f = Short(259, {4});
  builder.AddDirectory(second);
  const std::string file = Write("two.tif", builder.Build().bytes);
  Run(DosName(file), {"menu View > One bit per pixel", Check([] {
                        ASSERT_EQ(g_ViewerState.FaxDocument.pageCount, 2);
                        orvanta::testing::QueueMessageBoxAnswer(IDOK);
                      }),
                      "key PageDown", Check([] {
                        const FaxDocument& doc = g_ViewerState.FaxDocument;
                        EXPECT_EQ(MessageTexts().size(), 1u);
                        EXPECT_EQ(doc.displayedBitmap, 0);
                        EXPECT_EQ(Title(), "Zelta View - TWO.TIF  Page 1/2  High Resolution");
                        int low = 0, high = 1;
                        GetScrollRange(doc.imageWindow, SB_VERT, &low, &high);
                        EXPECT_EQ(high, 0);
                        GetScrollRange(doc.imageWindow, SB_HORZ, &low, &high);
                        EXPECT_EQ(high, 0);
                        // Grey everywhere but the white line along the top.
                        const Image black = ShownPixels();
                        int dark = 0;
                        for (int y = 0; y < black.height; ++y)
                          for (int x = 0; x < black.width; ++x) dark += black.Pixel(x, y);
                        EXPECT_EQ(dark, 0);
                        SendMessage(MainWindow(), WM_INITMENU, GetMenu(MainWindow()), 0);
                        EXPECT_TRUE(Greyed(IDM_NEXT_PAGE));
                        EXPECT_FALSE(Greyed(IDM_OPEN));
                      })});
}

}  // namespace
