// The Open dialog as it looks on the desktop, compared pixel for pixel with
// tests/golden/commdlg_open.png (through netpbm). After a deliberate change
// to its look, run once with ORVANTA_REGENERATE_GOLDEN=1, look at the
// picture and commit it.
#include <filesystem>
#include <string>

#include "golden_picture.h"
#include "orvanta/script.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace window_test;

using golden_picture::DialogRect;
using golden_picture::RememberPlace;

class FileDialogGoldenTest : public WindowTest {};

TEST_F(FileDialogGoldenTest, OpenDialogMatchesGoldenPicture) {
  // A folder with a few files and folders, known names only.
  _chdir("C:\\");
  const char* const files[] = {"C:\\CDLOOK\\fax1.tif", "C:\\CDLOOK\\fax2.tif",
                               "C:\\CDLOOK\\readme.txt"};
  const char* const folders[] = {"C:\\CDLOOK\\INBOX", "C:\\CDLOOK\\SENT"};
  _mkdir("C:\\CDLOOK");
  for (const char* folder : folders) _mkdir(folder);
  for (const char* file : files) _lclose(_lcreat(file, 0));
  ASSERT_EQ(_chdir("C:\\CDLOOK"), 0);

  const fs::path dir = fs::path(::testing::TempDir()) / "commdlg-golden";
  fs::create_directories(dir);
  const fs::path desktop = dir / "desktop.png";
  orvanta::script::Start("snapshot " + desktop.string() + "\nclick 2\n");
  char name[256] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "TIFF Files(*.TIF)\0*.tif\0T4 Files(*.T4)\0*.t4\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
  ofn.lpfnHook = RememberPlace;
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  for (const char* file : files) _unlink(file);
  for (const char* folder : folders) _rmdir(folder);
  _chdir("C:\\");
  _rmdir("C:\\CDLOOK");

  const RECT r = DialogRect();
  ASSERT_GT(r.right, r.left);
  const fs::path made = dir / "commdlg_open.png";
  ASSERT_TRUE(golden_picture::CutPng(desktop, r, made));
  const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "commdlg_open.png";
  golden_picture::ExpectSameAsGolden(made, golden);
}

}  // namespace
