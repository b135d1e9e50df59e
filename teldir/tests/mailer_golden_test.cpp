// The destination dialog as it draws, against a golden picture: after
// Select All the combo boxes are refilled, and nothing of theirs may cover
// the Phone Book group below them. After a deliberate change to the look,
// run once with ORVANTA_REGENERATE_GOLDEN=1, look at the picture in
// golden/ and commit it.
#include <filesystem>

#include "dialog_ids.h"
#include "dialog_session.h"
#include "platform/tests/golden_picture.h"

namespace {

namespace fs = std::filesystem;

using teldir_test::CallerBuffer;
using teldir_test::DialogSessionTest;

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
    return golden_picture::WritePng(golden_picture::ClientBitmap(dialog), made)
               ? std::string()
               : std::string("no picture");
  });
  Script("click 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);

  const fs::path golden = fs::path(__FILE__).parent_path() / "golden" / "mailer_select_all.png";
  golden_picture::ExpectSameAsGolden(made, golden);
}

}  // namespace
