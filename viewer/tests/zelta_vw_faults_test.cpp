// Where the viewer could go wrong and must not: the print switch inside a
// path, requests too long to hold, a window without a client area, a stale
// snapshot, a selection frame out of step with its mark, a failed or
// unfaithful turn, a page that fails to load, Save As onto the open file
// or a full disk, and margins typed without their tenths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "orvanta/input.h"
#include "orvanta/testing.h"
#include "viewer/decode/page_loading.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/imaging/rotation.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/save_as.h"
#include "viewer/tests/t4_test_streams.h"
#include "viewer/tests/viewer_session.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using viewer_session::Step;
using viewer_session::ViewerSession;
using Check = std::function<void()>;

class FaultsTest : public ViewerSession {
 protected:
  // A one-page fine TIFF file: `coded` lines of a test pattern `codedWidth`
  // wide, described as `width` x `length` (wider and longer than the data
  // leaves rows and line ends that no run reaches).
  std::string SmallPage(const std::string& name, int codedWidth, int coded, int width, int length,
                        bool keepRtc = false) const {
    std::string t4 = Encode(TestPattern(codedWidth, coded, static_cast<unsigned>(coded)));
    if (!keepRtc) t4 = WithoutRtc(t4);
    TiffBuilder builder;
    const uint32_t offset = builder.AddData(t4);
    builder.AddDirectory(FaxPageFields(static_cast<uint32_t>(width), static_cast<uint32_t>(length),
                                       offset, static_cast<uint32_t>(t4.size()), 196));
    return Write(name, builder.Build().bytes);
  }

  // What the window shows when everything is drawn anew.
  static Image DrawnAnew() {
    g_ViewerState.imageWindow.snapshotUsable = false;
    g_ViewerState.imageWindow.restoredFromIcon = false;
    InvalidateRect(g_ViewerState.FaxDocument.imageWindow, nullptr, FALSE);
    UpdateWindow(g_ViewerState.FaxDocument.imageWindow);
    return ShownPixels();
  }

  // A repaint caused by a window shown over the image window and taken
  // away: from the snapshot when it may be used.
  static Image Uncovered() {
    InvalidateRect(g_ViewerState.FaxDocument.imageWindow, nullptr, FALSE);
    UpdateWindow(g_ViewerState.FaxDocument.imageWindow);
    return ShownPixels();
  }

  static void ExpectSame(const Image& got, const Image& want) {
    ASSERT_GT(want.width, 0);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_EQ(FirstDifferentRow(got, want), -1);
  }

  // A selection dragged over client pixels `from` to `to` (Select for Copy
  // must be on), as a hand would: press, move, release. With `centred` the
  // points are offsets from the middle of the window.
  static std::vector<Step> SelectDragSteps(POINT from, POINT to, bool centred = false) {
    const auto screen = [centred](POINT p) {
      if (centred) {
        const RECT client = ClientOfImage();
        p.x += client.right / 2;
        p.y += client.bottom / 2;
      }
      ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &p);
      return p;
    };
    return {Check([from, screen] {
              const POINT p = screen(from);
              orvanta::input::MouseMove(p.x, p.y);
              orvanta::input::MouseButton(orvanta::input::Button::Left, true);
            }),
            Check([to, screen] {
              const POINT p = screen(to);
              orvanta::input::MouseMove(p.x, p.y);
            }),
            Check([] { orvanta::input::MouseButton(orvanta::input::Button::Left, false); }),
            "wait idle"};
  }

  // The picture without the selection's frame, drawn anew; the frame is put
  // back afterwards by drawing anew with the mark.
  static Image WithoutFrame() {
    const int16_t mark = g_ViewerState.FaxDocument.selectionMarked;
    g_ViewerState.FaxDocument.selectionMarked = 0;
    const Image clean = DrawnAnew();
    g_ViewerState.FaxDocument.selectionMarked = mark;
    DrawnAnew();
    return clean;
  }

  static void Append(std::vector<Step>& steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
  }
};

// A window to receive what the command-line reader posts.
HWND PostTarget() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = g_ViewerState.instance;
  wc.lpszClassName = "FAULTS_CMDLINE";
  RegisterClass(&wc);
  return CreateWindow("FAULTS_CMDLINE", "", 0, 0, 0, 10, 10, 0, 0, g_ViewerState.instance, nullptr);
}

bool TakeOpenPosted(HWND window) {
  MSG msg{};
  bool open = false;
  while (PeekMessage(&msg, window, 0, 0, PM_REMOVE))
    open = open || (msg.message == WM_COMMAND && msg.wParam == IDM_OPEN);
  return open;
}

TEST_F(FaultsTest, PrintSwitchCountsOnlyAsAWordOfItsOwn) {
  struct Case {
    const char* text;
    bool print;
    const char* file;  // nullptr: nothing is opened
  };
  const Case cases[] = {
      {"C:\\FAX-PAGES\\A.TIF", false, "C:\\FAX-PAGES\\A.TIF"},
      {"c:\\fax\\-p\\a.tif", false, "C:\\FAX\\-P\\A.TIF"},
      {"/pub/fax/a.tif", false, "/PUB/FAX/A.TIF"},
      {"/home/u/papers/a.tif", false, "/HOME/U/PAPERS/A.TIF"},
      {"/P C:\\FAX-PAGES\\A.TIF", true, "C:\\FAX-PAGES\\A.TIF"},
      {"-p /pub/a.tif", true, "/PUB/A.TIF"},
      {"  /P   A.TIF", true, "A.TIF"},
      {"C:\\X\\A.TIF -P", true, nullptr},
      {"/P", true, nullptr},
  };
  const HWND window = PostTarget();
  ASSERT_NE(window, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_ViewerState.CommandLineRequest = CommandLineRequest{};
    std::string text = c.text;
    ReadCommandLine(window, text.data());
    EXPECT_EQ(g_ViewerState.CommandLineRequest.PrintMode, c.print);
    EXPECT_EQ(TakeOpenPosted(window), c.file != nullptr);
    EXPECT_EQ(g_ViewerState.CommandLineRequest.hasFile, c.file != nullptr);
    if (c.file != nullptr) {
      EXPECT_STREQ(g_ViewerState.CommandLineRequest.RequestedFile, c.file);
    }
  }
}

TEST_F(FaultsTest, AFileInADirectoryWithDashPIsShownFromTheCommandLineAndOnRequest) {
  const std::string file = Path("fax-pages/in-put.tif");
  RunShell("mkdir -p " + Quote(Path("fax-pages")) + " && cp " + Quote(Sample()) + " " +
           Quote(file));
  std::string request = DosName(file);
  const int status = Run(
      DosName(file), {Check([] {
                        EXPECT_EQ(Title(), "Zelta View - IN-PUT.TIF  Page 1/2  High Resolution");
                        EXPECT_FALSE(IsIconic(MainWindow()));
                        EXPECT_FALSE(g_ViewerState.CommandLineRequest.PrintMode);
                      }),
                      "key PageDown", Check([&] {
                        SendMessage(MainWindow(), WM_COMMAND, IDM_REQUEST,
                                    reinterpret_cast<LPARAM>(request.data()));
                      }),
                      "wait idle", Check([] {
                        EXPECT_EQ(Title(), "Zelta View - IN-PUT.TIF  Page 1/2  High Resolution");
                        EXPECT_TRUE(IsWindow(MainWindow()));
                      })});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(FaultsTest, ARequestLongerThanTheNameHoldsIsRefusedWhole) {
  const HWND window = PostTarget();
  ASSERT_NE(window, 0);
  for (const auto& [length, opens] : {std::pair<size_t, bool>{kRequestedFileSize - 1, true},
                                      {kRequestedFileSize, false},
                                      {kRequestedFileSize + 40, false}}) {
    SCOPED_TRACE(length);
    const std::string name = "C:\\" + std::string(length - 7, 'N') + ".TIF";
    ASSERT_EQ(name.size(), length);
    // A name that would still end in .TIF if it were cut to fit.
    std::string text = "/P " + name;
    g_ViewerState.CommandLineRequest = CommandLineRequest{};
    std::memset(g_ViewerState.CommandLineRequest.RequestedFile, 0,
                sizeof g_ViewerState.CommandLineRequest.RequestedFile);
    ReadCommandLine(window, text.data());
    EXPECT_EQ(TakeOpenPosted(window), opens);
    EXPECT_EQ(g_ViewerState.CommandLineRequest.hasFile, opens);
    EXPECT_STREQ(g_ViewerState.CommandLineRequest.RequestedFile, opens ? name.c_str() : "");
  }
}

TEST_F(FaultsTest, WithoutAClientAreaTheViewWaitsForOne) {
  const Image page2 = [&] {
    const Image decoded = TifftopnmPage(dir_, Sample(), 1);
    return ViewerPage(decoded, false, decoded.height - 1);
  }();
  RECT fitWidthView{};
  ViewMapping fitWidthMapping{};
  Run(DosName(Sample()),
      {Check([&] {
         fitWidthView = g_ViewerState.FaxDocument.viewRect;
         fitWidthMapping = g_ViewerState.FaxDocument.mapping;
         SendMessage(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
         ASSERT_TRUE(IsIconic(MainWindow()));
       }),
       // View commands, a page change and a resize while minimised.
       Send(IDM_WHOLE_PAGE), Send(IDM_ONE_BIT_PER_PIXEL), Send(IDM_NEXT_PAGE), Check([&] {
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         EXPECT_EQ(doc.viewMode, OneBitPerPixel);
         EXPECT_EQ(doc.currentPage, 2);
         EXPECT_TRUE(SameRect(doc.viewRect, fitWidthView));
         EXPECT_EQ(doc.mapping.mapMode, fitWidthMapping.mapMode);
         EXPECT_EQ(doc.mapping.windowExt.x, fitWidthMapping.windowExt.x);
         EXPECT_EQ(doc.mapping.viewportExt.x, fitWidthMapping.viewportExt.x);
         ShowWindow(MainWindow(), SW_RESTORE);
         UpdateWindow(MainWindow());
       }),
       Check([&] {
         // The page on display, one to one from its top-left corner.
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         const RECT client = ClientOfImage();
         ASSERT_GT(client.right, 0);
         EXPECT_TRUE(SameRect(doc.viewRect, RECT{0, 0, client.right, client.bottom}));
         EXPECT_EQ(doc.mapping.mapMode, MM_TEXT);
         Image shown(client.right, client.bottom);
         for (int y = 0; y < client.bottom; ++y)
           for (int x = 0; x < client.right; ++x)
             if (page2.Pixel(x, y)) shown.SetPixel(x, y);
         ExpectSame(ShownPixels(), shown);
       }),
       // A main window sized to nothing: the same.
       Send(IDM_FIT_WIDTH), Check([&] {
         MoveWindow(MainWindow(), 0, 0, 0, 0, TRUE);
         SendMessage(MainWindow(), WM_COMMAND, IDM_WHOLE_PAGE, 0);
         SendMessage(MainWindow(), WM_COMMAND, IDM_PREVIOUS_PAGE, 0);
         SendMessage(g_ViewerState.FaxDocument.imageWindow, WM_VSCROLL, SB_PAGEDOWN, 0);
         MoveWindow(MainWindow(), 0, 0, 800, 600, TRUE);
         UpdateWindow(MainWindow());
       }),
       Check([] {
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         EXPECT_EQ(doc.viewMode, WholePage);
         const RECT client = ClientOfImage();
         // The whole page, centred with its border, as a fresh view puts it.
         const int vy = std::min<int>(client.bottom, 2292);
         EXPECT_EQ(doc.mapping.viewportExt.y, vy - 40);
         EXPECT_EQ(doc.mapping.windowExt.y, 2292);
       })});
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(FaultsTest, RestoredWithNothingChangedThePictureComesFromTheSnapshot) {
  Run(DosName(Sample()), {Check([] {
        SendMessage(MainWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(IsIconic(MainWindow()));
        // A mark in the snapshot shows whether the restored window copies it.
        const HDC dc = GetDC(g_ViewerState.FaxDocument.imageWindow);
        const HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(memory, g_ViewerState.imageWindow.snapshot);
        PatBlt(memory, 10, 10, 4, 4, BLACKNESS);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(g_ViewerState.FaxDocument.imageWindow, dc);
        ShowWindow(MainWindow(), SW_RESTORE);
        UpdateWindow(MainWindow());
        const Image shown = ShownPixels();
        EXPECT_TRUE(shown.Pixel(10, 10) && shown.Pixel(13, 13));
      })});
}

TEST_F(FaultsTest, InvertInPlaceShowsWhatDrawingAnewShows) {
  // A page smaller than the window on both axes, and the sample.
  const std::string small = SmallPage("small.tif", 300, 200, 300, 200);
  const struct {
    const char* name;
    bool smallPage;
    WORD view;
  } cases[] = {
      {"small, one to one", true, IDM_ONE_BIT_PER_PIXEL},
      {"small, whole page", true, IDM_WHOLE_PAGE},
      {"small, fit width", true, IDM_FIT_WIDTH},
      {"sample, whole page", false, IDM_WHOLE_PAGE},
      {"sample, fit width", false, IDM_FIT_WIDTH},
      {"sample, one to one", false, IDM_ONE_BIT_PER_PIXEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> steps{Send(c.view)};
    for (int round = 0; round < 2; ++round) {
      steps.push_back(Send(IDM_INVERT));
      steps.push_back(Check([this] {
        const Image inPlace = ShownPixels();
        EXPECT_FALSE(g_ViewerState.imageWindow.invertPending);
        // The snapshot taken after the inversion shows it too.
        ExpectSame(Uncovered(), inPlace);
        ExpectSame(DrawnAnew(), inPlace);
      }));
    }
    Run(DosName(c.smallPage ? small : Sample()), steps);
  }
}

TEST_F(FaultsTest, ThePictureDrawnAnewClearsAPendingInversion) {
  Run(DosName(Sample()), {Send(IDM_ONE_BIT_PER_PIXEL), Check([] {
                            // No snapshot yet: Invert draws the page anew with the colours
                            // exchanged, and nothing is left to invert later.
                            DeleteSnapshot(g_ViewerState.imageWindow);
                            SendMessage(MainWindow(), WM_COMMAND, IDM_INVERT, 0);
                            EXPECT_FALSE(g_ViewerState.imageWindow.invertPending);
                            const Image inverted = ShownPixels();
                            ExpectSame(Uncovered(), inverted);
                            ExpectSame(DrawnAnew(), inverted);
                          }),
                          // An inversion pending when a page change draws the page anew.
                          Check([] {
                            g_ViewerState.imageWindow.invertPending = true;
                            SendMessage(MainWindow(), WM_COMMAND, IDM_NEXT_PAGE, 0);
                            EXPECT_FALSE(g_ViewerState.imageWindow.invertPending);
                            const Image shown = ShownPixels();
                            ExpectSame(Uncovered(), shown);
                            ExpectSame(DrawnAnew(), shown);
                          })});
}

TEST_F(FaultsTest, AfterAPartialPaintTheSnapshotShowsThePictureOfNow) {
  std::vector<Step> steps{Send(IDM_ONE_BIT_PER_PIXEL)};
  // Strips drawn after scrolling each way, then a repaint from the snapshot.
  for (const char* key : {"key Down", "key Right", "key Up", "key Left", "key Down"}) {
    steps.push_back(key);
    steps.push_back(Check([key] {
      SCOPED_TRACE(key);
      const Image now = ShownPixels();
      ExpectSame(Uncovered(), now);
      ExpectSame(DrawnAnew(), now);
    }));
  }
  Run(DosName(Sample()), steps);
}

TEST_F(FaultsTest, TheSelectionFrameIsOnTheScreenExactlyWhileMarked) {
  // The frame is on the screen: the picture differs from the one without it,
  // and drawing anew with the mark gives the same picture.
  const auto framed = [](const char* when) -> Step {
    return Check([when] {
      SCOPED_TRACE(when);
      ASSERT_TRUE(g_ViewerState.FaxDocument.selectionMarked);
      const Image shown = ShownPixels();
      EXPECT_NE(FirstDifferentRow(shown, WithoutFrame()), -1) << "the frame is missing";
      ExpectSame(ShownPixels(), shown);
    });
  };
  // The frame has gone without a trace.
  const auto clean = [](const char* when) -> Step {
    return Check([when] {
      SCOPED_TRACE(when);
      ASSERT_FALSE(g_ViewerState.FaxDocument.selectionMarked);
      const Image shown = ShownPixels();
      ExpectSame(shown, DrawnAnew());
    });
  };
  std::vector<Step> steps{Send(IDM_ONE_BIT_PER_PIXEL), Send(IDM_SELECT_FOR_COPY)};
  Append(steps, SelectDragSteps({60, 5}, {300, 200}));
  steps.push_back(framed("dragged"));
  // Full repaints by view commands, a strip drawn anew through the frame
  // after scrolling, a repaint from the snapshot: the frame stays with its
  // mark, and the copy that drops the mark removes it cleanly.
  steps.push_back(Send(IDM_FIT_WIDTH));
  steps.push_back(Send(IDM_ONE_BIT_PER_PIXEL));
  steps.push_back(Check([] {
    SendMessage(g_ViewerState.FaxDocument.imageWindow, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(g_ViewerState.FaxDocument.imageWindow, WM_VSCROLL, SB_LINEUP, 0);
    ASSERT_EQ(g_ViewerState.FaxDocument.viewRect.top, 0);
    (void)Uncovered();
  }));
  steps.push_back(framed("after repaints and a strip"));
  steps.push_back(Send(IDM_COPY));
  steps.push_back(clean("copied"));
  // A copy that fails takes the frame away with the mark.
  Append(steps, SelectDragSteps({80, 90}, {200, 160}));
  steps.push_back(Check([] {
    ASSERT_TRUE(g_ViewerState.FaxDocument.selectionMarked);
    (void)Uncovered();
    orvanta::testing::ClearRecords();
    orvanta::testing::QueueMessageBoxAnswer(IDOK);
    orvanta::testing::InjectFault(orvanta::testing::Fault::CreateBitmap);
    SendMessage(MainWindow(), WM_COMMAND, IDM_COPY, 0);
    orvanta::testing::ClearFaults();
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Failure on creating bitmap.\nProbably not enough memory."});
  }));
  steps.push_back(clean("copy failed"));
  // Over the whole page, then a new drag too small to mark anything.
  steps.push_back(Send(IDM_WHOLE_PAGE));
  Append(steps, SelectDragSteps({-40, -40}, {30, 20}, true));
  steps.push_back(Check([] { (void)Uncovered(); }));
  steps.push_back(framed("over the whole page"));
  Append(steps, SelectDragSteps({0, 0}, {0, 0}, true));
  steps.push_back(clean("new drag too small"));
  Run(DosName(Sample()), steps);
}

TEST_F(FaultsTest, AFailedTurnLeavesTheRotationThatIsShown) {
  Run(DosName(Sample()),
      {Check([] {
         orvanta::testing::ClearRecords();
         orvanta::testing::QueueMessageBoxAnswer(IDOK);
         // The bit buffer of the turn cannot be had.
         orvanta::testing::InjectFault(orvanta::testing::Fault::GlobalAlloc);
         SendMessage(MainWindow(), WM_COMMAND, IDM_ROTATE_90, 0);
         orvanta::testing::ClearFaults();
         EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                       "Failure allocating memory.\nProbably not enough memory to "
                                       "rotate image."});
         const FaxDocument& doc = g_ViewerState.FaxDocument;
         EXPECT_EQ(doc.rotationState, kRotationNone);
         EXPECT_EQ(doc.displayedBitmap, doc.unrotatedBitmap);
         EXPECT_TRUE(Checked(IDM_NO_ROTATION));
         EXPECT_FALSE(Checked(IDM_ROTATE_90));
       }),
       // The next page is shown as the menu says, and the turn works now.
       Send(IDM_NEXT_PAGE), Check([] {
         ASSERT_TRUE(ReadPageRect(g_ViewerState.FaxDocument));
         EXPECT_EQ(g_ViewerState.FaxDocument.pageRect.right, 1728);
         EXPECT_EQ(g_ViewerState.FaxDocument.rotationState, kRotationNone);
       }),
       Send(IDM_ROTATE_90), Check([] {
         EXPECT_EQ(g_ViewerState.FaxDocument.rotationState, kRotationQuarter);
         EXPECT_TRUE(Checked(IDM_ROTATE_90));
       })});
}

TEST_F(FaultsTest, AFailedPageLoadLeavesTheTitleOnTheLastPageShown) {
  // PageNumber says five pages; the file holds three.
  const std::string t4 = Encode(TestPattern(64, 20, 7));
  TiffBuilder builder;
  const uint32_t offset = builder.AddData(t4);
  for (uint32_t page = 0; page < 3; ++page) {
    std::vector<TiffField> fields =
        FaxPageFields(64, 20, offset, static_cast<uint32_t>(t4.size()), 196);
    fields.push_back(Short(297, {page, 5}));
    builder.AddDirectory(fields);
  }
  const std::string file = Write("five.tif", builder.Build().bytes);
  const std::string lastShown = "Zelta View - FIVE.TIF  Page 1/5  High Resolution";
  Run(DosName(file), {Check([&] {
                        EXPECT_EQ(Title(), lastShown);
                        orvanta::testing::QueueMessageBoxAnswer(IDOK);
                      }),
                      "key End", Check([&] {
                        EXPECT_EQ(MessageTexts(),
                                  std::vector<std::string>{"Not an accepted TIFF file.\nUnable to "
                                                           "load fax image."});
                        EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, HBITMAP{0});
                        EXPECT_EQ(Title(), lastShown);
                      }),
                      // The title is drawn anew the same.
                      Send(IDM_WHOLE_PAGE), Check([&] { EXPECT_EQ(Title(), lastShown); })});
}

class TurnFaithfulnessTest : public FaultsTest {
 protected:
  // The three turns of the page on display against netpbm's turns of it.
  void ExpectTurnsOfShownPage() const {
    FaxDocument& doc = g_ViewerState.FaxDocument;
    doc.unrotatedBitmap = doc.displayedBitmap;
    const Image page = BitmapImage(doc.unrotatedBitmap);
    for (const auto& [state, turn] : {std::pair<int16_t, const char*>{kRotationQuarter, "-cw"},
                                      {kRotationHalf, "-r180"},
                                      {kRotationThreeQuarter, "-ccw"}}) {
      SCOPED_TRACE(turn);
      doc.rotationState = state;
      ASSERT_EQ(SelectRotatedView(0), Outcome::Done);
      ExpectSame(BitmapImage(doc.displayedBitmap),
                 ThroughNetpbm(dir_, page, std::string("pamflip ") + turn));
    }
    doc.rotationState = kRotationNone;
    ASSERT_EQ(SelectRotatedView(0), Outcome::Done);
  }
};

TEST_F(TurnFaithfulnessTest, TurnsShowThePageAsLoadingWroteIt) {
  struct Case {
    const char* name;
    int codedWidth, coded, width, length;
    bool keepRtc;
  };
  // Lines narrower than the page end in set pixels; the end of page mark's
  // empty lines are whole set rows; the last line received is blank.
  const Case cases[] = {
      {"lines narrower than the page", 100, 40, 120, 40, false},
      {"end of page mark inside the page", 203, 30, 203, 45, true},
      {"both", 90, 25, 97, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
    ASSERT_EQ(
        LoadTiffPage(
            SmallPage("page.tif", c.codedWidth, c.coded, c.width, c.length, c.keepRtc).c_str(), 0,
            0, 1),
        Outcome::Done);
    ExpectTurnsOfShownPage();
  }
}

TEST_F(TurnFaithfulnessTest, RawPagesTurnWithTheirTopLineAndEndOfPageRows) {
  // pbmtog3's stream as it is, with its end of page mark, and narrower
  // than the page the dialog states.
  const std::string path = Write("page.t4", Encode(TestPattern(301, 70, 5)));
  for (const WORD width : {WORD{301}, WORD{333}}) {
    SCOPED_TRACE(width);
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindRawFirst;
    RawT4Dimensions dimensions;
    dimensions.width = width;
    dimensions.height = 100;
    ASSERT_NE(LoadRawT4Page(path.c_str(), kFileKindRawFirst, dimensions, 0), HBITMAP{0});
    ExpectTurnsOfShownPage();
  }
}

TEST_F(TurnFaithfulnessTest, OddLinesTurnAsTheyWereWritten) {
  // Lines short of the width, empty, refused by the packing (a run beyond
  // the 4096-pixel line, a run past 16 bits), wider than the page, black
  // from the start.
  CodeStream stream;
  stream.Line({50, 30, 120}).Line({20, 10}).Eol().Line({10, 20, 5000}).Line({0, 200});
  stream.Line({30, 40, 40000});
  stream.Line({100, 50, 300}).Line({10, 10, 3});
  const std::vector<uint8_t> bytes = stream.Bytes();
  const std::string t4(bytes.begin(), bytes.end());
  {
    SCOPED_TRACE("raw");
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindRawFirst;
    RawT4Dimensions dimensions;
    dimensions.width = 200;
    dimensions.height = 12;
    ASSERT_NE(LoadRawT4Page(Write("odd.t4", t4).c_str(), kFileKindRawFirst, dimensions, 0),
              HBITMAP{0});
    // Line n is row n: the short line's tail and the empty line are black,
    // the refused lines left their rows white.
    const Image page = BitmapImage(g_ViewerState.FaxDocument.displayedBitmap);
    EXPECT_TRUE(page.Pixel(199, 2));
    EXPECT_TRUE(page.Pixel(100, 3));
    EXPECT_FALSE(page.Pixel(15, 4));
    EXPECT_FALSE(page.Pixel(45, 6));
    ExpectTurnsOfShownPage();
  }
  for (const bool fine : {true, false}) {
    SCOPED_TRACE(fine ? "fine TIFF" : "standard TIFF");
    TiffBuilder builder;
    const uint32_t offset = builder.AddData(t4);
    builder.AddDirectory(
        FaxPageFields(200, 10, offset, static_cast<uint32_t>(t4.size()), fine ? 196 : 98));
    ReleaseDocument();
    g_ViewerState.FaxDocument.fileKind = kFileKindTiff;
    ASSERT_EQ(LoadTiffPage(Write("odd.tif", builder.Build().bytes).c_str(), 0, 0, 1),
              Outcome::Done);
    ExpectTurnsOfShownPage();
  }
}

class SaveAsTargetTest : public FaultsTest {
 protected:
  void SetUp() override {
    FaultsTest::SetUp();
    source_ = orvanta::SessionRoot() + "/drive_c/LETTER.TIF";
    WriteFile(source_, ReadFile(Sample()));
  }
  static void LeaveSpare(DWORD spare) {
    orvanta::testing::SetGlobalMemoryLimit(0x7FFFFFFF);
    const DWORD inUse = 0x7FFFFFFF - GetFreeSpace(0);
    orvanta::testing::SetGlobalMemoryLimit(inUse + spare);
  }
  std::string source_;
};

TEST_F(SaveAsTargetTest, TheOpenFileItselfIsNeverTheTargetHoweverItIsSpelled) {
  const std::string original = ReadFile(source_);
  const std::string hardLink = Path("hard.tif");
  const std::string softLink = Path("soft.tif");
  ASSERT_EQ(link(source_.c_str(), hardLink.c_str()), 0);
  ASSERT_EQ(symlink(source_.c_str(), softLink.c_str()), 0);
  std::string lower = DosName(source_);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string targets[] = {DosName(source_), lower, source_, DosName(hardLink), softLink};
  for (const std::string& target : targets) {
    for (const DWORD spare : {0u, 20000u}) {
      SCOPED_TRACE(target + (spare != 0 ? " in chunks" : ""));
      if (spare != 0) LeaveSpare(spare);
      EXPECT_EQ(CopyFaxFile("C:\\LETTER.TIF", target.c_str()), Outcome::Done);
      orvanta::testing::SetGlobalMemoryLimit(0);
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_TRUE(ReadFile(source_) == original);
    }
  }
  // A copy of the file elsewhere is another file, and is written.
  const std::string copy = Path("copy.tif");
  WriteFile(copy, "older");
  EXPECT_EQ(CopyFaxFile("C:\\LETTER.TIF", DosName(copy).c_str()), Outcome::Done);
  EXPECT_TRUE(ReadFile(copy) == original);
}

TEST_F(SaveAsTargetTest, AFullDiskIsReportedNotTakenForACopy) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const DWORD spare : {0u, 20000u}) {
    SCOPED_TRACE(spare != 0 ? "in chunks" : "whole");
    orvanta::testing::ClearRecords();
    if (spare != 0) LeaveSpare(spare);
    EXPECT_EQ(CopyFaxFile("C:\\LETTER.TIF", "/dev/full"), Outcome::Failed);
    orvanta::testing::SetGlobalMemoryLimit(0);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Cannot create target file.\nUnable to save file."});
    EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
  }
}

TEST_F(FaultsTest, AMarginWithoutItsTenthsDigitCountsTheTenthsAsNought) {
  const struct {
    const char* left;
    const char* right;
    int storedLeft, storedRight;
  } cases[] = {
      {"2.", "3..", 20, 30},
      {".", " 9 . ", 0, 90},
      {"1.5.", "0.", 15, 0},
  };
  auto stored = [](const char* key) {
    return static_cast<int>(GetPrivateProfileInt("Configuration", key, 999, "ZELTA_VW.INI"));
  };
  std::vector<Step> steps;
  for (const auto& c : cases) {
    steps.push_back(Post(IDM_CONFIGURATION));
    steps.push_back(Check([c] {
      SetDlgItemText(GetActiveWindow(), 1000, c.left);
      SetDlgItemText(GetActiveWindow(), 1001, c.right);
    }));
    steps.push_back("click 1");
    steps.push_back(Check([c, stored] {
      SCOPED_TRACE(std::string(c.left) + " / " + c.right);
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_EQ(GetActiveWindow(), MainWindow()) << "the dialog ended";
      EXPECT_EQ(stored("LeftMargin"), c.storedLeft);
      EXPECT_EQ(stored("RightMargin"), c.storedRight);
    }));
  }
  Run("", steps);
}

}  // namespace

namespace {

TEST_F(FaultsTest, AWindowOverThePictureLeavesNoTraceInTheSnapshot) {
  Run(DosName(Sample()), {Send(IDM_ONE_BIT_PER_PIXEL), Check([] {
                            // A black window over part of the picture while the view is drawn
                            // anew (a request or a page change under a dialog).
                            WNDCLASS wc{};
                            wc.lpfnWndProc = DefWindowProc;
                            wc.hInstance = g_ViewerState.instance;
                            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
                            wc.lpszClassName = "FAULTS_COVER";
                            RegisterClass(&wc);
                            POINT at{40, 40};
                            ClientToScreen(g_ViewerState.FaxDocument.imageWindow, &at);
                            const HWND cover = CreateWindow(
                                "FAULTS_COVER", "", WS_POPUP | WS_VISIBLE, at.x, at.y, 200, 150,
                                MainWindow(), 0, g_ViewerState.instance, nullptr);
                            ASSERT_NE(cover, 0);
                            UpdateWindow(cover);
                            SendMessage(MainWindow(), WM_COMMAND, IDM_NEXT_PAGE, 0);
                            DestroyWindow(cover);
                            UpdateWindow(g_ViewerState.FaxDocument.imageWindow);
                            const Image shown = ShownPixels();
                            ExpectSame(shown, DrawnAnew());
                          })});
}

}  // namespace
