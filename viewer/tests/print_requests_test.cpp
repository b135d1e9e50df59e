// Printing a named file: zelta_vw /P as its own process, a print request
// of another program to the running viewer, onto the PDF printer and
// through a real cupsd of the test's own. Every page comes out, framed on
// the paper as Quick Print puts it, and the page on display stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvanta/host.h"
#include "platform/tests/cups_server.h"
#include "viewer/shell/main_window.h"
#include "viewer/tests/print_fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using namespace print_fixtures;
using viewer_session::Step;

using Check = std::function<void()>;

// Three pages, fine, standard and fine, none with a PageNumber tag (the
// pages are counted by their directories).
std::vector<FaxPage> ThreePages() {
  return {FaxPage{TestPattern(1728, 600, 1), true, false, 0},
          FaxPage{TestPattern(1728, 400, 2), false, false, 0},
          FaxPage{TestPattern(1728, 900, 3), true, false, 0}};
}

// Quick Print centres each page on the printable area and frames it.
Placement QuickPlacement(const Image& held) {
  return Placement{(kPrintableWidth - held.width) / 2, (kPrintableHeight - held.height) / 2,
                   held.width, held.height - 2, true};
}

class PrintRequests : public PrintSession {
 protected:
  // Each page of `pdf` against libtiff's page of `tiff`.
  void ExpectPagesOf(const std::vector<Image>& printed, const std::string& tiff,
                     const std::vector<FaxPage>& pages) const {
    ASSERT_EQ(printed.size(), pages.size());
    for (size_t k = 0; k < pages.size(); ++k) {
      SCOPED_TRACE("page " + std::to_string(k + 1));
      const Image held = HeldPage(tiff, static_cast<int>(k), pages[k], Held::DecodedForPrinter);
      const Image paper = ExpectedPaper(held, held.height - 2, QuickPlacement(held));
      EXPECT_EQ(print_fixtures::DifferentPixels(printed[k], paper), 0);
    }
  }

  // zelta_vw as a process of this session, headless; its exit status.
  int RunViewer(const std::string& arguments) const {
    return RunShell("ORVANTA_ROOT=" + Quote(orvanta::SessionRoot()) + " ORVANTA_DISPLAY=headless " +
                    Quote(ZELTA_VW_PATH) + " " + arguments + " </dev/null >/dev/null 2>" +
                    Quote(Path("stderr.txt")));
  }
};

TEST_F(PrintRequests, ThePrintSwitchPrintsEveryPageAndEnds) {
  const std::vector<FaxPage> pages = ThreePages();
  const std::string fax = WriteFax("in.tif", pages);
  EXPECT_EQ(RunViewer("/P " + Quote(fax)), 0);
  EXPECT_EQ(ReadFile(Path("stderr.txt")), "");
  ASSERT_EQ(PrintedFiles(), std::vector<std::string>{"IN.pdf"});
  ExpectPagesOf(PrintedPages("IN.pdf"), fax, pages);

  // A raw T.4 file is refused by the TIFF reader; the viewer still ends.
  RemovePrintedFiles();
  const std::string raw = Write("in.t4", Encode(pages[0].picture));
  EXPECT_EQ(RunViewer("-p " + Quote(raw)), 0);
  EXPECT_TRUE(PrintedFiles().empty());
}

TEST_F(PrintRequests, APrintRequestPrintsTheNamedFileAndLeavesThePageOnDisplay) {
  const std::vector<FaxPage> pages = ThreePages();
  const std::string named = WriteFax("named.tif", pages);
  const std::string shown = WriteFax("shown.tif", {FaxPage{TestPattern(1728, 300, 9), true}});
  std::string request = "/P " + DosName(named);
  std::string titleBefore;
  Image pixelsBefore;
  uint32_t runsBefore = 0;
  Run(DosName(shown), {Check([&] {
                         titleBefore = Title();
                         pixelsBefore = ShownPixels();
                         runsBefore = g_ViewerState.FaxDocument.runStore.entryCount;
                         SendMessage(MainWindow(), WM_COMMAND, IDM_REQUEST,
                                     reinterpret_cast<LPARAM>(request.data()));
                       }),
                       "wait idle", Check([&] {
                         EXPECT_TRUE(IsWindow(MainWindow()));
                         EXPECT_EQ(Title(), titleBefore);
                         EXPECT_EQ(ShownPixels(), pixelsBefore);
                         EXPECT_EQ(g_ViewerState.FaxDocument.runStore.entryCount, runsBefore);
                         EXPECT_EQ(g_ViewerState.FaxDocument.pageCount, 1);
                       })});
  EXPECT_TRUE(MessageTexts().empty());
  ASSERT_EQ(PrintedFiles(), std::vector<std::string>{"NAMED.pdf"});
  ExpectPagesOf(PrintedPages("NAMED.pdf"), named, pages);
}

class PrintCups : public PrintRequests, public print_test::CupsServer {
 protected:
  void SetUp() override {
    // The server first: the session lists its queues at its first read,
    // and makes the default queue its default printer.
    ASSERT_TRUE(SetUpServer("office"));
    ViewerSession::SetUp();
  }
  void TearDown() override {
    ViewerSession::TearDown();
    TearDownServer();
  }
  std::vector<Image> QueueOutput() const {
    const std::string images = Path("cups-images");
    std::filesystem::create_directories(images);
    EXPECT_EQ(RunShell("pdfimages " + Quote(output_.string()) + " " + Quote(images + "/page")), 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(images))
      files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<Image> result;
    for (const std::string& file : files) result.push_back(ReadPbm(file).value_or(Image{}));
    std::filesystem::remove_all(images);
    return result;
  }
};

TEST_F(PrintCups, ThePrintSwitchAndARequestComeOutOfTheQueue) {
  EXPECT_EQ(DefaultPrinter(), "office,CUPS,CUPS:");
  const std::vector<FaxPage> pages = ThreePages();
  const std::string fax = WriteFax("in.tif", pages);

  EXPECT_EQ(RunViewer("/P " + Quote(fax)), 0);
  EXPECT_EQ(ReadFile(Path("stderr.txt")), "");
  ASSERT_TRUE(WaitForOutput()) << PendingJobs();
  ExpectPagesOf(QueueOutput(), fax, pages);

  // comapp-host asks the viewer here, which shows another file.
  std::filesystem::remove(output_);
  const std::string shown = WriteFax("shown.tif", {FaxPage{TestPattern(1728, 300, 9), true}});
  HostRun host;
  PrintRequests::Run(DosName(shown), {Check([&] { StartHost({"print", fax}, host); })});
  EXPECT_TRUE(host.done);
  EXPECT_EQ(host.status, 0) << host.output;
  ASSERT_TRUE(WaitForOutput()) << PendingJobs();
  ExpectPagesOf(QueueOutput(), fax, pages);
}

}  // namespace
