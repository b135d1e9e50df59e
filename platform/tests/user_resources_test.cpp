// Cursors and string resources.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace {

TEST(UserCursors, SystemCursorsAreDistinctAndSetCursorGivesThePrevious) {
  std::set<HCURSOR> seen;
  for (LPCSTR name : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW}) {
    const HCURSOR cursor = LoadCursor(0, name);
    ASSERT_NE(cursor, 0);
    EXPECT_EQ(LoadCursor(0, name), cursor) << "one handle each";
    seen.insert(cursor);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0) << "no such system cursor";
  EXPECT_EQ(LoadCursor(0, "ZOOMCURSOR"), 0);
  const HINSTANCE module = RegisterModule("CURSTEST", nullptr);
  EXPECT_EQ(LoadCursor(module, "ZOOMCURSOR"), 0) << "the module has no such cursor";

  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  const HCURSOR before = SetCursor(arrow);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(module), 0) << "not a cursor";
  EXPECT_EQ(GetCursor(), wait) << "unchanged";
  EXPECT_EQ(SetCursor(0), wait) << "0 hides the cursor";
  EXPECT_EQ(GetCursor(), 0);
  SetCursor(before);
  UnregisterModule(module);
}

const StringResource kStrings[] = {
    {407, "Failure locking bitmap information."},
    {410, "Failure on creating memory context.\nProbably not enough memory."},
    {5, "Caract\xE8res"},
    {6, ""},
};
const ModuleResources kResources{kStrings, 4};

TEST(UserStrings, LoadStringCopiesWhatFitsAndEndsIt) {
  const HINSTANCE module = RegisterModule("STRTEST", &kResources);
  ASSERT_NE(module, 0);
  struct Case {
    UINT id;
    int size;
    std::string expected;
  };
  const std::string long410 = kStrings[1].text;
  for (const Case& c :
       {Case{407, 300, kStrings[0].text}, Case{410, 300, long410},
        Case{410, 8, long410.substr(0, 7)}, Case{410, 2, "F"}, Case{410, 1, ""},
        Case{5, 300, kStrings[2].text}, Case{6, 300, ""}, Case{999, 300, ""},
        Case{407, 36, kStrings[0].text}, Case{407, 35, "Failure locking bitmap information"}}) {
    char buffer[301];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(LoadString(module, c.id, buffer, c.size), static_cast<int>(c.expected.size()))
        << c.id << " in " << c.size;
    EXPECT_EQ(std::string(buffer), c.expected) << c.id << " in " << c.size;
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer";
  }
  char buffer[8] = "XXXXXXX";
  EXPECT_EQ(LoadString(module, 407, buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'X') << "no room, nothing written";
  EXPECT_EQ(LoadString(module, 407, nullptr, 300), 0);
  EXPECT_EQ(LoadString(0x7777, 407, buffer, 8), 0) << "no such module";
  UnregisterModule(module);
  EXPECT_EQ(LoadString(module, 407, buffer, 8), 0) << "module gone";
}

}  // namespace
