// fax2pbm against libtiff's and netpbm's own decoders of the same files.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "viewer/tests/fax_fixtures.h"

namespace {

using namespace fax_fixtures;

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class Fax2pbmTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Runs a shell command in the temp dir; fails the test when it fails.
  void Sh(const std::string& command) const {
    ASSERT_EQ(RunShell("cd " + Quote(dir_) + " && " + command + " 2>/dev/null"), 0) << command;
  }

  ToolRun Fax2pbm(const std::string& arguments) const {
    ToolRun run;
    const std::string err = Path("stderr.txt");
    run.out = RunCapture("ORVANTA_ROOT=" + Quote(Path("session")) + " " + Quote(FAX2PBM_PATH) +
                             " " + arguments + " 2>" + Quote(err),
                         &run.status);
    run.err = ReadFile(err);
    return run;
  }

  // libtiff's image of one directory of a TIFF file, 1 = black as coded
  // (a min-is-black page is inverted back).
  Image LibtiffImage(const std::string& tiff, int directory, bool minIsBlack) const {
    const std::string one = Path("one.tif");
    const std::string pbm = Path("libtiff.pbm");
    RunShell("tiffcp " + Quote(tiff + "," + std::to_string(directory)) + " " + Quote(one) +
             " 2>/dev/null");
    RunShell("tifftopnm " + Quote(one) + " > " + Quote(pbm) + " 2>/dev/null");
    std::optional<Image> image = ReadPbm(pbm);
    if (!image) return {};
    if (minIsBlack) image->Invert();
    return *image;
  }

  // A 1728-wide text-and-pattern page as PBM, made into a TIFF by efix at
  // the given vertical resolution.
  std::string EfixPage(const std::string& name, int rows, int yDpi, unsigned seed) const {
    const std::string pbm = Path(name + ".pbm");
    WritePbm(pbm, TestPattern(1728, rows, seed));
    RunShell("cd " + Quote(dir_) + " && efix -i pbm -o tiffg3 -r 204x" + std::to_string(yDpi) +
             " -n " + Quote(name + ".tif") + " " + Quote(pbm) + " >/dev/null 2>&1");
    return Path(name + ".tif");
  }

  std::string dir_;
};

TEST_F(Fax2pbmTest, PagesMatchLibtiffUnderTheViewerRowRules) {
  const std::string fine = EfixPage("fine", 240, 196, 1);
  const std::string standard = EfixPage("standard", 240, 98, 2);
  ASSERT_TRUE(FileExists(fine) && FileExists(standard));
  WritePbm(Path("odd.pbm"), TestPattern(1723, 240, 3));
  struct Case {
    const char* name;
    std::string make;  // shell command making case.tif
    int directory;     // 0-based
    bool fine;
    bool minIsBlack;
  };
  const Case cases[] = {
      {"efix fine", "cp fine.tif case.tif", 0, true, false},
      {"efix standard", "cp standard.tif case.tif", 0, false, false},
      {"tiffcp g3", "tiffcp -c g3 fine.tif case.tif", 0, true, false},
      {"tiffcp g3:fill", "tiffcp -c g3:fill standard.tif case.tif", 0, false, false},
      {"tiffcp lsb2msb", "tiffcp -f lsb2msb -c g3 fine.tif case.tif", 0, true, false},
      {"tiffcp big-endian", "tiffcp -B -c g3 standard.tif case.tif", 0, false, false},
      {"tiffcp 16 rows per strip", "tiffcp -r 16 -c g3 fine.tif case.tif", 0, true, false},
      {"tiffcp big-endian, 7 rows per strip, lsb2msb",
       "tiffcp -B -r 7 -f lsb2msb -c g3 standard.tif case.tif", 0, false, false},
      {"second of two directories", "tiffcp -c g3 fine.tif standard.tif case.tif", 1, false, false},
      {"min-is-black", "cp fine.tif case.tif && tiffset -s 262 1 case.tif", 0, true, true},
      {"YResolution set to 98", "cp fine.tif case.tif && tiffset -s 283 98 case.tif", 0, false,
       false},
      // The last byte of every line is partly page: its pixels must be kept.
      {"odd width 1723",
       "pnmtotiff -none -miniswhite -xresolution 204 -yresolution 196 odd.pbm"
       " > odd.tif && tiffcp -c g3 odd.tif case.tif",
       0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sh("rm -f case.tif && " + c.make);
    const std::string tiff = Path("case.tif");
    const Image decoded = LibtiffImage(tiff, c.directory, c.minIsBlack);
    ASSERT_GT(decoded.height, 2);
    const std::string out = Path("case.pbm");
    const ToolRun run =
        Fax2pbm("--page " + std::to_string(c.directory + 1) + " " + Quote(tiff) + " " + Quote(out));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<Image> page = ReadPbm(out);
    ASSERT_TRUE(page.has_value());
    // Every row has an EOL before it, so the last of the ImageLength lines
    // the decoder delivers is line ImageLength - 1.
    const Image want = ViewerPage(decoded, c.fine, decoded.height - 1, c.minIsBlack);
    ASSERT_EQ(page->width, want.width);
    ASSERT_EQ(page->height, want.height);
    EXPECT_EQ(FirstDifferentRow(*page, want), -1);
  }
}

// Fax files as today's tools write them: Ghostscript's fax devices, which
// put a PageNumber total of 0 on every page, and libtiff's codings with
// the other fill order and many strips. Every page is libtiff's page under
// the viewer's row rules, and the page count is the number of directories.
TEST_F(Fax2pbmTest, EveryCodingsPagesMatchLibtiffAndAreCounted) {
  const std::string g3 = GhostscriptFax(dir_, "tiffg3", "204x196", 3);
  ASSERT_FALSE(g3.empty()) << "gs (package ghostscript) is needed";
  struct Case {
    std::string make;  // a shell command making case.tif, or a Ghostscript file
    const char* coding;
    bool allCodings;  // opened only with --all-codings
  };
  const Case cases[] = {
      {g3, "1d", false},
      {GhostscriptFax(dir_, "tiffg3", "204x98", 3), "1d", false},
      {GhostscriptFax(dir_, "tiffg32d", "204x196", 3), "2d", false},
      {GhostscriptFax(dir_, "tiffg32d", "204x98", 2), "2d", false},
      {GhostscriptFax(dir_, "tiffg4", "204x196", 2), "g4", true},
      {GhostscriptFax(dir_, "tiffg4", "204x98", 2), "g4", true},
      {GhostscriptFax(dir_, "tiffcrle", "204x196", 2), "mh", true},
      {"tiffcp -c g3:2d " + Quote(g3) + " case.tif", "2d", false},
      {"tiffcp -c g3:2d:fill -f lsb2msb -r 16 " + Quote(g3) + " case.tif", "2d", false},
      {"tiffcp -c g4 -r 7 -f lsb2msb " + Quote(g3) + " case.tif", "g4", true},
      {"tiffcp -r 100 " + Quote(GhostscriptFax(dir_, "tiffcrle", "204x98", 1)) + " case.tif", "mh",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    ASSERT_FALSE(c.make.empty());
    std::string tiff = c.make;
    if (c.make.rfind("tiffcp", 0) == 0) {
      Sh("rm -f case.tif && " + c.make);
      tiff = Path("case.tif");
    }
    const std::string all = c.allCodings ? "--all-codings " : "";
    const ToolRun info = Fax2pbm(all + "--info " + Quote(tiff));
    ASSERT_EQ(info.status, 0) << info.err;
    const int directories = std::stoi(
        RunCapture("tiffinfo " + Quote(tiff) + " 2>/dev/null | grep -c '^TIFF Directory'"));
    ASSERT_GT(directories, 0);
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "pages=" + std::to_string(directories));
    EXPECT_NE(info.out.find(std::string(" coding=") + c.coding + "\n"), std::string::npos);
    for (int directory = 0; directory < directories; ++directory) {
      SCOPED_TRACE(directory);
      const size_t line = info.out.find("\npage=" + std::to_string(directory + 1) + " ");
      ASSERT_NE(line, std::string::npos);
      const std::string described = info.out.substr(line, info.out.find('\n', line + 1) - line);
      const bool fine = described.find("resolution=fine") != std::string::npos;
      const Image decoded = LibtiffImage(tiff, directory, false);
      ASSERT_GT(decoded.height, 2);
      const std::string out = Path("case.pbm");
      const ToolRun run = Fax2pbm(all + "--page " + std::to_string(directory + 1) + " " +
                                  Quote(tiff) + " " + Quote(out));
      ASSERT_EQ(run.status, 0) << run.err;
      const std::optional<Image> page = ReadPbm(out);
      ASSERT_TRUE(page.has_value());
      const Image want = ViewerPage(decoded, fine, decoded.height - 1);
      ASSERT_EQ(page->height, want.height);
      EXPECT_EQ(FirstDifferentRow(*page, want), -1);
    }
    // Without the option Group 4 and rows of runs are refused, as Group 3
    // readers have always refused them.
    if (c.allCodings) {
      const ToolRun refused = Fax2pbm(Quote(tiff) + " " + Quote(Path("refused.pbm")));
      EXPECT_EQ(refused.status, 1);
      EXPECT_EQ(
          refused.err,
          "Not a fax group 3 TIFF file.\nUnable to load fax image - format not supoported.\n");
    }
  }
}

TEST_F(Fax2pbmTest, TheBundledSampleLoadsLikeLibtiffReadsIt) {
  const std::string sample = std::string(ORVANTA_SAMPLES_DIR) + "/letter.tif";
  const ToolRun info = Fax2pbm("--info " + Quote(sample));
  ASSERT_EQ(info.status, 0);
  EXPECT_EQ(info.out,
            "pages=2\n"
            "page=1 width=1728 height=2292 resolution=fine coding=1d\n"
            "page=2 width=1728 height=2292 resolution=standard coding=1d\n");
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    const ToolRun run = Fax2pbm("--page " + std::to_string(page) + " " + Quote(sample) + " " +
                                Quote(Path("sample.pbm")));
    ASSERT_EQ(run.status, 0) << run.err;
    const Image decoded = LibtiffImage(sample, page - 1, false);
    const std::optional<Image> got = ReadPbm(Path("sample.pbm"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(FirstDifferentRow(*got, ViewerPage(decoded, page == 1, decoded.height - 1)), -1);
  }
}

TEST_F(Fax2pbmTest, InfoListsEveryPage) {
  EfixPage("fine", 120, 196, 3);
  EfixPage("standard", 120, 98, 4);
  Sh("tiffcp -c g3 fine.tif standard.tif two.tif");
  auto length = [this](const std::string& name) {
    const std::string info = RunCapture("tiffinfo " + Quote(Path(name)) + " 2>/dev/null");
    const std::string label = "Image Length: ";
    const size_t at = info.find(label);
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + label.size()));
  };
  const ToolRun run = Fax2pbm("--info " + Quote(Path("two.tif")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "pages=2\n"
            "page=1 width=1728 height=" +
                std::to_string(length("fine.tif")) +
                " resolution=fine coding=1d\n"
                "page=2 width=1728 height=" +
                std::to_string(2 * length("standard.tif")) + " resolution=standard coding=1d\n");

  // A PageNumber total of 0 is not known: the directories count.
  Sh("tiffset -s 297 0 0 two.tif");
  EXPECT_EQ(Fax2pbm("--info " + Quote(Path("two.tif"))).out, run.out);
  // PageNumber gives the count (the total of page 1's tag).
  Sh("tiffset -s 297 1 1 two.tif");
  const ToolRun numbered = Fax2pbm("--info " + Quote(Path("two.tif")));
  EXPECT_EQ(numbered.status, 0);
  EXPECT_EQ(numbered.out.substr(0, 8), "pages=1\n");

  // Thousands of pages, each listed (the reader walks the chain once).
  TiffBuilder builder;
  const uint32_t data = builder.AddData(std::string(64, '\0'));
  for (int p = 0; p < 4000; ++p) builder.AddDirectory(FaxPageFields(1728, 10, data, 64, 98));
  WriteFile(Path("many.tif"), builder.Build().bytes);
  const ToolRun many = Fax2pbm("--info " + Quote(Path("many.tif")));
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.out.substr(0, 11), "pages=4000\n");
  EXPECT_EQ(std::count(many.out.begin(), many.out.end(), '\n'), 4001);
  EXPECT_NE(many.out.find("\npage=4000 width=1728 height=20 resolution=standard coding=1d\n"),
            std::string::npos);
}

TEST_F(Fax2pbmTest, FailuresShowTheViewerMessageAndWriteNothing) {
  EfixPage("fine", 60, 196, 5);
  Sh("tiffcp -c g4 fine.tif g4.tif && printf 'plain text file' > text.tif");
  struct Case {
    const char* name;
    std::string options;
    std::string file;  // in the temp dir
    std::string message;
  };
  const Case cases[] = {
      {"missing file", "", "missing.tif",
       "Failure on opening requested file.\nUnable to load fax image.\n"},
      {"not a TIFF", "", "text.tif", "Not an accepted TIFF file.\nUnable to load fax image.\n"},
      {"page beyond the file", "--page 2", "fine.tif",
       "Not an accepted TIFF file.\nUnable to load fax image.\n"},
      {"group 4", "", "g4.tif",
       "Not a fax group 3 TIFF file.\nUnable to load fax image - format not supoported.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Path("out.pbm");
    const ToolRun run = Fax2pbm(c.options + " " + Quote(Path(c.file)) + " " + Quote(out));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_FALSE(FileExists(out));
    EXPECT_TRUE(RunCapture("ls " + Quote(dir_) + " | grep 'out.pbm'").empty());
  }
  const ToolRun info = Fax2pbm("--info " + Quote(Path("g4.tif")));
  EXPECT_EQ(info.status, 1);
  EXPECT_TRUE(info.out.empty());
}

TEST_F(Fax2pbmTest, UsageErrorsExitWithStatus2) {
  for (const char* arguments :
       {"", "only-one.tif", "--page", "--page 0 a.tif b.pbm", "--page x a.tif b.pbm",
        "--raw a.t4 b.pbm", "--raw --width 0 a.t4 b.pbm", "--info", "--info a.tif b.tif",
        "--bogus a.tif b.pbm", "--width 1728 a.tif b.pbm", "--all-codings --raw --width 8 a b"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = Fax2pbm(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: fax2pbm"), std::string::npos);
  }
}

TEST_F(Fax2pbmTest, RawMatchesG3topbm) {
  struct Case {
    const char* name;
    int width, rows;
    std::string encodeOptions;
    std::string decodeOptions;
    std::string rawOptions;
    int prefix;
  };
  const Case cases[] = {
      {"1728 wide", 1728, 150, "", "", "", 0},
      {"reverse bit", 1728, 90, "-reversebits", "-reversebits", "--reverse-bit", 0},
      {"odd width at an offset", 999, 80, "-nofixedwidth", "", "--offset 100", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePbm(Path("raw.pbm"), TestPattern(c.width, c.rows, c.rows));
    Sh("pbmtog3 " + c.encodeOptions + " raw.pbm > body.g3");
    // A prefix that would decode into many empty lines if it were read.
    std::string prefix;
    for (int i = 0; i < c.prefix; ++i) prefix += i % 2 == 0 ? '\x80' : '\0';
    WriteFile(Path("raw.g3"), prefix + ReadFile(Path("body.g3")));
    Sh("g3topbm " + c.decodeOptions + " body.g3 > netpbm.pbm");
    const std::optional<Image> decoded = ReadPbm(Path("netpbm.pbm"));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, c.width);
    const int height = c.rows + 20;
    const ToolRun run = Fax2pbm("--raw --width " + std::to_string(c.width) + " --height " +
                                std::to_string(height) + " " + c.rawOptions + " " +
                                Quote(Path("raw.g3")) + " " + Quote(Path("raw-out.pbm")));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<Image> page = ReadPbm(Path("raw-out.pbm"));
    ASSERT_TRUE(page.has_value());
    ASSERT_EQ(page->width, c.width);
    ASSERT_EQ(page->height, height);
    // Row n is line n: line 0 (before the first EOL) is all black, lines 1
    // on are g3topbm's rows. The EOL that ends the last row is followed by
    // the RTC's, each an empty (black) line, and the end of the data
    // delivers one more; rows no line reached are white. The decoder reads
    // whole 16-bit words, so an odd last byte is never seen.
    const Image& lines = *decoded;
    std::string seen = ReadFile(Path("body.g3"));
    if (seen.size() % 2 != 0) seen.pop_back();
    if (c.rawOptions == "--reverse-bit") seen = BitReversed(seen);
    const int emptyLines = TrailingEols(seen);
    Image want(c.width, height);
    for (int row = 0; row < height; ++row) {
      const int line = row;
      if (line == 0 || (line > lines.height && line <= lines.height + emptyLines)) {
        want.FillRow(row, true);
      } else if (line <= decoded->height) {
        std::copy(lines.Row(line - 1), lines.Row(line - 1) + lines.RowBytes(), want.Row(row));
      }
    }
    EXPECT_EQ(FirstDifferentRow(*page, want), -1);
  }
}

}  // namespace
