// The Open dialog as it looks on the desktop, compared pixel for pixel with
// tests/golden/commdlg_open.png (through netpbm). After a deliberate change
// to its look, run once with ORVANTA_REGENERATE_GOLDEN=1, look at the
// picture and commit it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orvanta/script.h"
#include "window_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace window_test;

RECT& DialogRect() {
  static RECT rect{};
  return rect;
}

UINT CALLBACK RememberPlace(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) GetWindowRect(dialog, &DialogRect());
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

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
  ASSERT_TRUE(Shell(
      "pngtopnm '" + desktop.string() + "' | pnmcut -left " + std::to_string(r.left) + " -top " +
      std::to_string(r.top) + " -width " + std::to_string(r.right - r.left) + " -height " +
      std::to_string(r.bottom - r.top) + " | pnmtopng > '" + made.string() + "' 2>/dev/null"));
  const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "commdlg_open.png";
  const char* regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN");
  if (regenerate != nullptr && std::string(regenerate) == "1") {
    fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden picture; see the top of this file";
  ASSERT_TRUE(Shell("pngtopnm '" + made.string() + "' > '" + (dir / "made.pnm").string() + "'"));
  ASSERT_TRUE(
      Shell("pngtopnm '" + golden.string() + "' > '" + (dir / "golden.pnm").string() + "'"));
  EXPECT_TRUE(Slurp(dir / "made.pnm") == Slurp(dir / "golden.pnm"))
      << "differs from " << golden << "; made " << made;
}

}  // namespace
