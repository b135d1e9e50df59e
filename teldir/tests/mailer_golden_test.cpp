// The destination dialog as it draws, against a golden picture: after
// Select All the combo boxes are refilled, and nothing of theirs may cover
// the Phone Book group below them. After a deliberate change to the look,
// run once with ORVANTA_REGENERATE_GOLDEN=1, look at the picture in
// golden/ and commit it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dialog_ids.h"
#include "dialog_session.h"
#include "orvanta/snapshot.h"

namespace {

namespace fs = std::filesystem;

using teldir_test::CallerBuffer;
using teldir_test::DialogSessionTest;

// The picture as netpbm's pngtopnm decodes it (header and pixels).
std::string Decoded(const fs::path& png) {
  const fs::path out = png.string() + ".pnm";
  const std::string command =
      "pngtopnm '" + png.string() + "' > '" + out.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::string();
  std::ifstream in(out, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  fs::remove(out);
  return bytes;
}

// The client area of a window as it is on the screen, into a PNG file.
bool WriteClientPng(HWND window, const fs::path& png) {
  RECT r{};
  GetClientRect(window, &r);
  const HDC screen = GetDC(window);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  const bool written = orvanta::WriteBitmapPng(bitmap, png.string());
  DeleteObject(bitmap);
  return written;
}

class MailerGoldenTest : public DialogSessionTest {};

TEST_F(MailerGoldenTest, AfterSelectAll) {
  WriteFile("C:\\TELDIR.PHB",
            "Smith\t12 34\r\nJones\t(0) 5-6\r\n\xC9"
            "cole\t33\r\nZeta\t44\r\n\xC4rger\t55\r\n\x80uro\t66\r\nAdams\t77\r\n");
  const fs::path made = root_ / "mailer_select_all.png";
  Script("click 303\nwait idle");
  Check([&made] {
    const HWND dialog = GetActiveWindow();
    UpdateWindow(dialog);
    return WriteClientPng(dialog, made) ? std::string() : std::string("no picture");
  });
  Script("click 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);

  const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "mailer_select_all.png";
  const char* regenerate = std::getenv("ORVANTA_REGENERATE_GOLDEN");
  if (regenerate != nullptr && std::string(regenerate) == "1") {
    fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden picture; see the top of this file";
  const std::string want = Decoded(golden), got = Decoded(made);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got == want) << "differs from " << golden << "; made " << made;
}

}  // namespace
