// The PDF driver, judged by poppler's tools: each page's image comes back
// bit for bit as it was drawn, sits where the printable area is, and the
// file says its pages, size and title; failed jobs leave nothing behind.
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "print_support.h"

namespace {

using namespace print_test;

constexpr char kDevice[] = "Office PDF";
constexpr char kPort[] = "C:\\OUT\\";

// Page 1: a copy, a stretched copy, a frame and a frame round the whole
// printable area; page 2: a copy stretched over most of the page.
void DrawFirstPage(HDC dc, int width, int height) {
  static const Picture picture = SamplePicture(403, 251, 5);
  PictureDc source(picture);
  BitBlt(dc, 61, 47, picture.width, picture.height, source.Dc(), 0, 0, SRCCOPY);
  StretchBlt(dc, width / 5, height / 3, width / 2, height / 3, source.Dc(), 0, 0, picture.width,
             picture.height, NOTSRCCOPY);
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT frame{56, 42, 56 + picture.width + 10, 42 + picture.height + 10};
  FrameRect(dc, &frame, black);
  RECT all{0, 0, width, height};
  FrameRect(dc, &all, black);
}

void DrawSecondPage(HDC dc, int width, int height) {
  static const Picture picture = SamplePicture(600, 800, 9);
  PictureDc source(picture);
  StretchBlt(dc, 10, 20, width - 30, height - 50, source.Dc(), 0, 0, picture.width, picture.height,
             SRCCOPY);
  PatBlt(dc, width - 100, height - 20, 100, 20, BLACKNESS);
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box BlackBox(const Picture& p) {
  Box box;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!p.White(x, y)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

class PdfTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    out_ = driveC_ / "OUT";
    fs::create_directories(out_);
  }
  void TearDown() override {
    for (const fs::path& mount : mounts_) ::umount2(mount.c_str(), MNT_DETACH);
    PrintTest::TearDown();
  }
  // A small file system of its own at `folder`; false when we may not.
  bool MountTmpfs(const fs::path& folder, const std::string& options) {
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    mounts_.push_back(folder);
    return true;
  }
  std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path out_;
  std::vector<fs::path> mounts_;
};

TEST_F(PdfTest, PagesComeBackBitForBitWhereThePrintableAreaIs) {
  struct Case {
    const char* paper;
    const char* dpi;
    const char* orientation;
    const char* bandHeight;
    const char* pageSize;  // as pdfinfo says it
  } const cases[] = {
      {"A4", "300", "Portrait", "0", "595.276 x 841.89 pts (A4)"},
      {"Letter", "600", "Portrait", "100000", "612 x 792 pts (letter)"},
      {"A4", "300", "Landscape", "37", "841.89 x 595.276 pts (A4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + " " + c.dpi + " " + c.orientation);
    AddPrinter(kDevice, "PDF", kPort,
               {{"Paper", c.paper},
                {"Resolution", c.dpi},
                {"Orientation", c.orientation},
                {"BandHeight", c.bandHeight}});
    const HDC dc = CreateDC("PDF", kDevice, kPort, nullptr);
    ASSERT_NE(dc, 0);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const PageDrawing first = [&](HDC d, const RECT&) { DrawFirstPage(d, width, height); };
    const PageDrawing second = [&](HDC d, const RECT&) { DrawSecondPage(d, width, height); };
    const std::string title = "C:\\FAX\\R\xE9SUM\xC9.TIF";
    const std::string file = std::string("C:\\OUT\\") + c.paper + c.dpi + c.orientation + ".PDF";
    DOCINFO info{10, title.c_str(), file.c_str()};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_EQ(PrintPageByBands(dc, first), 1);
    ASSERT_EQ(PrintPageByBands(dc, second), 1);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const fs::path pdf = *orvanta::HostPathOf(file.c_str());
    std::string info_text;
    ASSERT_TRUE(RunCommand("pdfinfo '" + pdf.string() + "'", &info_text));
    EXPECT_NE(info_text.find("Pages:           2\n"), std::string::npos) << info_text;
    EXPECT_NE(info_text.find("Title:           C:\\FAX\\R\xC3\xA9SUM\xC3\x89.TIF\n"),
              std::string::npos)
        << info_text;
    EXPECT_NE(info_text.find(std::string("Page size:       ") + c.pageSize), std::string::npos)
        << info_text;

    std::string list;
    ASSERT_TRUE(RunCommand("pdfimages -list '" + pdf.string() + "'", &list));
    int ccitt = 0;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string page, num, type, w, h, colour, comp, bpc, enc;
      words >> page >> num >> type >> w >> h >> colour >> comp >> bpc >> enc;
      if (type != "image") continue;
      EXPECT_EQ(w, std::to_string(width));
      EXPECT_EQ(h, std::to_string(height));
      EXPECT_EQ(bpc, "1");
      if (enc == "ccitt") ++ccitt;
    }
    EXPECT_EQ(ccitt, 2) << list;

    const fs::path images = root_ / "image";
    ASSERT_TRUE(RunCommand("pdfimages '" + pdf.string() + "' '" + images.string() + "'"));
    const Picture page1 = ReadPbm(images.string() + "-000.pbm");
    const Picture page2 = ReadPbm(images.string() + "-001.pbm");
    EXPECT_EQ(DifferentPixels(page1, DrawnPage(width, height, first)), 0);
    EXPECT_EQ(DifferentPixels(page2, DrawnPage(width, height, second)), 0);

    // Rendered, the frame round the printable area lies a quarter inch in
    // from the paper's edges (poppler may round a pixel either way).
    const fs::path rendered = root_ / "page";
    ASSERT_TRUE(RunCommand("pdftoppm -mono -r " + std::string(c.dpi) + " -f 1 -l 1 '" +
                           pdf.string() + "' '" + rendered.string() + "'"));
    const Picture paper = ReadPbm(rendered.string() + "-1.pbm");
    const Box box = BlackBox(paper);
    const int margin = dpi / 4;
    EXPECT_NEAR(box.left, margin, 1);
    EXPECT_NEAR(box.top, margin, 1);
    EXPECT_NEAR(box.right, margin + width - 1, 1);
    EXPECT_NEAR(box.bottom, margin + height - 1, 1);
    EXPECT_NEAR(paper.width, width + 2 * margin, 1);
    EXPECT_NEAR(paper.height, height + 2 * margin, 1);
  }
}

TEST_F(PdfTest, ThePdfPrinterNamesItsFilesAfterTheDocument) {
  char device[80] = "";
  GetProfileString("windows", "device", ",,,", device, sizeof device);
  EXPECT_STREQ(device, "PDF Printer,PDF,C:\\PDF\\");
  char listed[80] = "";
  GetProfileString("devices", "PDF Printer", "", listed, sizeof listed);
  EXPECT_STREQ(listed, "PDF,C:\\PDF\\");
  GetProfileString("PrinterPorts", "PDF Printer", "", listed, sizeof listed);
  EXPECT_STREQ(listed, "PDF,C:\\PDF\\,15,45");

  for (int job = 0; job < 3; ++job) {
    const HDC dc = CreateDC("PDF", "PDF Printer", "C:\\PDF\\", nullptr);
    ASSERT_NE(dc, 0);
    DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_EQ(PrintPageByBands(dc, [](HDC d, const RECT&) { PatBlt(d, 0, 0, 50, 50, BLACKNESS); }),
              1);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
  }
  EXPECT_EQ(Names(driveC_ / "PDF"),
            (std::vector<std::string>{"IN (2).pdf", "IN (3).pdf", "IN.pdf"}));
  std::string text;
  ASSERT_TRUE(RunCommand("pdfinfo '" + (driveC_ / "PDF" / "IN (3).pdf").string() + "'", &text));
  EXPECT_NE(text.find("Pages:           1\n"), std::string::npos);
}

int& AbortCountdown() {
  static int calls = 0;
  return calls;
}
BOOL CALLBACK StopAtZero(HDC, int) { return --AbortCountdown() != 0; }

TEST_F(PdfTest, FailedJobsLeaveNoFileAndReplaceNothing) {
  const bool root = ::geteuid() == 0;
  const fs::path full = driveC_ / "FULL";
  const fs::path readOnly = driveC_ / "RO";
  if (root) {
    ASSERT_TRUE(MountTmpfs(full, "size=160k,mode=0755"));
    ASSERT_TRUE(MountTmpfs(readOnly, "ro,mode=0755"));
  } else {
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const Picture dense = SamplePicture(1200, 1600, 11);
  const PageDrawing drawDense = [&](HDC d, const RECT&) {
    PictureDc source(dense);
    StretchBlt(d, 0, 0, 2330, 3358, source.Dc(), 0, 0, dense.width, dense.height, SRCCOPY);
  };
  AddPrinter(kDevice, "PDF", kPort, {{"Paper", "A4"}, {"Resolution", "300"}});

  struct Case {
    const char* name;
    const char* output;
    int startDoc;  // 0: StartDoc succeeds
    int band;      // what a NEXTBAND gives in the end (0: all go well)
    bool abortProc;
    bool abortDoc;
    bool needsRoot;
  } const cases[] = {
      {"unwritable folder", "C:\\RO\\OUT.PDF", SP_ERROR, 0, false, false, false},
      {"no such folder", "C:\\NONE\\OUT.PDF", SP_ERROR, 0, false, false, false},
      {"full disk", "C:\\FULL\\OUT.PDF", 0, SP_OUTOFDISK, false, true, true},
      {"cancelled", "C:\\OUT\\OUT.PDF", 0, SP_USERABORT, true, false, false},
      {"dropped", "C:\\OUT\\OUT.PDF", 0, 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;
    const fs::path target = *orvanta::HostPathOf(c.output);
    const bool canHoldEarlier = c.startDoc == 0;
    if (canHoldEarlier) {
      std::ofstream(target) << "earlier";
    }
    const HDC dc = CreateDC("PDF", kDevice, kPort, nullptr);
    ASSERT_NE(dc, 0);
    if (c.abortProc) {
      AbortCountdown() = 6;
      Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(StopAtZero), nullptr);
    }
    DOCINFO info{10, "C:\\FAX\\IN.TIF", c.output};
    const int started = StartDoc(dc, &info);
    if (c.startDoc != 0) {
      EXPECT_EQ(started, c.startDoc);
    } else {
      ASSERT_GT(started, 0);
      int result = 1;
      for (int page = 0; page < 20 && result > 0; ++page) result = PrintPageByBands(dc, drawDense);
      EXPECT_EQ(result, c.band == 0 ? 1 : c.band);
      if (c.abortDoc)
        EXPECT_EQ(AbortDoc(dc), 1);
      else
        EXPECT_LT(EndDoc(dc), 0);
    }
    DeleteDC(dc);
    if (canHoldEarlier) {
      EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"OUT.PDF"});
      EXPECT_EQ(Slurp(target), "earlier");
      fs::remove(target);
    } else if (fs::exists(target.parent_path())) {
      EXPECT_TRUE(Names(target.parent_path()).empty());
    }
  }
}

TEST_F(PdfTest, AJobOpenWhenTheProgramEndsLeavesNoFile) {
  AddPrinter(kDevice, "PDF", kPort);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const HDC dc = CreateDC("PDF", kDevice, kPort, nullptr);
    DOCINFO info{10, "C:\\FAX\\IN.TIF", nullptr};
    if (dc == 0 || StartDoc(dc, &info) <= 0) ::_exit(2);
    PrintPageByBands(dc, [](HDC d, const RECT&) { PatBlt(d, 0, 0, 500, 500, BLACKNESS); });
    const bool half = !Names(out_).empty();  // the temporary file is there
    std::exit(half ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Names(out_).empty());
}

}  // namespace
