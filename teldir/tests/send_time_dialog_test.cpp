// The send-time dialog: its fields from the clock or from an earlier time,
// the arrows and their bounds, every invalid field, and the text written
// at offset 270.
#include "dialog_ids.h"
#include "dialog_session.h"

namespace {

using teldir_test::CallerBuffer;
using teldir_test::DialogSessionTest;
using namespace teldir;

constexpr UINT kStop = MB_OK | MB_ICONHAND;

class SendTimeTest : public DialogSessionTest {
 public:
  // The dialog on its own, as the destination dialog opens it.
  int RunSendTime(CallerBuffer& buffer) {
    return Run([&] {
      return DialogBoxParam(State().instance, "DATETIME", owner_, DATETIMEDLGPROC,
                            reinterpret_cast<LPARAM>(buffer.bytes));
    });
  }
  void ExpectFields(const char* day, const char* month, const char* year, const char* hour,
                    const char* minute) {
    Check([=] {
      return Expect(IDC_DAY, day) + Expect(IDC_MONTH, month) + Expect(IDC_YEAR, year) +
             Expect(IDC_HOUR, hour) + Expect(IDC_MINUTE, minute);
    });
  }
};

TEST_F(SendTimeTest, OpensOnTheClockWhenUrgent) {
  CallerBuffer buffer;
  buffer.SetSendTime("URGENT");
  ExpectFields("03", "05", "1994", "09", "05");
  Script("click 1");
  EXPECT_EQ(RunSendTime(buffer), 1);
  EXPECT_EQ(buffer.SendTime(), "94-05-03-09:05");
  EXPECT_EQ(State().minimumYear, 1994);
  EXPECT_TRUE(buffer.OutsideFieldsIntact());
}

TEST_F(SendTimeTest, OpensOnAnEarlierTimeWithItsCentury) {
  struct Case {
    const char* sendTime;
    const char* fields[5];
  };
  const Case cases[] = {
      {"95-12-31-23:59", {"31", "12", "1995", "23", "59"}},
      {"05-01-02-03:04", {"02", "01", "2005", "03", "04"}},
      {"89-06-07-08:09", {"07", "06", "2089", "08", "09"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sendTime);
    CallerBuffer buffer;
    buffer.SetSendTime(c.sendTime);
    ExpectFields(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4]);
    Script("click 2");
    EXPECT_EQ(RunSendTime(buffer), 0);
    EXPECT_EQ(buffer.SendTime(), c.sendTime);  // Cancel leaves it
    EXPECT_EQ(State().minimumYear, 0);         // only an urgent opening sets it
  }
}

TEST_F(SendTimeTest, ArrowsStopAtTheirBounds) {
  CallerBuffer buffer;
  buffer.SetSendTime("URGENT");  // 03.05.1994 09:05, minimum year 1994
  // Each arrow once: up on day, month, hour; down on year (at its minimum)
  // and twice down on the minute.
  ClickArrow(IDC_DAY_ARROWS, true);
  ClickArrow(IDC_MONTH_ARROWS, true);
  ClickArrow(IDC_YEAR_ARROWS, false);
  ClickArrow(IDC_HOUR_ARROWS, true);
  ClickArrow(IDC_MINUTE_ARROWS, false);
  ExpectFields("04", "06", "1994", "10", "04");
  // At the top and bottom bounds the value stays.
  SetField(IDC_DAY, "31");
  ClickArrow(IDC_DAY_ARROWS, true);
  SetField(IDC_MINUTE, "0");
  ClickArrow(IDC_MINUTE_ARROWS, false);
  SetField(IDC_MONTH, "12");
  ClickArrow(IDC_MONTH_ARROWS, true);
  SetField(IDC_HOUR, "0");
  ClickArrow(IDC_HOUR_ARROWS, false);
  ExpectFields("31", "12", "1994", "00", "00");
  // A value typed out of range goes to the nearer bound with either arrow.
  SetField(IDC_DAY, "45");
  ClickArrow(IDC_DAY_ARROWS, true);
  SetField(IDC_MONTH, "0");
  ClickArrow(IDC_MONTH_ARROWS, false);
  SetField(IDC_YEAR, "1990");
  ClickArrow(IDC_YEAR_ARROWS, true);
  SetField(IDC_MINUTE, "75");
  ClickArrow(IDC_MINUTE_ARROWS, false);
  ExpectFields("31", "01", "1994", "00", "59");
  ClickArrow(IDC_YEAR_ARROWS, true);
  ExpectFields("31", "01", "1995", "00", "59");
  Script("click 1");
  EXPECT_EQ(RunSendTime(buffer), 1);
  EXPECT_EQ(buffer.SendTime(), "95-01-31-00:59");
}

TEST_F(SendTimeTest, EachInvalidFieldIsRefusedWithItsMessage) {
  struct Case {
    int field;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {IDC_DAY, "0", "The day is invalid.\nPlease enter or select another day."},
      {IDC_DAY, "ab", "The day is invalid.\nPlease enter or select another day."},
      {IDC_DAY, "32", "The day is invalid.\nPlease enter or select another day."},
      {IDC_MONTH, "13", "The month is invalid.\nPlease enter or select another month."},
      {IDC_YEAR, "94", "The year is invalid.\nPlease enter or select another year."},
      {IDC_YEAR, "1993", "The year is invalid.\nPlease enter or select another year."},
      {IDC_HOUR, "24", "The hour is invalid.\nPlease enter or select another hour."},
      {IDC_MINUTE, "60", "The minute is invalid.\nPlease enter or select another minute."},
      {IDC_MINUTE, "-1", "The minute is invalid.\nPlease enter or select another minute."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    orvanta::testing::ClearRecords();
    CallerBuffer buffer;
    buffer.SetSendTime("URGENT");
    SetField(c.field, c.typed);
    Script("click 1\nanswer OK");
    const int field = c.field;
    const std::string typed = c.typed;
    // The focus is back on the field, with all of its text selected.
    Check([field, typed] {
      const HWND edit = GetDlgItem(GetActiveWindow(), field);
      if (GetFocus() != edit) return std::string("focus not on the field");
      const DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
      const int length = GetWindowTextLength(edit);
      if (LOWORD(selection) != 0 || HIWORD(selection) != length)
        return std::string("the field's text is not selected");
      return std::string();
    });
    Script("click 2");
    EXPECT_EQ(RunSendTime(buffer), 0);
    EXPECT_EQ(buffer.SendTime(), "URGENT");
    EXPECT_EQ(OnlyMessage(), std::string(c.message) + " | Phone Book | " + std::to_string(kStop));
  }
}

TEST_F(SendTimeTest, DayIsCheckedWithoutTheMonthAndTheYearKeepsTwoDigits) {
  CallerBuffer buffer;
  buffer.SetSendTime("URGENT");
  SetField(IDC_DAY, "31");
  SetField(IDC_MONTH, "2");
  SetField(IDC_YEAR, "2003");
  Script("click 1");
  EXPECT_EQ(RunSendTime(buffer), 1);
  EXPECT_EQ(buffer.SendTime(), "03-02-31-09:05");
}

TEST_F(SendTimeTest, ScratchRecordFailuresHaveTheirBoxes) {
  struct Case {
    orvanta::testing::Fault fault;
    const char* message;
  };
  const Case cases[] = {
      {orvanta::testing::Fault::LocalAlloc, "Erreur sur LocalAlloc dans TELDIR.DLL"},
      {orvanta::testing::Fault::LocalLock, "Erreur sur LocalLock dans TELDIR.DLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    orvanta::testing::ClearRecords();
    CallerBuffer buffer;
    buffer.SetSendTime("URGENT");
    orvanta::testing::InjectFault(c.fault, 0, 1);  // the date's record; the time still reads
    Script("answer OK");
    ExpectFields("00", "00", "00", "09", "05");
    Script("click 2");
    EXPECT_EQ(RunSendTime(buffer), 0);
    orvanta::testing::ClearFaults();
    const auto boxes = orvanta::testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_TRUE(boxes[0].nullCaption);
    EXPECT_EQ(boxes[0].owner, 0);
    EXPECT_EQ(boxes[0].style, MB_OK);
  }
}

// Through the destination dialog: the chosen time reaches the buffer with
// the destination, also when the destination needed a second try.
TEST_F(SendTimeTest, FaxAtTimeSendsAtTheChosenTime) {
  WriteFile("C:\\TELDIR.PHB", "");
  Script("type 123\nclick 301");
  ClickArrow(IDC_HOUR_ARROWS, true);
  Script("click 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), "123");
  EXPECT_EQ(buffer.SendTime(), "94-05-03-10:05");
}

TEST_F(SendTimeTest, ChosenTimeOutlivesAFailedDestinationCheck) {
  WriteFile("C:\\TELDIR.PHB", "");
  Script("type abc\nclick 301");
  ClickArrow(IDC_MINUTE_ARROWS, true);
  Script("click 1\nanswer OK");  // the number has no digits: the dialog stays
  ClickComboField(IDC_NUMBERS);
  Script("key End\nkey Backspace\nkey Backspace\nkey Backspace\ntype 77\nclick 1");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 1);
  EXPECT_EQ(buffer.Destination(), "77");
  EXPECT_EQ(buffer.SendTime(), "94-05-03-09:06");
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Be Sure To Type A Phone Number\n There are no digits!"});
}

TEST_F(SendTimeTest, SecondOpeningStartsFromTheTimeChosenBefore) {
  WriteFile("C:\\TELDIR.PHB", "");
  Script("click 301");
  ClickArrow(IDC_DAY_ARROWS, true);
  Script("click 1\nanswer OK");  // nothing typed yet: the dialog stays
  Script("click 301");
  ExpectFields("04", "05", "1994", "09", "05");
  Script("click 2\nclick 2");
  CallerBuffer buffer;
  EXPECT_EQ(RunTransmissionParams(&buffer), 0);
  EXPECT_EQ(buffer.SendTime(), "94-05-04-09:05");
  EXPECT_EQ(buffer.Destination(), "(old)");
}

}  // namespace
