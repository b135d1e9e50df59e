// The viewer printing in a real window on Xvfb: File > Print by the mouse,
// the Print Fax dialog's OK, the progress dialog on the screen while the
// pages go out, and the PDF file it leaves, page for page the one a
// headless run of the same clicks leaves; and zelta_vw /P, which prints
// and ends in a window as it does headless.
#include "../display_xvfb_support.h"

namespace {

using namespace xvfb_test;

const std::string kLetter = std::string(SAMPLES_DIR) + "/letter.tif";

// Desktop points of the viewer showing a file (1024 x 768): the File menu,
// its Print item, and the OK of the Print Fax dialog.
constexpr int kFileMenu[] = {22, 32};
constexpr int kPrintItem[] = {36, 110};
constexpr int kOkButton[] = {408, 184};

class PrintXvfbTest : public XvfbTest {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    if (IsSkipped()) return;
    for (const char* tool : {"tiffcp", "pdfimages"})
      if (FindTool(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    // Ten pages, the letter's two five times.
    fax_ = dir_ / "ten.tif";
    std::vector<std::string> argv{FindTool("tiffcp")};
    for (int k = 0; k < 5; ++k) argv.push_back(kLetter);
    argv.push_back(fax_.string());
    ASSERT_TRUE(Capture(argv, {}).has_value());
    // The PDF printer's pages go out in bands of one row, so that the job
    // lasts long enough to be seen.
    for (const char* root : {"window-root", "headless-root", "print-root"}) {
      fs::create_directories(dir_ / root / "drive_c" / "WINDOWS");
      std::ofstream(dir_ / root / "drive_c" / "WINDOWS" / "WIN.INI")
          << "[PDF Printer,C:\\PDF\\]\r\nBandHeight=1\r\n";
    }
  }

  // No CUPS server of the machine's.
  Environment NoCups() const { return {{"CUPS_SERVER", (dir_ / "no-cups.sock").string()}}; }

  // The page images of the PDF printer's file in a session root.
  std::vector<std::string> PrintedPages(const std::string& root) {
    const fs::path pdf = dir_ / root / "drive_c" / "PDF" / "TEN.pdf";
    const fs::path images = dir_ / (root + "-images");
    fs::create_directories(images);
    EXPECT_TRUE(
        Capture({FindTool("pdfimages"), pdf.string(), (images / "page").string()}, {}).has_value());
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(images)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> pages;
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return pages;
  }

  bool Exists(const fs::path& path, std::chrono::seconds patience) const {
    for (auto until = Clock::now() + patience; Clock::now() < until;) {
      if (fs::exists(path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  fs::path fax_;
};

// (Short test names: the fax lies in the test's folder, named after it,
// and the viewer takes no file name of 160 characters or more.)
TEST_P(PrintXvfbTest, FilePrintByMouse) {
  const auto point = [](const int(&p)[2]) {
    return std::to_string(p[0]) + " " + std::to_string(p[1]);
  };
  const std::map<std::string, Image> expected =
      Headless(ZELTA_VW_PATH,
               "click " + point(kFileMenu) + "\nsnapshot menu\nclick " + point(kPrintItem) +
                   "\nsnapshot dialog\nclick " + point(kOkButton) + "\nwait idle\nkey Alt+F4\n",
               {"menu", "dialog"}, NoCups(), {fax_.string()});
  ASSERT_EQ(expected.size(), 2u);
  const std::vector<std::string> headlessPages = PrintedPages("headless-root");
  ASSERT_EQ(headlessPages.size(), 10u);

  ASSERT_NO_FATAL_FAILURE(StartInWindow(ZELTA_VW_PATH, "Zelta View", {fax_.string()}, NoCups()));
  ClickDesktop(kFileMenu[0], kFileMenu[1]);
  ExpectScreenShows(expected.at("menu"), "menu");
  ClickDesktop(kPrintItem[0], kPrintItem[1]);
  ExpectScreenShows(expected.at("dialog"), "dialog");
  ClickDesktop(kOkButton[0], kOkButton[1]);

  // The host window takes the title of the active window: the progress
  // dialog's while the job runs.
  bool seen = false;
  for (auto until = Clock::now() + kPatience; Clock::now() < until && !seen;) {
    const auto found = Capture(
        {FindTool("xdotool"), "search", "--onlyvisible", "--name", "^Printing\\.\\.\\.$"}, X());
    seen = found && !found->empty();
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(seen) << "no progress dialog on the screen";
  if (seen) {
    // What it looked like, for a person to see when the test fails.
    if (const std::optional<Image> shown = DesktopOnScreen(1024, 768))
      shown->WritePpm(dir_ / "progress.ppm");
  }

  const fs::path pdf = dir_ / "window-root" / "drive_c" / "PDF" / "TEN.pdf";
  ASSERT_TRUE(Exists(pdf, 4 * kPatience)) << "no PDF file";
  EXPECT_TRUE(PrintedPages("window-root") == headlessPages)
      << "the window's print differs from the headless one";

  Xdotool({"key", "alt+f", "x"});
  EXPECT_EQ(program_->Wait(kPatience), std::optional<int>(0));
}

TEST_P(PrintXvfbTest, PrintSwitch) {
  Environment env = X();
  for (const auto& [k, v] : NoCups()) env[k] = v;
  env["ORVANTA_DISPLAY"] = GetParam();
  env["ORVANTA_ROOT"] = (dir_ / "print-root").string();
  env["ORVANTA_SCRIPT"] = "";
  env["SDL_AUDIODRIVER"] = "dummy";
  const fs::path suppressions = dir_ / "host-libraries.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  env["LSAN_OPTIONS"] = "suppressions=" + suppressions.string();
  Process viewer({ZELTA_VW_PATH, "/P", fax_.string()}, env, std::string(), -1,
                 (dir_ / "print-stderr.txt").string());
  ASSERT_TRUE(viewer.Started());
  EXPECT_EQ(viewer.Wait(4 * kPatience), std::optional<int>(0));
  EXPECT_EQ(PrintedPages("print-root").size(), 10u);
  // Nothing of the viewer is left on the screen.
  const auto windows =
      Capture({FindTool("xdotool"), "search", "--onlyvisible", "--name", "."}, X());
  EXPECT_TRUE(!windows || windows->empty()) << *windows;
}

INSTANTIATE_TEST_SUITE_P(Presenters, PrintXvfbTest, Presenters(), PresenterName);

}  // namespace
