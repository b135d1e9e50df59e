#include "phone_number_rules.h"

#include "teldir_test_support.h"

namespace {

using teldir::CheckEntryNumber;
using teldir::CleanDestinationNumber;
using teldir::IsValidEntryNumber;

constexpr char kTypeANumber[] = "Be Sure To Type A Phone Number";
constexpr char kNoDigits[] = "Be Sure To Type A Phone Number\n There are no digits!";
constexpr char kEntryTooLong[] = "There Must Be At Most 25 Digits and Spaces";
constexpr char kDestinationTooLong[] =
    "The phone number is too long.\nThere Must Be At Most 100 Digits and Spaces";
constexpr UINT kStyle = MB_OK | MB_ICONEXCLAMATION;

struct RuleCase {
  std::string input;
  const char* entryMessage;        // nullptr: valid under the entry rule
  const char* destinationMessage;  // nullptr: valid under the destination rule
  std::string cleaned;             // the destination rule's text when valid
};

class NumberRulesTest : public teldir_test::SessionTest {};

std::string Expected(const char* message) {
  return std::string(message) + " | Zelta Telecom Fax Driver | " + std::to_string(kStyle);
}

TEST_F(NumberRulesTest, BothRulesOverTheTableOfInputs) {
  const std::string digits26(26, '7');
  const std::string digits80(80, '8');
  const std::vector<RuleCase> cases{
      {"(0) 12-3", nullptr, nullptr, "0123"},
      {"0,123", nullptr, nullptr, "0,123"},
      {",123", nullptr, kTypeANumber, ""},
      {"!T0,123", nullptr, nullptr, "0,123"},
      {"!P9W12", nullptr, nullptr, "912"},
      {"T012", kTypeANumber, nullptr, "012"},
      {"12!3", kTypeANumber, nullptr, "123"},
      {"!12!3", nullptr, nullptr, "123"},
      {"( ) -", kNoDigits, kNoDigits, ""},
      {digits26, kEntryTooLong, nullptr, digits26},
      {digits80, kEntryTooLong, kDestinationTooLong, ""},
      {"12A4", kTypeANumber, nullptr, "124"},
      {"", kTypeANumber, kTypeANumber, ""},
      {std::string(25, '1'), nullptr, nullptr, std::string(25, '1')},
      {std::string(79, '2'), kEntryTooLong, nullptr, std::string(79, '2')},
      {"!!12", nullptr, nullptr, "12"},
      {"!", kNoDigits, kNoDigits, ""},
      {"1:2", kTypeANumber, nullptr, "12"},
      {"12\t3", kTypeANumber, nullptr, "123"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(IsValidEntryNumber(c.input.c_str()), c.entryMessage == nullptr);
    EXPECT_EQ(teldir_test::SessionTest::MessageCount(), 0u);
    EXPECT_TRUE(orvanta::testing::Beeps().empty());

    EXPECT_EQ(CheckEntryNumber(7, c.input.c_str()), c.entryMessage == nullptr);
    if (c.entryMessage) {
      EXPECT_EQ(orvanta::testing::MessageBoxes().at(0).owner, 7);
      EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
      EXPECT_EQ(OnlyMessage(), Expected(c.entryMessage));
    } else {
      EXPECT_EQ(MessageCount(), 0u);
    }

    char text[128];
    lstrcpy(text, c.input.c_str());
    EXPECT_EQ(CleanDestinationNumber(7, text), c.destinationMessage == nullptr);
    if (c.destinationMessage) {
      EXPECT_EQ(text, c.input) << "a refused number stays as typed";
      EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{0});
      EXPECT_EQ(OnlyMessage(), Expected(c.destinationMessage));
    } else {
      EXPECT_EQ(text, c.cleaned);
      EXPECT_EQ(MessageCount(), 0u);
    }
    orvanta::testing::ClearRecords();
  }
}

TEST_F(NumberRulesTest, NoTextIsAnEmptyNumber) {
  EXPECT_FALSE(IsValidEntryNumber(nullptr));
  EXPECT_FALSE(CheckEntryNumber(0, nullptr));
  EXPECT_EQ(OnlyMessage(), Expected(kTypeANumber));
  EXPECT_FALSE(CleanDestinationNumber(0, nullptr));
  EXPECT_EQ(OnlyMessage(), Expected(kTypeANumber));
}

}  // namespace
