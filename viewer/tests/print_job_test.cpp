// File/Print and File/Printer setup driven as a user drives them: the page
// ranges of the PRINT dialog and their checks, the progress dialog and its
// Cancel, the printer's failures, the default printer's WIN.INI value, and
// what a job leaves behind (nothing of its own, the view as it was).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orvanta/print_recording.h"
#include "orvanta/script.h"
#include "orvanta/testing.h"
#include "viewer/print/print_dialogs.h"
#include "viewer/print/print_job.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/print_fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using namespace print_fixtures;
using orvanta::testing::PrintRecording;
using orvanta::testing::RecordingOf;
using viewer_session::Step;

using Check = std::function<void()>;

constexpr char kLoading[] = "Loading IN.TIF, page ";

std::string Click(int id) { return "click " + std::to_string(id); }

std::string Upper(std::string text) {
  AnsiUpper(text.data());
  return text;
}

// Page k of the test files is 1728 pixels wide and 200 + 100 k lines high
// (fine), so a printed page tells which it was by its frame.
FaxPage NumberedPage(int k) { return FaxPage{TestPattern(1728, 200 + 100 * k, k), true, false, 0}; }

// The pages a recording printed, by the height of their frame (Quick
// Print frames the page 5 pixels outside it).
std::vector<int> PrintedPageNumbers(const PrintRecording& r) {
  std::vector<int> top, bottom;
  for (const auto& band : r.bands) {
    if (band.page > static_cast<int>(top.size())) {
      top.resize(band.page, -1);
      bottom.resize(band.page, -1);
    }
    const int rows = band.rect.bottom - band.rect.top;
    for (int y = 0; y < rows; ++y) {
      const uint8_t* row = &band.bits[static_cast<size_t>(y) * band.stride];
      bool black = false;
      for (int x = 0; x < band.rect.right && !black; ++x)
        black = ((row[x / 8] >> (7 - x % 8)) & 1) == 0;
      if (!black) continue;
      int& first = top[band.page - 1];
      if (first < 0) first = band.rect.top + y;
      bottom[band.page - 1] = band.rect.top + y;
    }
  }
  std::vector<int> numbers;
  for (size_t p = 0; p < top.size(); ++p)
    numbers.push_back(top[p] < 0 ? 0 : (bottom[p] - top[p] + 1 - 10 - 200) / 100);
  return numbers;
}

class PrintJob : public PrintSession {
 protected:
  std::string FivePages() const {
    return WriteFax("in.tif", {NumberedPage(1), NumberedPage(2), NumberedPage(3), NumberedPage(4),
                               NumberedPage(5)});
  }

  // What a job must leave as it found it: the objects and blocks of the
  // layer, the page on display, its run store and the title.
  struct Snapshot {
    int gdiObjects = 0;
    int globalBlocks = 0;
    HBITMAP shown = 0;
    uint32_t runs = 0;
    std::string title;
  };
  static Snapshot Take() {
    const FaxDocument& doc = g_ViewerState.FaxDocument;
    return {orvanta::testing::LiveGdiObjects(), orvanta::testing::LiveGlobalBlocks(),
            doc.displayedBitmap, doc.runStore.entryCount, Title()};
  }
  static void ExpectUnchanged(const Snapshot& before) {
    const Snapshot after = Take();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.globalBlocks, before.globalBlocks);
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(after.runs, before.runs);
    EXPECT_EQ(after.title, before.title);
    EXPECT_TRUE(IsWindowEnabled(MainWindow()));
    EXPECT_EQ(g_ViewerState.printJob.progressDialog, 0);
    EXPECT_FALSE(g_ViewerState.printingFlag);
  }

  // Prints through the dialog with these choices, then OK, with `shownPage`
  // shown and the job's messages answered. The job is run twice: the
  // second must leave everything as the first left it. The records are of
  // the second.
  void PrintWith(const std::string& file, int shownPage, const std::vector<std::string>& choices,
                 int messages = 0) {
    Snapshot before;
    std::vector<Step> steps;
    for (int k = 1; k < shownPage; ++k) steps.push_back(Send(IDM_NEXT_PAGE));
    for (int run = 0; run < 2; ++run) {
      if (run == 1) {
        steps.push_back(Check([&before] {
          orvanta::testing::ClearRecords();
          orvanta::testing::ClearRecordings();
          before = Take();
        }));
      }
      steps.push_back(Post(IDM_PRINT));
      for (const std::string& choice : choices) steps.push_back(choice);
      steps.push_back("click 1");
      for (int m = 0; m < messages; ++m) steps.push_back("answer OK");
    }
    steps.push_back(Check([&before] { ExpectUnchanged(before); }));
    Run(DosName(file), steps);
  }
};

TEST_F(PrintJob, TheDialogsRangeChoosesThePagesAndThePath) {
  struct Case {
    const char* name;
    int shownPage;
    std::vector<std::string> choices;
    std::vector<int> pages;
    bool pageOnDisplay;  // printed by the current-page job (its EndPage)
  };
  const std::string pages = Click(IDC_PRINT_PAGES);
  const Case cases[] = {
      {"all", 1, {}, {1, 2, 3, 4, 5}, false},
      {"current page", 3, {Click(IDC_PRINT_CURRENT)}, {3}, true},
      {"pages 0 to 3", 1, {pages, "type 0", "key Tab", "type 3"}, {1, 2, 3}, false},
      {"pages 2 to 9", 1, {pages, "type 2", "key Tab", "type 9"}, {2, 3, 4, 5}, false},
      {"pages 7 to 9", 1, {pages, "type 7", "key Tab", "type 9"}, {5}, false},
      {"pages 3 to 3 on page 3", 3, {pages, "type 3", "key Tab", "type 3"}, {3}, true},
      {"pages 4 to 4 on page 1", 1, {pages, "type 4", "key Tab", "type 4"}, {4}, false},
      {"pages, then all",
       2,
       {pages, "type 2", "key Tab", "type 3", Click(IDC_PRINT_ALL)},
       {1, 2, 3, 4, 5},
       false},
  };
  const std::string file = FivePages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRecorder();
    orvanta::testing::ClearRecordings();
    PrintWith(file, c.shownPage, c.choices);
    const PrintRecording r = RecordingOf("Rec");
    EXPECT_EQ(PrintedPageNumbers(r), c.pages);
    EXPECT_EQ(r.documentName, Upper(DosName(file)));
    EXPECT_EQ(r.documentsDone, 1);
    EXPECT_EQ(r.endPageCalls, c.pageOnDisplay ? 1 : 0);
    EXPECT_EQ(r.abortDocCalls, 0);
    EXPECT_TRUE(MessageTexts().empty());
  }
}

TEST_F(PrintJob, AOnePageDocumentPrintsThePageOnDisplayWhateverTheRange) {
  const std::string file = WriteFax("in.tif", {NumberedPage(2)});
  const std::string pages = Click(IDC_PRINT_PAGES);
  for (const std::vector<std::string>& choices :
       std::vector<std::vector<std::string>>{{}, {pages, "type 1", "key Tab", "type 1"}}) {
    UseRecorder();
    orvanta::testing::ClearRecordings();
    PrintWith(file, 1, choices);
    const PrintRecording r = RecordingOf("Rec");
    EXPECT_EQ(PrintedPageNumbers(r), std::vector<int>{2});
    EXPECT_EQ(r.endPageCalls, 1);
  }
}

TEST_F(PrintJob, BadPageNumbersAreToldAndTypedAgainAndCancelPrintsNothing) {
  UseRecorder();
  const std::string file = FivePages();
  // The field that has the focus, with its whole text selected.
  const auto focusedWhole = [](int id) {
    return Check([id] {
      const HWND field = GetFocus();
      EXPECT_EQ(GetDlgCtrlID(field), id);
      char text[32];
      const int length = GetWindowText(field, text, sizeof text);
      const auto selection = static_cast<DWORD>(SendMessage(field, EM_GETSEL, 0, 0));
      EXPECT_EQ(LOWORD(selection), 0);
      EXPECT_EQ(HIWORD(selection), length);
      EXPECT_TRUE(IsWindowVisible(GetParent(field)));
    });
  };
  const std::string first = std::to_string(IDC_PRINT_FIRST);
  const std::string last = std::to_string(IDC_PRINT_LAST);
  Run(DosName(file), {Post(IDM_PRINT),
                      Check([] {
                        // The fields start disabled, with 1 and the page count.
                        const HWND dialog = GetActiveWindow();
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PRINT_FIRST)));
                        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PRINT_LAST)));
                        EXPECT_EQ(GetDlgItemInt(dialog, IDC_PRINT_FIRST, nullptr, FALSE), 1u);
                        EXPECT_EQ(GetDlgItemInt(dialog, IDC_PRINT_LAST, nullptr, FALSE), 5u);
                      }),
                      Click(IDC_PRINT_PAGES),
                      focusedWhole(IDC_PRINT_FIRST),
                      "type 4",
                      "key Tab",
                      "type 2",
                      "click 1",
                      "answer OK",
                      focusedWhole(IDC_PRINT_FIRST),
                      "type a",
                      "click 1",
                      "answer OK",
                      focusedWhole(IDC_PRINT_FIRST),
                      "type 1",
                      "key Tab",
                      "type -1",
                      "click 1",
                      "answer OK",
                      focusedWhole(IDC_PRINT_LAST),
                      "click 2"});
  const std::string range = "Incorrect page range to print.\nPlease enter valid range.";
  const std::string numbers =
      "Whole numbers only are permitted for page numbers.\nPlease enter valid range.";
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{range, numbers, numbers}));
  EXPECT_EQ(RecordingOf("Rec").startDocCalls, 0);
}

TEST_F(PrintJob, AnUnknownPageCountShows99AsTheLastPage) {
  UseRecorder();
  Run(DosName(FivePages()),
      {Check([] { g_ViewerState.FaxDocument.pageCount = 0; }), Post(IDM_PRINT), Check([] {
         EXPECT_EQ(GetDlgItemInt(GetActiveWindow(), IDC_PRINT_LAST, nullptr, FALSE), 99u);
         g_ViewerState.FaxDocument.pageCount = 5;
       }),
       "click 2"});
}

TEST_F(PrintJob, CancelWhilePageThreeLoadsEndsTheJobAndLeavesNoFile) {
  const std::string file = FivePages();
  std::vector<std::string> seen;
  bool cancelled = false;
  bool disabledDuringJob = false;
  bool closeGreyed = false;
  const auto look = [&] {
    const std::string text = ProgressText();
    if (text.empty()) return;
    if (seen.empty() || seen.back() != text) seen.push_back(text);
    const HWND dialog = g_ViewerState.printJob.progressDialog;
    closeGreyed =
        (GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0;
    if (text == std::string(kLoading) + "3" && !cancelled) {
      disabledDuringJob = IsWindowEnabled(MainWindow()) == FALSE;
      EXPECT_EQ(orvanta::script::RunStep(Click(IDCANCEL)), "");
      cancelled = true;
    }
  };
  // Watched from inside the run: a run starts without watches.
  std::optional<JobWatch> watch;
  Snapshot before;
  // A first job, cancelled in its dialog, makes what the layer keeps.
  Run(DosName(file), {Post(IDM_PRINT), "click 2", Check([&] {
                        before = Take();
                        watch.emplace(look);
                      }),
                      Post(IDM_PRINT), Check([&] {
                        EXPECT_EQ(orvanta::script::RunStep("click 1"), "");
                        watch->Arm();
                      }),
                      Check([&] { ExpectUnchanged(before); })});
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(disabledDuringJob);
  EXPECT_TRUE(closeGreyed);
  // Pages 1 and 2 were loaded and printed; page 3 was never printed.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), std::string(kLoading) + "3");
  for (const char* text : {"Loading IN.TIF, page 1", "Printing IN.TIF, page 1",
                           "Loading IN.TIF, page 2", "Printing IN.TIF, page 2"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), text), seen.end()) << text;
  for (const std::string& text : seen) EXPECT_EQ(text.find("page 4"), std::string::npos);
  EXPECT_EQ(std::find(seen.begin(), seen.end(), "Printing IN.TIF, page 3"), seen.end());
  EXPECT_TRUE(PrintedFiles().empty());
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(PrintJob, CancelBetweenPagesClosesTheJobWithEndDoc) {
  UseRecorder();
  std::optional<JobWatch> watch;
  Run(DosName(FivePages()), {Check([&] {
                               watch.emplace([] {
                                 if (ProgressText() == std::string(kLoading) + "2") {
                                   EXPECT_EQ(orvanta::script::RunStep(Click(IDCANCEL)), "");
                                 }
                               });
                             }),
                             Post(IDM_PRINT), Check([&] {
                               EXPECT_EQ(orvanta::script::RunStep("click 1"), "");
                               watch->Arm();
                             })});
  const PrintRecording r = RecordingOf("Rec");
  EXPECT_EQ(r.pagesDone, 1);
  EXPECT_EQ(r.endDocCalls, 1);
  EXPECT_EQ(r.abortDocCalls, 0);
  // The printing system drops it: no document comes out.
  EXPECT_EQ(r.documentsDone, 0);
  EXPECT_EQ(r.documentsDropped, 1);
}

TEST_F(PrintJob, ThePrintersBandFailuresAreToldAndDropTheJob) {
  struct Case {
    const char* failBand;  // page,band,result
    const char* message;   // nullptr: none
    bool abortDoc;
    int pagesDone;
  };
  const Case cases[] = {
      {"2,3,-4", "Out of disk space.\nUnable to print.", true, 1},
      {"2,3,-5", "Not enough memory.\nUnable to print.", true, 1},
      {"2,1,0", "Print Failure\nGeneral Error in NEXTBAND", true, 1},
      {"2,1,-4", "Out of disk space.\nUnable to print.", true, 1},
      {"2,3,-3", nullptr, true, 1},
      {"3,1,-4", "Out of disk space.\nUnable to print.", true, 2},
      // Stopped by the printing system on a page's first band: as a cancel.
      {"2,1,-3", nullptr, false, 1},
  };
  const std::string file = FivePages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failBand);
    UseRecorder({{"FailBand", c.failBand}});
    orvanta::testing::ClearRecordings();
    orvanta::testing::ClearRecords();
    PrintWith(file, 1, {}, c.message != nullptr ? 1 : 0);
    const PrintRecording r = RecordingOf("Rec");
    if (c.message != nullptr) {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(MessageTexts().empty());
    }
    EXPECT_EQ(r.abortDocCalls, c.abortDoc ? 1 : 0);
    EXPECT_EQ(r.endDocCalls, c.abortDoc ? 0 : 1);
    EXPECT_EQ(r.pagesDone, c.pagesDone);
    EXPECT_EQ(r.documentsDone, 0);
  }
}

TEST_F(PrintJob, APrinterWithoutItsSizesGetsThePagesOwn) {
  // With neither size the page is as large as the paper: at the top-left
  // corner, unscaled and without a frame, in both jobs.
  // A page decoded again takes its fall-back sizes from the page on
  // display: the two are alike here.
  const FaxPage page = NumberedPage(3);
  const std::string file = WriteFax("in.tif", {page, page});
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "page on display" : "page decoded again");
    UseRecorder({{"ZeroHorzRes", "1"}, {"ZeroVertRes", "1"}});
    orvanta::testing::ClearRecordings();
    PrintWith(
        file, shown ? 2 : 1,
        shown ? std::vector<std::string>{Click(IDC_PRINT_CURRENT)}
              : std::vector<std::string>{Click(IDC_PRINT_PAGES), "type 2", "key Tab", "type 2"});
    const PrintRecording r = RecordingOf("Rec");
    ASSERT_EQ(r.pagesDone, 1);
    Image printed(1728, 500);
    for (const auto& band : r.bands)
      for (int y = band.rect.top; y < band.rect.bottom && y < printed.height; ++y)
        for (int x = 0; x < printed.width; ++x)
          if (((band.bits[static_cast<size_t>(y - band.rect.top) * band.stride + x / 8] >>
                (7 - x % 8)) &
               1) == 0)
            printed.SetPixel(x, y);
    Image expected = HeldPage(file, 1, page, shown ? Held::OnDisplay : Held::DecodedForPrinter);
    if (!shown) expected.FillRow(498, false), expected.FillRow(499, false);
    EXPECT_EQ(FirstDifferentRow(printed, expected), -1);
  }
}

TEST_F(PrintJob, ThePrintersOwnFailuresAreToldBeforeAnythingIsPrinted) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    const char* message;
    int startDocCalls;
  };
  const Case cases[] = {
      {{{"NoBitBlt", "1"}},
       "The installed printer does not support graphic (BitBlt).\nCannot use this printer.",
       0},
      {{{"NoRasterCaps", "1"}},
       "The installed printer does not perform any raster operations.\nCannot use this printer.",
       0},
      {{{"FailStartDoc", "1"}}, "Failure on StartDoc\nUnable to print", 1},
  };
  const std::string file = FivePages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (const bool shown : {true, false}) {
      UseRecorder(c.settings);
      orvanta::testing::ClearRecordings();
      orvanta::testing::ClearRecords();
      PrintWith(
          file, 1,
          shown ? std::vector<std::string>{Click(IDC_PRINT_CURRENT)} : std::vector<std::string>{},
          1);
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
      const PrintRecording r = RecordingOf("Rec");
      EXPECT_EQ(r.startDocCalls, c.startDocCalls);
      EXPECT_EQ(r.endDocCalls + r.abortDocCalls, 0);
      EXPECT_TRUE(r.bands.empty());
    }
  }
}

TEST_F(PrintJob, ThePrintBitmapIsTriedOnceMoreAfterMemoryIsFreed) {
  const std::string file = FivePages();
  for (const int failures : {1, 2}) {
    SCOPED_TRACE(failures);
    UseRecorder();
    orvanta::testing::ClearRecordings();
    orvanta::testing::ClearRecords();
    Snapshot before;
    std::vector<Step> steps = {
        // A first job, as the one to compare with.
        Post(IDM_PRINT),
        Click(IDC_PRINT_CURRENT),
        "click 1",
        Check([&] {
          orvanta::testing::ClearRecords();
          before = Take();
        }),
        Post(IDM_PRINT),
        Click(IDC_PRINT_CURRENT),
        Check([&] {
          EXPECT_EQ(orvanta::script::RunStep("click 1"), "");
          // The print bitmap is the job's first.
          orvanta::testing::InjectFault(orvanta::testing::Fault::CreateBitmap, 0, failures);
        })};
    if (failures == 2) steps.push_back("answer OK");
    steps.push_back(Check([&] { ExpectUnchanged(before); }));
    Run(DosName(file), steps);
    orvanta::testing::ClearFaults();
    if (failures == 1) {
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_EQ(RecordingOf("Rec").documentsDone, 1);
    } else {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                    "Failure on creating bitmap.\nProbably not enough memory."});
      EXPECT_EQ(RecordingOf("Rec").startDocCalls, 0);
    }
  }
}

TEST_F(PrintJob, TheDefaultPrintersValueIsReadByItsThreeParts) {
  struct Case {
    const char* device;
    const char* message;
  };
  const std::string tooLong = "Rec," + std::string(600, 'R') + ",LPT1:";
  const Case cases[] = {
      {"", "Cannot find default printer or\nprinter is not installed."},
      {"Rec,RECORDER", "Cannot find default printer or\nprinter is not installed."},
      {",,Rec,,RECORDER,,LPT1:", nullptr},
      {"Rec,NODRIVER,LPT1:",
       "Failure on initializing printer.\nMake sure printer is correctly installed."},
      {tooLong.c_str(), "Cannot find default printer or\nprinter is not installed."},
  };
  const std::string file = FivePages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    UseRecorder();
    WriteProfileString("windows", "device", c.device);
    orvanta::testing::ClearRecordings();
    orvanta::testing::ClearRecords();
    PrintWith(file, 1, {Click(IDC_PRINT_CURRENT)}, c.message != nullptr ? 1 : 0);
    if (c.message != nullptr) {
      EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
      EXPECT_EQ(RecordingOf("Rec").startDocCalls, 0);
    } else {
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_EQ(RecordingOf("Rec").documentsDone, 1);
    }
  }
}

TEST_F(PrintJob, PrinterSetupMakesTheChosenPrinterTheDefault) {
  AddPrinter("Fax", "FAXDRV", "COM2:");
  UseRecorder();
  // rad4 "Specific Printer:" and cmb1, the printers, of the Print Setup
  // dialog.
  Run(DosName(FivePages()),
      {Post(IDM_PRINTER_SETUP), "click 1059", "select 1136 Fax on COM2:", "click 1",
       Check([] { EXPECT_EQ(DefaultPrinter(), "Fax,FAXDRV,COM2:"); }),
       // The next job opens it: its driver is unknown here.
       Post(IDM_PRINT), "click 1", "answer OK", Post(IDM_PRINTER_SETUP), "click 2"});
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Failure on initializing printer.\nMake "
                                                     "sure printer is correctly installed."});
  // Cancel changed nothing.
  EXPECT_EQ(DefaultPrinter(), "Fax,FAXDRV,COM2:");
}

TEST_F(PrintJob, AJobFromTheMenuDropsTheRotatedViewsNotShownWhenMemoryIsShort) {
  // Free memory of 6,000,000 bytes, below the 7,168,000 a job wants.
  const auto shortOfMemory = [] {
    constexpr DWORD kProbe = 16000000;
    orvanta::testing::SetGlobalMemoryLimit(kProbe);
    const DWORD used = kProbe - GlobalCompact(0);
    orvanta::testing::SetGlobalMemoryLimit(used + 6000000);
    EXPECT_EQ(GlobalCompact(0), 6000000u);
  };
  for (const bool shortOf : {false, true}) {
    SCOPED_TRACE(shortOf ? "short of memory" : "memory enough");
    UseRecorder();
    Run(DosName(FivePages()), {Send(IDM_ROTATE_180), Send(IDM_ROTATE_90), Check([&] {
                                 ASSERT_NE(g_ViewerState.FaxDocument.rotatedViews[1], 0);
                                 if (shortOf) shortOfMemory();
                               }),
                               Post(IDM_PRINT), "click 1", Check([&] {
                                 orvanta::testing::SetGlobalMemoryLimit(0);
                                 const FaxDocument& doc = g_ViewerState.FaxDocument;
                                 // The quarter turn on display stays; the half turn goes.
                                 EXPECT_NE(doc.rotatedViews[0], 0);
                                 EXPECT_EQ(doc.rotatedViews[1] == 0, shortOf);
                                 EXPECT_EQ(doc.displayedBitmap, doc.rotatedViews[0]);
                               })});
    orvanta::testing::SetGlobalMemoryLimit(0);
    EXPECT_EQ(RecordingOf("Rec").documentsDone, 1);
    EXPECT_TRUE(MessageTexts().empty());
  }
}

}  // namespace
