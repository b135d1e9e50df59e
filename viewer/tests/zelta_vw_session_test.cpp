// The viewer driven as a user drives it: start-up and the command line, the
// title, the menus greyed and checked by state, pages, view modes, scrolling,
// Invert, the dialogs and the requests of other programs.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/input.h"
#include "orvanta/testing.h"
#include "viewer/shell/command_line.h"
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
constexpr WORD kAlwaysEnabled[] = {100, 125, 127, 130, 510, 700};

const char kSampleTitle1[] = "Zelta View - LETTER.TIF  Page 1/2  High Resolution";
const char kSampleTitle2[] = "Zelta View - LETTER.TIF  Page 2/2  Low Resolution";

class ViewerTest : public ViewerSession {
 protected:
  // The page the viewer holds for page `directory` of a file, as libtiff
  // decodes it.
  Image ExpectedPage(const std::string& tiff, int directory, bool fine) const {
    const Image decoded = TifftopnmPage(dir_, tiff, directory);
    return ViewerPage(decoded, fine, decoded.height - 1);
  }

  // A five-page file: the sample's two pages twice and its first again.
  std::string FivePages() const {
    const std::string five = Path("five.tif");
    RunShell("tiffcp " + Quote(Sample()) + " " + Quote(Sample()) + " " + Quote(Sample() + ",0") +
             " " + Quote(five));
    return five;
  }

  static std::vector<UINT> TakeBeeps() {
    std::vector<UINT> beeps = orvanta::testing::Beeps();
    orvanta::testing::ClearRecords();
    return beeps;
  }
};

TEST_F(ViewerTest, StartsMaximisedAndEmptyWithTheDocumentCommandsGreyed) {
  const int status = Run("", {Check([] {
                           EXPECT_EQ(Title(), "Zelta View");
                           EXPECT_TRUE(IsZoomed(MainWindow()));
                           SendMessage(MainWindow(), WM_INITMENU, GetMenu(MainWindow()), 0);
                           for (WORD id : kDocumentCommands) EXPECT_TRUE(Greyed(id)) << id;
                           for (WORD id : kAlwaysEnabled) EXPECT_FALSE(Greyed(id)) << id;
                           for (WORD id : {300, 305, 310, 315}) EXPECT_FALSE(Checked(id)) << id;
                           EXPECT_TRUE(Checked(IDM_NORMAL_ENHANCEMENT));
                           EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, FitWidth);
                         })});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ViewerTest, PagesTitleAndMenusFollowTheDocument) {
  const int status = Run(
      DosName(Sample()),
      {Check([] {
         EXPECT_EQ(Title(), kSampleTitle1);
         EXPECT_FALSE(IsZoomed(MainWindow()));
         EXPECT_FALSE(IsIconic(MainWindow()));
         SendMessage(MainWindow(), WM_INITMENU, GetMenu(MainWindow()), 0);
         for (WORD id : kDocumentCommands) EXPECT_FALSE(Greyed(id)) << id;
         EXPECT_TRUE(Checked(IDM_FIT_WIDTH));
         EXPECT_TRUE(Checked(IDM_NO_ROTATION));
         TakeBeeps();
       }),
       "key PageDown", Check([] { EXPECT_EQ(Title(), kSampleTitle2); }),
       // Next on the last page, First on the first: a beep, no change.
       "key PageDown", Check([] {
         EXPECT_EQ(TakeBeeps(), std::vector<UINT>{0});
         EXPECT_EQ(Title(), kSampleTitle2);
       }),
       "key Home", Check([] { EXPECT_EQ(Title(), kSampleTitle1); }), "key Home",
       Check([] { EXPECT_EQ(TakeBeeps(), std::vector<UINT>{100}); }), "key End",
       Check([] { EXPECT_EQ(Title(), kSampleTitle2); }), "key PageUp",
       Check([] { EXPECT_EQ(Title(), kSampleTitle1); }), "menu File > Close", Check([] {
         EXPECT_EQ(Title(), "Zelta View");
         EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
         EXPECT_EQ(GetScrollPos(g_ViewerState.FaxDocument.imageWindow, SB_VERT), 0);
         SendMessage(MainWindow(), WM_INITMENU, GetMenu(MainWindow()), 0);
         for (WORD id : kDocumentCommands) EXPECT_TRUE(Greyed(id)) << id;
       }),
       // The accelerator of a greyed item sends nothing; the bar's button
       // is never greyed and is told to open a file first.
       "key PageDown", Check([] { EXPECT_TRUE(MessageTexts().empty()); }),
       Check([] { orvanta::testing::QueueMessageBoxAnswer(IDOK); }), Post(IDM_NEXT_PAGE), Check([] {
         EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Use File/Open to load file first"});
         EXPECT_EQ(orvanta::testing::MessageBoxes().back().caption, "Zelta View");
       })});
  EXPECT_EQ(status, 0);
}

TEST_F(ViewerTest, OpenDialogTakesTifAndT4OnlyAndCancelKeepsTheFile) {
  const std::string tiff = Path("letter.tiff");
  const std::string other = Path("other.tif");
  RunShell("cp " + Quote(Sample()) + " " + Quote(tiff) + " && cp " + Quote(Sample()) + " " +
           Quote(other));
  auto choose = [](std::string name) {
    return Check([name] {
      SetDlgItemText(GetActiveWindow(), 1152, name.c_str());
      orvanta::testing::QueueMessageBoxAnswer(IDOK);
    });
  };
  Run(DosName(Sample()),
      {Post(IDM_OPEN), "click 2", Check([] {
         EXPECT_EQ(Title(), kSampleTitle1);
         EXPECT_NE(g_ViewerState.FaxDocument.displayedBitmap, 0);
       }),
       // A name the command line would take is refused here; the file shown
       // stays.
       Post(IDM_OPEN), choose(DosName(tiff)), "click 1", Check([] {
         EXPECT_EQ(MessageTexts(), std::vector<std::string>{"This file format is not supported"});
         EXPECT_EQ(Title(), kSampleTitle1);
         EXPECT_NE(g_ViewerState.FaxDocument.displayedBitmap, 0);
       }),
       Post(IDM_OPEN), choose(DosName(other)), "click 1", Check([] {
         // The title shows the name as the dialog gives it, in its case.
         EXPECT_EQ(lstrcmpi(Title().c_str(), "Zelta View - OTHER.TIF  Page 1/2  High Resolution"),
                   0)
             << Title();
       })});
}

TEST_F(ViewerTest, OneBitPerPixelShowsThePageAsLibtiffDecodesItAndInvertFlipsIt) {
  const Image page = ExpectedPage(Sample(), 0, true);
  ASSERT_EQ(page.width, 1728);
  Run(DosName(Sample()),
      {Send(IDM_ONE_BIT_PER_PIXEL), Check([&] {
         const RECT client = ClientOfImage();
         EXPECT_EQ(FirstDifferentRow(ShownPixels(), TopLeft(page, client.right, client.bottom)),
                   -1);
       }),
       Send(IDM_INVERT), Check([&] {
         EXPECT_EQ(Title(), std::string(kSampleTitle1) + " (Inverted)");
         EXPECT_TRUE(Checked(IDM_INVERT));
         const RECT client = ClientOfImage();
         Image inverted = TopLeft(page, client.right, client.bottom);
         inverted.Invert();
         EXPECT_EQ(FirstDifferentRow(ShownPixels(), inverted), -1);
       }),
       // A window shown over the picture and taken away again: the
       // inverted picture comes back.
       Check([] {
         InvalidateRect(g_ViewerState.FaxDocument.imageWindow, nullptr, FALSE);
         UpdateWindow(g_ViewerState.FaxDocument.imageWindow);
       }),
       Check([&] {
         const RECT client = ClientOfImage();
         Image inverted = TopLeft(page, client.right, client.bottom);
         inverted.Invert();
         EXPECT_EQ(FirstDifferentRow(ShownPixels(), inverted), -1);
       }),
       Send(IDM_INVERT), Check([&] {
         EXPECT_EQ(Title(), kSampleTitle1);
         const RECT client = ClientOfImage();
         EXPECT_EQ(FirstDifferentRow(ShownPixels(), TopLeft(page, client.right, client.bottom)),
                   -1);
       })});
}

TEST_F(ViewerTest, FitWidthSpansThePageBetweenTheMarginsAtFullWindowWidth) {
  Run(DosName(Sample()), {Check([] {
        const FaxDocument& doc = g_ViewerState.FaxDocument;
        const RECT client = ClientOfImage();
        const int bottom =
            static_cast<int>(static_cast<double>(client.bottom) * (1643 - 85) / client.right);
        EXPECT_TRUE(SameRect(doc.viewRect, RECT{85, 0, 1643, bottom}));
        EXPECT_EQ(doc.mapping.mapMode, MM_ISOTROPIC);
        // Page column 85 is the window's left edge, column 1643 its right.
        const HDC dc = GetDC(doc.imageWindow);
        ApplyMapping(g_ViewerState.FaxDocument, dc);
        POINT edges[2] = {{85, 0}, {1643, 0}};
        LPtoDP(dc, edges, 2);
        ReleaseDC(doc.imageWindow, dc);
        EXPECT_EQ(edges[0].x, 0);
        EXPECT_NEAR(edges[1].x, client.right, 1);
        int low = 0, high = 0;
        GetScrollRange(doc.imageWindow, SB_VERT, &low, &high);
        EXPECT_EQ(high, 2292 - (doc.viewRect.bottom - doc.viewRect.top));
      })});
}

TEST_F(ViewerTest, ScrollKeysMoveTheViewByTheirStepsAndStopAtThePageEdges) {
  Run(DosName(Sample()),
      {Send(IDM_ONE_BIT_PER_PIXEL), "key Down", Check([] {
         const RECT client = ClientOfImage();
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.top, client.bottom / 8 + 1);
         EXPECT_EQ(GetScrollPos(g_ViewerState.FaxDocument.imageWindow, SB_VERT),
                   client.bottom / 8 + 1);
       }),
       "key Right", Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.left, ClientOfImage().right / 5 + 1);
       }),
       "key Ctrl+Down", Check([] { EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.bottom, 2292); }),
       // At the bottom a page step moves nothing.
       "key Down", Check([] { EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.bottom, 2292); }),
       "key Ctrl+Right", Check([] { EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.right, 1728); }),
       "key Ctrl+Up", "key Ctrl+Left", Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.top, 0);
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.left, 0);
       }),
       // A released thumb places the view, kept inside the page; a dragged
       // one does not move it yet.
       Check([] {
         SendMessage(g_ViewerState.FaxDocument.imageWindow, WM_VSCROLL, SB_THUMBTRACK, 500);
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.top, 0);
         SendMessage(g_ViewerState.FaxDocument.imageWindow, WM_VSCROLL, SB_THUMBPOSITION, 500);
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.top, 500);
         SendMessage(g_ViewerState.FaxDocument.imageWindow, WM_VSCROLL, SB_THUMBPOSITION, 30000);
         EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.bottom, 2292);
       }),
       // After scrolling, a repaint from the snapshot shows the moved picture.
       Check([] {
         const Image before = ShownPixels();
         InvalidateRect(g_ViewerState.FaxDocument.imageWindow, nullptr, FALSE);
         UpdateWindow(g_ViewerState.FaxDocument.imageWindow);
         EXPECT_EQ(FirstDifferentRow(ShownPixels(), before), -1);
       }),
       Send(IDM_WHOLE_PAGE), "key Down", Check([] {
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         EXPECT_EQ(doc.viewMode, WholePage);
         int low = 1, high = 1;
         GetScrollRange(doc.imageWindow, SB_VERT, &low, &high);
         EXPECT_EQ(high, 0);
         GetScrollRange(doc.imageWindow, SB_HORZ, &low, &high);
         EXPECT_EQ(high, 0);
         EXPECT_TRUE(Checked(IDM_WHOLE_PAGE));
         EXPECT_FALSE(Checked(IDM_ONE_BIT_PER_PIXEL));
       })});
}

TEST_F(ViewerTest, ResizingRefitsTheWidthOrKeepsTheScale) {
  auto shrink = Check([] { MoveWindow(MainWindow(), 0, 0, 700, 500, TRUE); });
  Run(DosName(Sample()),
      {shrink, Check([] {
         // FitWidth: the same span of the page, over fewer window pixels.
         const RECT client = ClientOfImage();
         const RECT& view = g_ViewerState.FaxDocument.viewRect;
         EXPECT_EQ(view.left, 85);
         EXPECT_EQ(view.right, 1643);
         EXPECT_EQ(view.bottom,
                   static_cast<int>(static_cast<double>(client.bottom) * 1558 / client.right));
       }),
       Send(IDM_ONE_BIT_PER_PIXEL), "key Down",
       Check([] { MoveWindow(MainWindow(), 0, 0, 1000, 700, TRUE); }), Check([] {
         // One pixel per pixel: more of the page shows from the same top.
         const RECT client = ClientOfImage();
         const RECT& view = g_ViewerState.FaxDocument.viewRect;
         EXPECT_GT(view.top, 0);
         EXPECT_EQ(view.right - view.left, client.right);
         EXPECT_EQ(view.bottom - view.top, client.bottom);
       })});
}

TEST_F(ViewerTest, RestoredFromTheIconThePictureComesBackFromTheSnapshot) {
  Image before;
  RECT viewBefore{};
  Run(DosName(Sample()), {Check([&] {
                            before = ShownPixels();
                            viewBefore = g_ViewerState.FaxDocument.viewRect;
                            // Without a client area the view is kept as it was.
                            SendMessage(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
                            EXPECT_TRUE(IsIconic(MainWindow()));
                            EXPECT_TRUE(g_ViewerState.imageWindow.restoredFromIcon);
                          }),
                          Check([&] {
                            ShowWindow(MainWindow(), SW_RESTORE);
                            UpdateWindow(MainWindow());
                            EXPECT_FALSE(g_ViewerState.imageWindow.restoredFromIcon);
                            EXPECT_TRUE(SameRect(g_ViewerState.FaxDocument.viewRect, viewBefore));
                            EXPECT_EQ(FirstDifferentRow(ShownPixels(), before), -1);
                          })});
}

TEST_F(ViewerTest, WholePageIsCentredInItsBorderAndNeverEnlarged) {
  // The page's corners in window pixels.
  auto corners = [] {
    const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
    ApplyMapping(g_ViewerState.FaxDocument, dc);
    std::vector<POINT> points = {
        {0, 0},
        {g_ViewerState.FaxDocument.pageRect.right, g_ViewerState.FaxDocument.pageRect.bottom}};
    LPtoDP(dc, points.data(), 2);
    ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
    return points;
  };
  Run(DosName(Sample()), {Send(IDM_WHOLE_PAGE), Check([&] {
                            ASSERT_TRUE(ReadPageRect(g_ViewerState.FaxDocument));
                            const RECT client = ClientOfImage();
                            const std::vector<POINT> c = corners();
                            // Taller than the window: it fills the height less the border and
                            // sits in the middle across, give or take the border.
                            EXPECT_NEAR(c[0].y, 20, 1);
                            EXPECT_NEAR(c[1].y, client.bottom - 20, 2);
                            EXPECT_NEAR(c[0].x + c[1].x, client.right, 12);
                          })});

  const Image small = TestPattern(320, 120, 7);
  TiffBuilder builder;
  const std::string t4 = Encode(small);
  const uint32_t offset = builder.AddData(t4);
  builder.AddDirectory(FaxPageFields(320, 120, offset, static_cast<uint32_t>(t4.size()), 196));
  const std::string file = Write("small.tif", builder.Build().bytes);
  Run(DosName(file), {Send(IDM_WHOLE_PAGE), Check([&] {
                        ASSERT_TRUE(ReadPageRect(g_ViewerState.FaxDocument));
                        const std::vector<POINT> c = corners();
                        EXPECT_LE(c[1].x - c[0].x, 320);
                        EXPECT_LE(c[1].y - c[0].y, 120);
                      })});
}

TEST_F(ViewerTest, ZoomModeIsLeftForFitWidthOnAnotherPage) {
  Run(DosName(Sample()), {Send(IDM_ZOOM_MODE), Check([] {
                            EXPECT_TRUE(Checked(IDM_ZOOM_MODE));
                            EXPECT_FALSE(Checked(IDM_FIT_WIDTH));
                            EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, ZoomView);
                          }),
                          "key PageDown", Check([] {
                            EXPECT_EQ(Title(), kSampleTitle2);
                            EXPECT_EQ(g_ViewerState.FaxDocument.viewMode, FitWidth);
                            EXPECT_TRUE(Checked(IDM_FIT_WIDTH));
                            EXPECT_FALSE(Checked(IDM_ZOOM_MODE));
                          })});
}

// The mouse tools reached through the image window: a zoom rectangle and a
// selection copied to the clipboard at full page resolution.
TEST_F(ViewerTest, ImageWindowPressesStartTheCheckedTool) {
  RECT dragged{};      // page coordinates under the drag
  POINT from{}, to{};  // screen pixels
  // Press, move and release, each when the viewer next waits, as a hand
  // would; the press notes what part of the page lies under the drag.
  auto drag = [&]() -> std::vector<Step> {
    return {Check([&] {
              const HWND image = g_ViewerState.FaxDocument.imageWindow;
              POINT page[2] = {{100, 80}, {400, 300}};
              const HDC dc = GetDC(image);
              ApplyMapping(g_ViewerState.FaxDocument, dc);
              DPtoLP(dc, page, 2);
              ReleaseDC(image, dc);
              dragged = RECT{page[0].x, page[0].y, page[1].x, page[1].y};
              from = POINT{100, 80};
              to = POINT{400, 300};
              ClientToScreen(image, &from);
              ClientToScreen(image, &to);
              orvanta::input::MouseMove(from.x, from.y);
              orvanta::input::MouseButton(orvanta::input::Button::Left, true);
            }),
            Check([&] { orvanta::input::MouseMove(to.x, to.y); }),
            Check([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); }),
            "wait idle"};
  };
  std::vector<Step> steps{Send(IDM_ZOOM_MODE)};
  for (const Step& step : drag()) steps.push_back(step);
  steps.push_back(Check([&] {
    const FaxDocument& doc = g_ViewerState.FaxDocument;
    EXPECT_EQ(doc.viewMode, ZoomView);
    EXPECT_NEAR(doc.viewRect.left, dragged.left, 2);
    EXPECT_NEAR(doc.viewRect.top, dragged.top, 2);
    EXPECT_GE(doc.viewRect.right, dragged.right - 2);
    EXPECT_GE(doc.viewRect.bottom, dragged.bottom - 2);
  }));
  steps.push_back(Send(IDM_SELECT_FOR_COPY));
  for (const Step& step : drag()) steps.push_back(step);
  steps.push_back(Check([&] {
    const FaxDocument& doc = g_ViewerState.FaxDocument;
    ASSERT_TRUE(doc.selectionMarked);
    const RECT selection = doc.selectionRect;
    SendMessage(MainWindow(), WM_COMMAND, IDM_COPY, 0);
    EXPECT_FALSE(doc.selectionMarked);
    ASSERT_TRUE(OpenClipboard(MainWindow()));
    const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP bm{};
    ASSERT_NE(GetObject(bitmap, sizeof bm, &bm), 0);
    CloseClipboard();
    EXPECT_EQ(bm.bmWidth, selection.right - selection.left);
    EXPECT_EQ(bm.bmHeight, selection.bottom - selection.top);
  }));
  Run(DosName(Sample()), steps);
}

TEST_F(ViewerTest, EnhancementKeepsTheFavouredColourThroughInvert) {
  Run(DosName(Sample()),
      {Send(IDM_ENHANCE_BLACK), Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.enhancement, WHITEONBLACK);
         EXPECT_TRUE(Checked(IDM_ENHANCE_BLACK));
         EXPECT_FALSE(Checked(IDM_NORMAL_ENHANCEMENT));
       }),
       Send(IDM_INVERT), Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.enhancement, BLACKONWHITE);
         EXPECT_TRUE(Checked(IDM_ENHANCE_BLACK));
         EXPECT_FALSE(Checked(IDM_ENHANCE_WHITE));
       }),
       // Chosen again while inverted it is the same value: nothing happens.
       Send(IDM_ENHANCE_BLACK),
       Check([] { EXPECT_EQ(g_ViewerState.FaxDocument.enhancement, BLACKONWHITE); }),
       Send(IDM_ENHANCE_WHITE), Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.enhancement, WHITEONBLACK);
         EXPECT_TRUE(Checked(IDM_ENHANCE_WHITE));
         EXPECT_FALSE(Checked(IDM_ENHANCE_BLACK));
       }),
       Send(IDM_NORMAL_ENHANCEMENT),
       Check([] { EXPECT_EQ(g_ViewerState.FaxDocument.enhancement, COLORONCOLOR); })});
}

TEST_F(ViewerTest, RotationIsKeptForTheNextFileAndShownByTheMenu) {
  const std::string second = Path("second.tif");
  RunShell("cp " + Quote(Sample()) + " " + Quote(second));
  std::string request = DosName(second);
  int objects = 0;
  Run(DosName(Sample()), {Send(IDM_ROTATE_90), Check([] {
                            EXPECT_EQ(g_ViewerState.FaxDocument.rotationState, 1);
                            EXPECT_TRUE(Checked(IDM_ROTATE_90));
                            EXPECT_FALSE(Checked(IDM_NO_ROTATION));
                            ReadPageRect(g_ViewerState.FaxDocument);
                            EXPECT_EQ(g_ViewerState.FaxDocument.pageRect.right, 2292);
                          }),
                          Check([&] {
                            objects = orvanta::testing::LiveGdiObjects();
                            SendMessage(MainWindow(), WM_COMMAND, IDM_REQUEST,
                                        reinterpret_cast<LPARAM>(request.data()));
                          }),
                          "wait idle", Check([&] {
                            // The old page and its turned copy went before the new ones came.
                            EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
                            EXPECT_EQ(Title(),
                                      "Zelta View - SECOND.TIF  Page 1/2  High Resolution");
                            ReadPageRect(g_ViewerState.FaxDocument);
                            EXPECT_EQ(g_ViewerState.FaxDocument.pageRect.right, 2292);
                            EXPECT_EQ(g_ViewerState.FaxDocument.pageRect.bottom, 1728);
                            EXPECT_TRUE(Checked(IDM_ROTATE_90));
                          })});
}

TEST_F(ViewerTest, AFileThatDoesNotLoadShowsOneMessageAndNoPage) {
  const std::string bad = Write("bad.tif", "this is no TIFF file at all");
  std::string request = DosName(bad);
  Run(DosName(Sample()), {Send(IDM_ROTATE_90), Check([&] {
                            orvanta::testing::ClearRecords();
                            orvanta::testing::QueueMessageBoxAnswer(IDOK);
                            SendMessage(MainWindow(), WM_COMMAND, IDM_REQUEST,
                                        reinterpret_cast<LPARAM>(request.data()));
                          }),
                          "wait idle", Check([] {
                            // The loader's own message, and none from turning a page that is
                            // not there.
                            EXPECT_EQ(MessageTexts(),
                                      std::vector<std::string>{
                                          "Not an accepted TIFF file.\nUnable to load fax image."});
                            EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
                            EXPECT_EQ(g_ViewerState.FaxDocument.rotationState, 1);
                            // Page commands find no page and do nothing.
                            SendMessage(MainWindow(), WM_COMMAND, IDM_NEXT_PAGE, 0);
                            SendMessage(MainWindow(), WM_COMMAND, IDM_INVERT, 0);
                            EXPECT_EQ(g_ViewerState.FaxDocument.inverted, 0);
                            SendMessage(MainWindow(), WM_INITMENU, GetMenu(MainWindow()), 0);
                            EXPECT_TRUE(Greyed(IDM_NEXT_PAGE));
                          })});
}

TEST_F(ViewerTest, GotoPageAcceptsOnlyAPageOfTheFile) {
  const std::string five = FivePages();
  const std::string refused =
      "Enter a number between 1 and 5\nOnly numerical characters are permitted";
  struct Case {
    const char* text;
    int page;  // 0: refused, the dialog stays open
  };
  const Case cases[] = {
      {"0", 0},   {"6", 0},   {"3a", 0},      {"", 0},         {"65537", 0}, {"-1", 0},
      {"+3", 0},  {"3.0", 0}, {"1 2", 0},     {"1    2", 0},   {" 3 ", 3},   {"0004", 4},
      {"  2", 2}, {"5", 5},   {"   1   ", 1}, {"00000003", 3},
  };
  std::vector<Step> steps;
  steps.push_back(Check([] { ASSERT_EQ(g_ViewerState.FaxDocument.pageCount, 5); }));
  int page = 1;
  for (const Case& c : cases) {
    steps.push_back(Post(IDM_GOTO_PAGE));
    // The dialog starts with the page shown.
    steps.push_back("expect-text 102 " + std::to_string(page));
    steps.push_back(Check([c] {
      SetDlgItemText(GetActiveWindow(), 102, c.text);
      orvanta::testing::ClearRecords();
      if (c.page == 0) orvanta::testing::QueueMessageBoxAnswer(IDOK);
    }));
    steps.push_back("click 1");
    steps.push_back(Check([c, refused] {
      SCOPED_TRACE('"' + std::string(c.text) + '"');
      if (c.page == 0) {
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{refused});
        const HWND dialog = GetActiveWindow();
        ASSERT_NE(dialog, MainWindow()) << "the dialog stays open";
        // The field gets the focus, its text selected for typing over.
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
        const DWORD selection =
            static_cast<DWORD>(SendDlgItemMessage(dialog, 102, EM_GETSEL, 0, 0));
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), std::strlen(c.text));
      } else {
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(GetActiveWindow(), MainWindow());
        EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, c.page);
        EXPECT_EQ(Title(), "Zelta View - FIVE.TIF  Page " + std::to_string(c.page) + "/5  " +
                               (c.page % 2 == 1 ? "High" : "Low") + " Resolution");
      }
    }));
    if (c.page == 0) steps.push_back("click 2");
    if (c.page != 0) page = c.page;
  }
  // Cancelled: no change.
  steps.push_back(Post(IDM_GOTO_PAGE));
  steps.push_back(Check([] { SetDlgItemText(GetActiveWindow(), 102, "5"); }));
  steps.push_back("click 2");
  steps.push_back(Check([page] { EXPECT_EQ(g_ViewerState.FaxDocument.currentPage, page); }));
  Run(DosName(five), steps);
}

TEST_F(ViewerTest, GotoOnASinglePageFileOnlyBeeps) {
  // (A name with "-P" in it would be read as a print request.)
  const std::string one = Path("single.tif");
  RunShell("tiffcp " + Quote(Sample() + ",1") + " " + Quote(one));
  Run(DosName(one), {Check([] { orvanta::testing::ClearRecords(); }), "key Ctrl+G", Check([] {
                       EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
                       EXPECT_EQ(GetActiveWindow(), MainWindow());
                     })});
}

TEST_F(ViewerTest, ConfigurationStoresTheMarginsAndRefusesWhatIsNoMargin) {
  const std::string ini = orvanta::SessionRoot() + "/drive_c/WINDOWS/ZELTA_VW.INI";
  WriteFile(ini, "[Other]\r\nKept=yes\r\n");
  struct Case {
    const char* left;
    const char* right;
    int storedLeft;  // -1: refused with `message`
    int storedRight;
    const char* message;
  };
  const Case cases[] = {
      {"2.5", "9.9", 25, 99, nullptr},
      {"2", "0", 20, 0, nullptr},
      {"1 . 5", " 1.0", 15, 10, nullptr},
      // Digits after the tenths are not read; spaces around count for nothing.
      {"9.95", ".5", 99, 5, nullptr},
      {" 1 . 5 ", "0.0", 15, 0, nullptr},
      {"99", "1", -1, -1, "Maximum margin size = 9.9 cm"},
      {"1", "12.5", -1, -1, "Maximum margin size = 9.9 cm"},
      {"-1", "1", -1, -1,
       "Enter a number between 0 and 9.9 for the left margin\nOnly numeric characters and '.' "
       "are permitted"},
      {"10", "1", -1, -1, "Maximum margin size = 9.9 cm"},
      {"2,5", "1", -1, -1,
       "Enter a number between 0 and 9.9 for the left margin\nOnly numeric characters and '.' "
       "are permitted"},
      {"1", "2,5", -1, -1,
       "Enter a number between 0 and 9.9 for the right margin\nOnly numeric characters and '.' "
       "are permitted"},
  };
  auto stored = [](const char* key) {
    return static_cast<int>(GetPrivateProfileInt("Configuration", key, 999, "ZELTA_VW.INI"));
  };
  std::vector<Step> steps;
  // Without the section both fields show 1.0.
  steps.push_back(Post(IDM_CONFIGURATION));
  steps.push_back("expect-text 1000 1.0");
  steps.push_back("expect-text 1001 1.0");
  steps.push_back("click 2");
  steps.push_back(Check([&] { EXPECT_EQ(stored("LeftMargin"), 999); }));
  int lastLeft = 999, lastRight = 999;
  for (const Case& c : cases) {
    steps.push_back(Post(IDM_CONFIGURATION));
    steps.push_back(Check([c] {
      SetDlgItemText(GetActiveWindow(), 1000, c.left);
      SetDlgItemText(GetActiveWindow(), 1001, c.right);
      orvanta::testing::ClearRecords();
      if (c.message != nullptr) orvanta::testing::QueueMessageBoxAnswer(IDOK);
    }));
    steps.push_back("click 1");
    if (c.storedLeft >= 0) {
      lastLeft = c.storedLeft;
      lastRight = c.storedRight;
    }
    steps.push_back(Check([c, lastLeft, lastRight, &stored] {
      SCOPED_TRACE(std::string(c.left) + " / " + c.right);
      EXPECT_EQ(stored("LeftMargin"), lastLeft);
      EXPECT_EQ(stored("RightMargin"), lastRight);
      if (c.message == nullptr) {
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(GetActiveWindow(), MainWindow());
        EXPECT_EQ(g_ViewerState.FaxDocument.leftMargin, static_cast<int>(c.storedLeft * 8.5));
        EXPECT_EQ(g_ViewerState.FaxDocument.rightMargin, static_cast<int>(c.storedRight * 8.5));
        // The view follows the new margins at once.
        EXPECT_EQ(g_ViewerState.FaxDocument.viewRect.left, g_ViewerState.FaxDocument.leftMargin);
      } else {
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
        EXPECT_NE(GetActiveWindow(), MainWindow());
        SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
      }
    }));
  }
  Run(DosName(Sample()), steps);
  const std::string text = ReadFile(ini);
  EXPECT_NE(text.find("Kept=yes"), std::string::npos);
  EXPECT_NE(text.find("LeftMargin=15"), std::string::npos);
  EXPECT_NE(text.find("RightMargin=0"), std::string::npos) << text;
}

TEST_F(ViewerTest, AboutShowsFreeMemoryAndFreeDiskOfTheCurrentDrive) {
  Run("", {Post(IDM_ABOUT), "expect-text 202 ZELTA View Version 3.1", Check([] {
             const HWND about = GetActiveWindow();
             char text[32];
             GetDlgItemText(about, 200, text, sizeof text);
             EXPECT_EQ(std::string(text), std::to_string(GlobalCompact(0) / 1024) + "K");
             GetDlgItemText(about, 201, text, sizeof text);
             struct statvfs disk {};
             ASSERT_EQ(statvfs((orvanta::SessionRoot() + "/drive_c").c_str(), &disk), 0);
             const double expected = static_cast<double>(disk.f_bavail) * disk.f_frsize / 1024;
             ASSERT_EQ(text[std::strlen(text) - 1], 'K');
             EXPECT_NEAR(std::stod(text), expected, expected * 0.01 + 1024);
           }),
           "click 1", Check([] { EXPECT_EQ(GetActiveWindow(), MainWindow()); })});
}

TEST_F(ViewerTest, RequestsOfOtherProgramsOpenOrPrintWithoutEndingTheViewer) {
  const std::string second = Path("second.tif");
  RunShell("cp " + Quote(Sample()) + " " + Quote(second));
  // Sent as another program would, from a window of its own.
  auto request = [](std::string text) {
    return Check([text]() mutable {
      const HWND viewer = FindWindow("ZELTA_T", nullptr);
      ASSERT_NE(viewer, 0);
      SendMessage(viewer, WM_COMMAND, IDM_REQUEST, reinterpret_cast<LPARAM>(text.data()));
    });
  };
  std::string lower = DosName(second);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Run(DosName(Sample()),
      {request("/P " + DosName(second)), "wait idle", "wait idle", Check([] {
         // The shown file stays, and the viewer stays open.
         EXPECT_EQ(Title(), kSampleTitle1);
         EXPECT_TRUE(IsWindow(MainWindow()));
         EXPECT_FALSE(g_ViewerState.CommandLineRequest.ExitAfterPrint);
       }),
       request(std::string(300, 'A') + ".TIF"), "wait idle",
       Check([] { EXPECT_EQ(Title(), kSampleTitle1); }), request(lower), "wait idle",
       Check([] { EXPECT_EQ(Title(), "Zelta View - SECOND.TIF  Page 1/2  High Resolution"); }),
       // 1027 refreshes the title and enables the document's commands.
       Check([] {
         EnableDocumentCommands(false);
         SendMessage(MainWindow(), WM_USER + 3, 0, 0);
         for (WORD id : kDocumentCommands) EXPECT_FALSE(Greyed(id)) << id;
       })});
}

TEST_F(ViewerTest, PrintRequestOnTheCommandLineEndsTheViewerByItself) {
  EXPECT_EQ(Run("/P " + DosName(Sample()), {}), 0);
  EXPECT_FALSE(IsWindow(g_ViewerState.FaxDocument.mainWindow));
}

TEST_F(ViewerTest, PrintRequestWithoutAFaxFileStartsMinimisedAndStays) {
  Run("/P README.TXT", {"wait idle", Check([] {
                          EXPECT_TRUE(IsIconic(MainWindow()));
                          EXPECT_EQ(Title(), "Zelta View");
                        })});
}

// The command-line reader alone: what it records and whether it asks for
// File/Open.
class CommandLineTest : public ViewerSession {};

TEST_F(CommandLineTest, ReadsTheFileAndThePrintRequest) {
  struct Case {
    const char* text;
    bool opens;
    const char* file;
    bool print;
    int16_t kind;
  };
  const Case cases[] = {
      {"/p c:\\fax\\a.tif", true, "C:\\FAX\\A.TIF", true, 2},
      {"-P   A.TIF", true, "A.TIF", true, 2},
      {"A.TIFF", true, "A.TIFF", false, 2},
      {"C:\\FAX\\IN001.T4", true, "C:\\FAX\\IN001.T4", false, 7},
      {"A.B.T4", true, "A.B.T4", false, 7},
      {"c:\\fax\\page.g3", true, "C:\\FAX\\PAGE.G3", false, 7},
      {"README.TXT", false, "", false, 0},
      {"NODOT", false, "", false, 0},
      {"/P", false, "", true, 0},
      {"A.T45", false, "", false, 0},
  };
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = g_ViewerState.instance;
  wc.lpszClassName = "CMDLINE_TEST";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND window =
      CreateWindow("CMDLINE_TEST", "", 0, 0, 0, 10, 10, 0, 0, g_ViewerState.instance, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_ViewerState.CommandLineRequest = CommandLineRequest{};
    std::string text = c.text;
    ReadCommandLine(window, text.data());
    MSG msg{};
    const bool posted = PeekMessage(&msg, window, 0, 0, PM_REMOVE) != 0;
    EXPECT_EQ(posted, c.opens);
    if (posted) {
      EXPECT_EQ(msg.message, WM_COMMAND);
      EXPECT_EQ(msg.wParam, IDM_OPEN);
    }
    EXPECT_EQ(g_ViewerState.CommandLineRequest.hasFile, c.opens);
    EXPECT_EQ(g_ViewerState.CommandLineRequest.PrintMode, c.print);
    EXPECT_EQ(g_ViewerState.CommandLineRequest.ExitAfterPrint, c.print);
    if (c.opens) {
      EXPECT_STREQ(g_ViewerState.CommandLineRequest.RequestedFile, c.file);
      EXPECT_EQ(g_ViewerState.CommandLineRequest.RequestedKind, c.kind);
    }
  }
  // A name longer than the request holds is refused, not cut.
  std::string longName = std::string(156, 'B') + ".TIF";
  ReadCommandLine(window, longName.data());
  EXPECT_FALSE(g_ViewerState.CommandLineRequest.hasFile);
  std::string fits = std::string(155, 'B') + ".TIF";
  ReadCommandLine(window, fits.data());
  EXPECT_TRUE(g_ViewerState.CommandLineRequest.hasFile);
}

}  // namespace
