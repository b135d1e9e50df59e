// The image-dimensions dialog as a user fills it in, and raw T.4 files
// opened through it compared with what g3topbm reads from the same data.
#include "viewer/formats/ask_dims_dialog.h"

#include <gtest/gtest.h>

#include "orvanta/testing.h"
#include "viewer/decode/page_loading.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/tests/fax_fixtures.h"
#include "viewer/tests/idle_steps.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

using namespace fax_fixtures;
using idle_steps::Script;
using idle_steps::Step;

class AskDimsTest : public FaxTest {
 protected:
  void SetUp() override {
    FaxTest::SetUp();
    orvanta::testing::ResetWindowing();
    RegisterViewerModule();
    g_ViewerState.FaxDocument.fileKind = kFileKindRawFirst;
    g_ViewerState.RawT4Parameters.header.biWidth = 0;
    g_ViewerState.RawT4Parameters.header.biHeight = 0;
  }
  void TearDown() override {
    idle_steps::Finish();
    orvanta::testing::ResetWindowing();
    FaxTest::TearDown();
  }

  // Opens `path` through the dialog, which the steps answer.
  HBITMAP Open(const std::string& path, std::vector<Step> steps) {
    idle_steps::Start(std::move(steps));
    const HBITMAP bitmap = LoadRawT4File(path.c_str(), kFileKindRawFirst);
    EXPECT_TRUE(idle_steps::Finish()) << "steps left when the dialog ended";
    return bitmap;
  }

  static bool DialogOpen() {
    char caption[64] = "";
    GetWindowText(GetActiveWindow(), caption, sizeof caption);
    return std::string(caption) == "Image dimensions";
  }

  // The steps that type the fields (the width field has the focus).
  static std::vector<Step> Fill(const std::string& width, const std::string& height,
                                const std::string& offset = "") {
    std::vector<Step> steps;
    if (!width.empty()) steps.push_back(Script("type " + width));
    steps.push_back(Script("click " + std::to_string(IDC_DIMS_HEIGHT)));
    if (!height.empty()) steps.push_back(Script("type " + height));
    if (!offset.empty()) {
      steps.push_back([] { SetDlgItemText(GetActiveWindow(), IDC_DIMS_OFFSET, ""); });
      steps.push_back(Script("click " + std::to_string(IDC_DIMS_OFFSET)));
      steps.push_back(Script("type " + offset));
    }
    return steps;
  }

  // The viewer's raw page of coded lines `decoded`: line 0, the empty line
  // of the first EOL, black on top; rows that no line reached white.
  static Image RawPage(const Image& decoded, int height) {
    Image page(decoded.width, height);
    page.FillRow(0, true);
    for (int y = 0; y < decoded.height && y + 1 < height; ++y)
      std::copy(decoded.Row(y), decoded.Row(y) + decoded.RowBytes(), page.Row(y + 1));
    return page;
  }
};

TEST_F(AskDimsTest, FieldsAreCheckedBeforeTheDialogEnds) {
  const std::string path = Write("page.t4", Encode(TestPattern(200, 20, 3)));
  struct Case {
    const char* width;
    const char* height;
    bool accepted;
    LONG storedWidth, storedHeight;
  };
  const Case cases[] = {
      {"", "30", false, 0, 0},
      {"0", "30", false, 0, 0},
      {"200", "abc", false, 0, 0},
      {"200", "-", false, 0, 0},
      {"200", "", true, 200, 1000},
      {"200", "0", true, 200, 1000},
      {"200", "00x", true, 200, 1000},
      {"200", "25", true, 200, 25},
      {"+200", "25x", true, 200, 25},
      {"200", "-1", true, 200, 65535},       // unsigned 16-bit; too high to make
      {"123456789", "25", true, 24910, 25},  // eight characters read, kept to 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    ReleaseDocument();
    orvanta::testing::ClearRecords();
    g_ViewerState.RawT4Parameters.header.biWidth = 0;
    g_ViewerState.RawT4Parameters.header.biHeight = 0;
    std::vector<Step> steps = Fill(c.width, c.height);
    steps.push_back(Script("click 1"));
    const bool makeable = c.storedWidth <= 4096 && c.storedHeight <= 32767;
    if (c.accepted && !makeable) steps.push_back(Script("answer OK"));
    if (!c.accepted) {
      steps.push_back([] {
        EXPECT_TRUE(DialogOpen()) << "the dialog ended";
        EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
      });
      steps.push_back(Script("click 2"));
    }
    const HBITMAP bitmap = Open(path, steps);
    if (!c.accepted) {
      EXPECT_EQ(bitmap, 0);
      EXPECT_EQ(g_ViewerState.RawT4Parameters.header.biWidth, 0)
          << "Cancel keeps the last dimensions";
      EXPECT_TRUE(MessageTexts().empty());
      continue;
    }
    EXPECT_TRUE(orvanta::testing::Beeps().empty());
    EXPECT_EQ(g_ViewerState.RawT4Parameters.header.biWidth, c.storedWidth);
    EXPECT_EQ(g_ViewerState.RawT4Parameters.header.biHeight, c.storedHeight);
    EXPECT_EQ(bitmap != 0, makeable);
    if (!makeable) {
      EXPECT_EQ(MessageTexts(),
                std::vector<std::string>{"Failure in loading data. Unable to display image."});
    } else {
      const Image page = BitmapImage(bitmap);
      EXPECT_EQ(page.width, c.storedWidth);
      EXPECT_EQ(page.height, c.storedHeight);
    }
  }
}

TEST_F(AskDimsTest, PresetsFillTheWidthAndBoxesToggle) {
  const std::string path = Write("page.t4", Encode(TestPattern(1728, 5, 3)));
  const HBITMAP bitmap =
      Open(path, {
                     [] {
                       EXPECT_EQ(idle_steps::ControlText(IDC_DIMS_WIDTH), "");
                       EXPECT_EQ(idle_steps::ControlText(IDC_DIMS_HEIGHT), "");
                       EXPECT_EQ(idle_steps::ControlText(IDC_DIMS_OFFSET), "0");
                       EXPECT_EQ(GetFocus(), GetDlgItem(GetActiveWindow(), IDC_DIMS_WIDTH));
                     },
                     Script("click " + std::to_string(IDC_DIMS_2048)),
                     [] {
                       const HWND dialog = GetActiveWindow();
                       EXPECT_EQ(idle_steps::ControlText(IDC_DIMS_WIDTH), "2048");
                       EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_DIMS_WIDTH));
                       EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_DIMS_2048), 0u)
                           << "a preset keeps no mark";
                     },
                     Script("click " + std::to_string(IDC_DIMS_2560)),
                     [] { EXPECT_EQ(idle_steps::ControlText(IDC_DIMS_WIDTH), "2560"); },
                     Script("click " + std::to_string(IDC_DIMS_1728)),
                     Script("click " + std::to_string(IDC_DIMS_REVERSE_BIT)),
                     Script("click " + std::to_string(IDC_DIMS_REVERSE_BIT)),
                     Script("click " + std::to_string(IDC_DIMS_REVERSE_BYTE)),
                     [] {
                       const HWND dialog = GetActiveWindow();
                       EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_DIMS_REVERSE_BIT), 0u);
                       EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_DIMS_REVERSE_BYTE), 1u);
                     },
                     Script("click " + std::to_string(IDC_DIMS_HEIGHT)),
                     Script("type 6"),
                     Script("click 1"),
                 });
  ASSERT_NE(bitmap, 0);
  EXPECT_EQ(g_ViewerState.RawT4Parameters.header.biWidth, 1728);
  EXPECT_EQ(g_ViewerState.RawT4Parameters.fillOrder, 1);
  EXPECT_EQ(std::string(g_ViewerState.RawT4Parameters.byteOrder, 2), "MM");
  EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, bitmap);
}

TEST_F(AskDimsTest, CancelLeavesTheDocumentAsItWas) {
  const std::string path = Write("page.t4", Encode(TestPattern(100, 5, 3)));
  // The first dialog makes what the layer keeps for every later one.
  EXPECT_EQ(Open(path, {Script("click 2")}), 0);
  const int objects = orvanta::testing::LiveGdiObjects();
  const int blocks = orvanta::testing::LiveGlobalBlocks();
  EXPECT_EQ(Open(path, {Script("type 100"), Script("click 2")}), 0);
  EXPECT_EQ(g_ViewerState.FaxDocument.displayedBitmap, 0);
  EXPECT_EQ(g_ViewerState.FaxDocument.bitmapInfo, 0);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(orvanta::testing::LiveGdiObjects(), objects);
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), blocks);
  // Other kinds ask nothing.
  EXPECT_EQ(LoadRawT4File(path.c_str(), kFileKindTiff), 0);
}

// pbmtog3 makes the data, g3topbm reads it: the viewer's page holds the same
// lines, whatever offset and bit order the user states.
TEST_F(AskDimsTest, PageEqualsWhatG3topbmReads) {
  struct Case {
    const char* name;
    int width, rows;
    int prefix;     // bytes before the data, stated as the offset
    bool reversed;  // the data's bit order reversed, Reverse Bit checked
  };
  const Case cases[] = {
      {"1728 wide", 1728, 60, 0, false},
      {"offset 128", 1728, 40, 128, false},
      {"reverse bit", 1000, 50, 0, true},
      {"odd width, both", 333, 30, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReleaseDocument();
    std::string data = Encode(TestPattern(c.width, c.rows, c.rows + 1u));
    if (c.reversed) data = BitReversed(data);
    const std::string g3 = Write("page.g3", data);
    ASSERT_EQ(RunShell("g3topbm " + std::string(c.reversed ? "-reversebits " : "") + Quote(g3) +
                       " > " + Quote(Path("read.pbm")) + " 2>/dev/null"),
              0);
    const std::optional<Image> decoded = ReadPbm(Path("read.pbm"));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->height, c.rows);
    // A prefix that would decode into many empty lines if it were read.
    const std::string prefix(static_cast<size_t>(c.prefix), '\x80');
    const std::string path = Write("page.t4", prefix + data);
    const int height = c.rows + 1 + 5;
    std::vector<Step> steps =
        Fill(std::to_string(c.width), std::to_string(height), std::to_string(c.prefix));
    if (c.reversed) steps.push_back(Script("click " + std::to_string(IDC_DIMS_REVERSE_BIT)));
    steps.push_back(Script("click 1"));
    const HBITMAP bitmap = Open(path, steps);
    ASSERT_NE(bitmap, 0);
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(g_ViewerState.RawT4Parameters.fillOrder, c.reversed ? 2 : 1);
    EXPECT_EQ(g_ViewerState.RawT4Parameters.offset, 0) << "the next file starts at 0 again";
    // The coded lines; what the end of the data gives below them is the
    // decoder's own business.
    Image page = BitmapImage(bitmap);
    ASSERT_EQ(page.width, decoded->width);
    ASSERT_EQ(page.height, height);
    page.height = c.rows + 1;
    page.bits.resize(page.RowBytes() * static_cast<size_t>(page.height));
    EXPECT_EQ(FirstDifferentRow(page, RawPage(*decoded, c.rows + 1)), -1);
  }
}

}  // namespace
