// The CUPS driver against a real cupsd of the test's own: a private
// configuration, a private socket and a queue that prints into a file.
// The server is stopped by its PID at the end of each test.
#include <sys/mount.h>

#include "cups_server.h"
#include "print_support.h"

namespace {

using namespace print_test;

constexpr char kQueue[] = "office";

class CupsTest : public PrintTest, public CupsServer {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    ASSERT_TRUE(SetUpServer(kQueue));
  }
  void TearDown() override {
    TearDownServer();
    PrintTest::TearDown();
  }
};

void DrawPage(HDC dc, int width, int height, int page) {
  static const Picture picture = SamplePicture(500, 300, 13);
  PictureDc source(picture);
  BitBlt(dc, 100 * page, 100, picture.width, picture.height, source.Dc(), 0, 0, SRCCOPY);
  RECT all{0, 0, width, height};
  FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

int PrintPages(HDC dc, int pages) {
  const int width = GetDeviceCaps(dc, HORZRES);
  const int height = GetDeviceCaps(dc, VERTRES);
  int result = 1;
  for (int page = 1; page <= pages && result > 0; ++page)
    result = PrintPageByBands(dc, [&](HDC d, const RECT&) { DrawPage(d, width, height, page); });
  return result;
}

TEST_F(CupsTest, TwoPagesReachTheQueue) {
  char device[80] = "";
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "office,CUPS,CUPS:");
  char listed[80] = "";
  GetProfileString("devices", kQueue, "", listed, sizeof listed);
  EXPECT_STREQ(listed, "CUPS,CUPS:");

  const HDC dc = CreateDC("CUPS", kQueue, "CUPS:", nullptr);
  ASSERT_NE(dc, 0);
  // The queue's own defaults: A4 at 300 dpi.
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  const int width = GetDeviceCaps(dc, HORZRES);
  const int height = GetDeviceCaps(dc, VERTRES);
  EXPECT_EQ(width, 2330);
  EXPECT_EQ(height, 3358);
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPages(dc, 2), 1);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  ASSERT_TRUE(WaitForOutput()) << PendingJobs();

  std::string text;
  ASSERT_TRUE(RunCommand("pdfinfo '" + output_.string() + "'", &text));
  EXPECT_NE(text.find("Pages:           2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Title:           C:\\FAX\\IN.TIF\n"), std::string::npos) << text;
  const fs::path rendered = root_ / "page";
  ASSERT_TRUE(
      RunCommand("pdftoppm -mono -r 300 '" + output_.string() + "' '" + rendered.string() + "'"));
  for (int page = 1; page <= 2; ++page) {
    const Picture paper = ReadPbm(rendered.string() + "-" + std::to_string(page) + ".pbm");
    ASSERT_GT(paper.width, 0);
    // The frame round the printable area, a quarter inch in.
    int left = paper.width;
    for (int x = 0; x < paper.width && left == paper.width; ++x)
      if (!paper.White(x, paper.height / 2)) left = x;
    EXPECT_NEAR(left, 75, 1) << page;
  }
  // The pages' images as they were drawn.
  const fs::path images = root_ / "image";
  ASSERT_TRUE(RunCommand("pdfimages '" + output_.string() + "' '" + images.string() + "'"));
  for (int page = 1; page <= 2; ++page) {
    const Picture drawn =
        DrawnPage(width, height, [&](HDC d, const RECT&) { DrawPage(d, width, height, page); });
    const std::string name = images.string() + "-00" + std::to_string(page - 1) + ".pbm";
    EXPECT_EQ(DifferentPixels(ReadPbm(name), drawn), 0) << page;
  }
}

TEST_F(CupsTest, AStoppedOrRefusingQueueFailsStartDoc) {
  for (const char* command : {"cupsdisable office", "cupsreject office"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(Admin(command));
    const HDC dc = CreateDC("CUPS", kQueue, "CUPS:", nullptr);
    ASSERT_NE(dc, 0);
    DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
    EXPECT_LE(StartDoc(dc, &info), 0);
    DeleteDC(dc);
    EXPECT_EQ(PendingJobs(), "");
    ASSERT_TRUE(Admin("cupsenable office"));
    ASSERT_TRUE(Admin("cupsaccept office"));
  }
  EXPECT_FALSE(fs::exists(output_));
  // A queue the server does not have gives no DC.
  EXPECT_EQ(CreateDC("CUPS", "nosuchqueue", "CUPS:", nullptr), 0);
}

TEST_F(CupsTest, DroppedJobsAreCancelledOnTheServer) {
  // AbortDoc, and a program that ends with its job open.
  const HDC dc = CreateDC("CUPS", kQueue, "CUPS:", nullptr);
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPages(dc, 1), 1);
  EXPECT_NE(PendingJobs(), "");
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_EQ(PendingJobs(), "");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (StartDoc(dc, &info) <= 0 || PrintPages(dc, 1) != 1) ::_exit(2);
    std::exit(PendingJobs().empty() ? 3 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(PendingJobs(), "");
  DeleteDC(dc);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(output_));
}

TEST_F(CupsTest, AServerThatIsGoneFailsTheJob) {
  const HDC dc = CreateDC("CUPS", kQueue, "CUPS:", nullptr);
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_EQ(PrintPages(dc, 1), 1);
  StopServer();
  // The next page goes out as it ends and finds nobody.
  EXPECT_EQ(PrintPages(dc, 1), SP_ERROR);
  EXPECT_EQ(AbortDoc(dc), 1);
  // Listed here, the queue still opens; its job cannot start.
  EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
  DeleteDC(dc);
  const HDC again = CreateDC("CUPS", kQueue, "CUPS:", nullptr);
  ASSERT_NE(again, 0);
  EXPECT_EQ(StartDoc(again, &info), SP_ERROR);
  DeleteDC(again);
  EXPECT_EQ(CreateDC("CUPS", "nosuchqueue", "CUPS:", nullptr), 0);
}

TEST_F(CupsTest, AFullSpoolIsOutOfDisk) {
  // A spool of 60 KB where we may mount one; else a server that takes no
  // more than that in one document, which answers the same.
  StopServer();
  spoolMounted_ = ::mount("tmpfs", (server_ / "spool").c_str(), "tmpfs", 0, "size=60k") == 0;
  ASSERT_TRUE(StartServer(spoolMounted_ ? "" : "MaxRequestSize 60000\n"));
  const HDC dc = CreateDC("CUPS", kQueue, "CUPS:", nullptr);
  DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
  ASSERT_GT(StartDoc(dc, &info), 0);
  const Picture dense = SamplePicture(1200, 1600, 11);
  int result = 1;
  for (int page = 0; page < 10 && result > 0; ++page)
    result = PrintPageByBands(dc, [&](HDC d, const RECT&) {
      PictureDc source(dense);
      StretchBlt(d, 0, 0, 2330, 3358, source.Dc(), 0, 0, dense.width, dense.height, SRCCOPY);
    });
  EXPECT_EQ(result, SP_OUTOFDISK);
  EXPECT_EQ(AbortDoc(dc), 1);
  DeleteDC(dc);
  EXPECT_EQ(PendingJobs(), "");
  EXPECT_FALSE(fs::exists(output_));
}

}  // namespace
