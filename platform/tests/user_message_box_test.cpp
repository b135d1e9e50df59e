// Message boxes and beeps: what is recorded, what a box answers, and the
// echo to stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

namespace t = orvanta::testing;

class UserMessageBox : public ::testing::Test {
 protected:
  void SetUp() override { t::ClearRecords(); }
  void TearDown() override {
    t::ClearRecords();
    unsetenv("ORVANTA_MESSAGEBOX_STDERR");
  }
};

TEST_F(UserMessageBox, RecordsEveryBoxAsShown) {
  EXPECT_EQ(MessageBox(0x42, "Failure on creating bitmap.\nProbably not enough memory.", "ZELTA",
                       MB_OK | MB_ICONEXCLAMATION),
            IDOK);
  const char latin[] = "Caract\xE8re \xE9trange";
  EXPECT_EQ(MessageBox(0, latin, nullptr, MB_YESNO), IDYES);
  MessageBeep(MB_ICONHAND);
  MessageBeep(0);

  const auto boxes = t::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].owner, 0x42);
  EXPECT_EQ(boxes[0].text, "Failure on creating bitmap.\nProbably not enough memory.");
  EXPECT_EQ(boxes[0].caption, "ZELTA");
  EXPECT_FALSE(boxes[0].nullCaption);
  EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(boxes[1].text, latin) << "bytes kept as they are";
  EXPECT_TRUE(boxes[1].nullCaption);
  EXPECT_EQ(boxes[1].caption, "");
  EXPECT_EQ(t::Beeps(), (std::vector<UINT>{MB_ICONHAND, 0}));

  t::ClearRecords();
  EXPECT_TRUE(t::MessageBoxes().empty());
  EXPECT_TRUE(t::Beeps().empty());
}

TEST_F(UserMessageBox, AnswersQueuedFirstThenTheFirstButton) {
  struct Case {
    UINT style;
    int firstButton;
  };
  for (const Case& c :
       {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDOK}, Case{MB_ABORTRETRYIGNORE, IDABORT},
        Case{MB_YESNOCANCEL, IDYES}, Case{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDYES},
        Case{MB_RETRYCANCEL, IDRETRY}})
    EXPECT_EQ(MessageBox(0, "?", "Q", c.style), c.firstButton) << c.style;

  t::QueueMessageBoxAnswer(IDNO);
  t::QueueMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBox(0, "a", "Q", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(MessageBox(0, "b", "Q", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBox(0, "c", "Q", MB_YESNOCANCEL), IDYES) << "queue used up";

  t::QueueMessageBoxAnswer(IDIGNORE);
  t::ClearRecords();
  EXPECT_EQ(MessageBox(0, "d", "Q", MB_ABORTRETRYIGNORE), IDABORT) << "cleared with the records";
}

TEST_F(UserMessageBox, EchoesToStderrWhenAsked) {
  const char text[] = "Failure locking bitmap information.\n\xC9t\xE9";
  ::testing::internal::CaptureStderr();
  MessageBox(0, text, "ZELTA", MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "silent by default";

  setenv("ORVANTA_MESSAGEBOX_STDERR", "1", 1);
  ::testing::internal::CaptureStderr();
  MessageBox(0, text, "ZELTA", MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("ZELTA: ") + text + "\n");
}

}  // namespace
