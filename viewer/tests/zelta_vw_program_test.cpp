// The zelta_vw program itself, run headless with a script as a person would
// work with it: what its desktop shows is judged against libtiff's decoding
// of the same page, and its settings file is read back from the session.
#include <gtest/gtest.h>

#include <string>

#include "viewer/tests/fax_fixtures.h"

namespace {

using namespace fax_fixtures;

class ZeltaVwProgram : public FaxTest {
 protected:
  std::string Root() const { return Path("root"); }

  // Runs the program on `arguments` with `script`; its exit status, and its
  // standard error in `errors`.
  // With `folder`, the program starts in that folder.
  int RunProgram(const std::string& arguments, const std::string& script,
                 const std::string& folder = "") {
    const std::string scriptFile = Write("run.script", script);
    const std::string command =
        (folder.empty() ? "" : "cd " + Quote(folder) + " && ") + "ORVANTA_ROOT=" + Quote(Root()) +
        " ORVANTA_SCRIPT=" + Quote(scriptFile) + " " + Quote(ZELTA_VW_PATH) + " " + arguments +
        " </dev/null >/dev/null 2>" + Quote(Path("stderr.txt"));
    const int status = RunShell(command);
    errors = ReadFile(Path("stderr.txt"));
    return status;
  }

  // A desktop snapshot as a bitmap: 1 for a dark pixel.
  Image DarkPixels(const std::string& png) const {
    const std::string pbm = Path("desktop.pbm");
    RunShell("pngtopnm " + Quote(png) + " | ppmtopgm | pgmtopbm -threshold > " + Quote(pbm) +
             " 2>/dev/null");
    return ReadPbm(pbm).value_or(Image{});
  }

  // Whether the w x h block of `screen` at (sx, sy) equals `page` at (0, 0).
  static bool SameBlock(const Image& screen, int sx, int sy, const Image& page, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (screen.Pixel(sx + x, sy + y) != page.Pixel(x, y)) return false;
    return true;
  }

  // Finds the page's top-left corner on the screen (the image window's
  // client origin) and checks that a large part of the page matches there.
  static void ExpectPageShownOneToOne(const Image& screen, const Image& page) {
    ASSERT_GT(screen.width, 0);
    ASSERT_GT(page.width, 0);
    // The letterhead starts well inside the first 400 x 300 pixels.
    for (int oy = 0; oy < 160; ++oy) {
      for (int ox = 0; ox < 24; ++ox) {
        if (!SameBlock(screen, ox, oy, page, 400, 300)) continue;
        EXPECT_TRUE(SameBlock(screen, ox, oy, page, 960, 560)) << "at " << ox << ", " << oy;
        return;
      }
    }
    ADD_FAILURE() << "the page's top-left corner is nowhere on the screen";
  }

  std::string errors;
};

TEST_F(ZeltaVwProgram, ShowsEachPageOneToOneAsLibtiffDecodesIt) {
  const std::string sample = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  const std::string first = Path("first.png");
  const std::string second = Path("second.png");
  const int status =
      RunProgram(Quote(sample),
                 "expect-title Zelta View - LETTER.TIF  Page 1/2  High Resolution\n"
                 "menu View > One bit per pixel\n"
                 "wait idle\n"
                 "snapshot " +
                     first +
                     "\n"
                     "key PageDown\n"
                     "wait idle\n"
                     "expect-title Zelta View - LETTER.TIF  Page 2/2  Low Resolution\n"
                     "snapshot " +
                     second +
                     "\n"
                     "menu File > Exit\n");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "");
  const Image fine = TifftopnmPage(dir_, sample, 0);
  ExpectPageShownOneToOne(DarkPixels(first), ViewerPage(fine, true, fine.height - 1));
  // Standard resolution: every coded line fills two rows.
  const Image standard = TifftopnmPage(dir_, sample, 1);
  ExpectPageShownOneToOne(DarkPixels(second), ViewerPage(standard, false, standard.height - 1));
}

TEST_F(ZeltaVwProgram, DialogsGoToAPageAndStoreTheMarginsInTheSettingsFile) {
  const std::string sample = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  const int status = RunProgram(Quote(sample),
                                "key Ctrl+G\n"
                                "expect-text 102 1\n"
                                "key End\n"
                                "key Backspace\n"
                                "type 2\n"
                                "click 1\n"
                                "wait idle\n"
                                "expect-title Zelta View - LETTER.TIF  Page 2/2  Low Resolution\n"
                                "menu File > Configuration...\n"
                                "expect-text 1000 1.0\n"
                                "key End\n"
                                "key Backspace\n"
                                "key Backspace\n"
                                "key Backspace\n"
                                "type 2.5\n"
                                "key Tab\n"
                                "key End\n"
                                "key Backspace\n"
                                "key Backspace\n"
                                "key Backspace\n"
                                "type 0.5\n"
                                "click 1\n"
                                "wait idle\n"
                                "menu ? > About ...\n"
                                "expect-text 202 ZELTA View Version 3.1\n"
                                "click 1\n"
                                "key Alt+F4\n");
  ASSERT_EQ(status, 0) << errors;
  const std::string ini = ReadFile(Root() + "/drive_c/WINDOWS/ZELTA_VW.INI");
  EXPECT_NE(ini.find("[Configuration]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("LeftMargin=25"), std::string::npos) << ini;
  EXPECT_NE(ini.find("RightMargin=5"), std::string::npos) << ini;
}

TEST_F(ZeltaVwProgram, AFileNamedBareIsSavedAsAndPagedAfterTheDialogMovedTheFolder) {
  // The Save As dialog makes the chosen folder the current one: the file
  // named relative to the folder the program started in must still be
  // found, for the copy and for every page after it.
  const std::string sample = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  ASSERT_EQ(RunShell("mkdir -p " + Quote(Path("faxes")) + " " + Quote(Path("saved")) + " && cp " +
                     Quote(sample) + " " + Quote(Path("faxes/fax.tif"))),
            0);
  const int status =
      RunProgram("fax.tif",
                 "expect-title Zelta View - FAX.TIF  Page 1/2  High Resolution\n"
                 "menu File > Save As...\n"
                 "type " +
                     Path("saved/COPY.TIF") +
                     "\n"
                     "click 1\n"
                     "wait idle\n"
                     "expect-title Zelta View - COPY.TIF  Page 1/2  High Resolution\n"
                     "key PageDown\n"
                     "wait idle\n"
                     "expect-title Zelta View - COPY.TIF  Page 2/2  Low Resolution\n"
                     "menu File > Exit\n",
                 Path("faxes"));
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(ReadFile(Path("saved/COPY.TIF")) == ReadFile(sample));
}

TEST_F(ZeltaVwProgram, PrintRequestEndsByItselfAndUnknownFilesOpenNothing) {
  const std::string sample = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  EXPECT_EQ(RunProgram("/P " + Quote(sample), ""), 0) << errors;
  EXPECT_EQ(errors, "");
  EXPECT_EQ(RunProgram("README.TXT", "expect-title Zelta View\nkey Alt+F4\n"), 0) << errors;
}

}  // namespace
