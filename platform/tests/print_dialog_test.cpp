// PrintDlg's Print Setup dialog driven by scripts: its look against
// tests/golden/print_setup.png (after a deliberate change, run once with
// ORVANTA_REGENERATE_GOLDEN=1, look at the picture and commit it),
// choosing a printer and its options, Cancel, and the records it gives.
#include <cstring>

#include "golden_picture.h"
#include "orvanta/script.h"
#include "print/printer_setup.h"
#include "print_support.h"
#include "window_test_support.h"

namespace {

using namespace print_test;

using golden_picture::DialogRect;
using golden_picture::RememberPlace;

struct Names {
  std::string driver, device, port;
  UINT flags = 0;
};

Names NamesOf(HGLOBAL block) {
  Names names;
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return names;
  DEVNAMES header;
  std::memcpy(&header, bytes, sizeof header);
  names.driver = bytes + header.wDriverOffset;
  names.device = bytes + header.wDeviceOffset;
  names.port = bytes + header.wOutputOffset;
  names.flags = header.wDefault;
  GlobalUnlock(block);
  return names;
}

DEVMODE ModeOf(HGLOBAL block) {
  DEVMODE mode{};
  if (const void* bytes = GlobalLock(block)) {
    std::memcpy(&mode, bytes, sizeof mode);
    GlobalUnlock(block);
  }
  return mode;
}

std::string Id(int id) { return std::to_string(id); }

class PrintDialogTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    orvanta::testing::ResetWindowing();
    AddPrinter("Test Recorder", "RECORDER", "REC:", {{"Paper", "A4"}, {"Resolution", "300"}});
    AddPrinter("Office Laser", "PCLDRV", "LPT1:");
  }
  void TearDown() override {
    orvanta::testing::ResetWindowing();
    PrintTest::TearDown();
  }
  std::string Setting(const char* key) {
    char text[64] = "";
    GetProfileString("Test Recorder,REC:", key, "", text, sizeof text);
    return text;
  }
};

TEST_F(PrintDialogTest, SetupDialogMatchesGoldenPicture) {
  const fs::path desktop = root_ / "desktop.png";
  orvanta::script::Start("expect-text " + Id(stc1) +
                         " (currently PDF Printer on C:\\PDF\\)\n"
                         "snapshot " +
                         desktop.string() + "\nclick 2\n");
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK;
  pd.lpfnSetupHook = RememberPlace;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDevNames, 0);
  EXPECT_EQ(pd.hDevMode, 0);

  const RECT r = DialogRect();
  ASSERT_GT(r.right, r.left);
  const fs::path made = root_ / "print_setup.png";
  ASSERT_TRUE(golden_picture::CutPng(desktop, r, made));
  const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "print_setup.png";
  golden_picture::ExpectSameAsGolden(made, golden);
}

TEST_F(PrintDialogTest, ChoosingAPrinterAndItsOptions) {
  orvanta::script::Start(
      "select " + Id(cmb1) + " Test Recorder on REC:\n" + "click " + Id(rad2) + "\n" + "click " +
      Id(psh1) + "\n" + "expect-title Test Recorder on REC:\n" + "select " +
      Id(orvanta::detail::kOptionsResolutionId) + " 600 dots per inch\n" + "select " +
      Id(orvanta::detail::kOptionsPaperId) + " Letter 8 1/2 x 11 in\n" + "click 1\n" +
      "expect-title Print Setup\n" + "click 1\n");
  PRINTDLG pd{};
  pd.lStructSize = 52;  // as the 16-bit record
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd)) << CommDlgExtendedError();
  const Names names = NamesOf(pd.hDevNames);
  EXPECT_EQ(names.driver, "RECORDER");
  EXPECT_EQ(names.device, "Test Recorder");
  EXPECT_EQ(names.port, "REC:");
  EXPECT_EQ(names.flags, 0u);
  const DEVMODE mode = ModeOf(pd.hDevMode);
  EXPECT_STREQ(mode.dmDeviceName, "Test Recorder");
  EXPECT_EQ(mode.dmSize, 68u);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(mode.dmPrintQuality, 600);
  // The choice is kept where the printer's next DC finds it.
  EXPECT_EQ(Setting("Orientation"), "Landscape");
  EXPECT_EQ(Setting("Paper"), "Letter");
  EXPECT_EQ(Setting("Resolution"), "600");
  ASSERT_NE(pd.hDC, 0);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), 11 * 600 - 300);
  DeleteDC(pd.hDC);
  const HDC next = CreateDC("RECORDER", "Test Recorder", "REC:", nullptr);
  EXPECT_EQ(GetDeviceCaps(next, VERTRES), 17 * 300 - 300);
  DeleteDC(next);

  // Started on those blocks, changed and cancelled: nothing changes.
  const HGLOBAL oldNames = pd.hDevNames;
  const HGLOBAL oldMode = pd.hDevMode;
  orvanta::script::Start("click " + Id(rad1) + "\n" + "click " + Id(psh1) + "\n" + "select " +
                         Id(orvanta::detail::kOptionsResolutionId) + " 300 dots per inch\n" +
                         "click 1\n" + "click 2\n");
  pd.Flags = PD_PRINTSETUP;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(pd.hDevNames, oldNames);
  EXPECT_EQ(pd.hDevMode, oldMode);
  EXPECT_EQ(Setting("Orientation"), "Landscape");
  EXPECT_EQ(Setting("Resolution"), "600");

  // OK on the default printer.
  orvanta::script::Start("click " + Id(rad3) + "\nclick 1\n");
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_NE(pd.hDevNames, oldNames);
  const Names chosen = NamesOf(pd.hDevNames);
  EXPECT_EQ(chosen.device, "PDF Printer");
  EXPECT_EQ(chosen.driver, "PDF");
  EXPECT_EQ(chosen.port, "C:\\PDF\\");
  EXPECT_EQ(chosen.flags, DN_DEFAULTPRN);
  GlobalFree(pd.hDevNames);
  GlobalFree(pd.hDevMode);
}

TEST_F(PrintDialogTest, RecordsItRefusesAndTheDefaultStraightAway) {
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_EQ(NamesOf(pd.hDevNames).device, "PDF Printer");
  EXPECT_EQ(NamesOf(pd.hDevNames).flags, DN_DEFAULTPRN);
  EXPECT_EQ(ModeOf(pd.hDevMode).dmPrintQuality, 300);
  struct Case {
    DWORD size;
    DWORD flags;
    DWORD error;
  } const cases[] = {
      {51, PD_PRINTSETUP, CDERR_STRUCTSIZE},
      {sizeof(PRINTDLG), PD_RETURNDEFAULT, PDERR_RETDEFFAILURE},  // blocks given
      {sizeof(PRINTDLG), PD_PRINTSETUP | PD_ENABLESETUPTEMPLATE, CDERR_NOTEMPLATE},
      {sizeof(PRINTDLG), PD_PRINTSETUP | PD_ENABLESETUPHOOK, CDERR_NOHOOK},
      {sizeof(PRINTDLG), 0, PDERR_INITFAILURE},  // the job's Print dialog is not there
  };
  for (const Case& c : cases) {
    PRINTDLG bad = pd;
    bad.lStructSize = c.size;
    bad.Flags = c.flags;
    EXPECT_FALSE(PrintDlg(&bad)) << c.error;
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
  GlobalFree(pd.hDevNames);
  GlobalFree(pd.hDevMode);
}

}  // namespace
