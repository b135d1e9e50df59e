#include <string>
#include <vector>

#include "phone_book_file.h"
#include "teldir_test_support.h"

namespace {

using teldir::CurrentPhoneBook;
using teldir::LoadBookIntoList;
using teldir::MakeEntryListText;

constexpr int kList = 201;

LRESULT CALLBACK HolderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class ListingTest : public teldir_test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = &HolderProc;
    wc.lpszClassName = "TELDIRLISTHOLDER";
    RegisterClass(&wc);
    holder_ = CreateWindow("TELDIRLISTHOLDER", "", WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
    list_ = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT | LBS_USETABSTOPS, 0, 0, 300, 200,
                         holder_, static_cast<HMENU>(kList), 0, nullptr);
  }
  void TearDown() override {
    DestroyWindow(holder_);
    UnregisterClass("TELDIRLISTHOLDER", 0);
    SessionTest::TearDown();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(list_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[400] = {};
      SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      lines.emplace_back(text);
    }
    return lines;
  }
  // What MakeEntryListText makes of a text, as a string.
  static std::string ListText(const std::string& entry) {
    char text[teldir::kEntryListTextBytes] = {};
    lstrcpy(text, entry.c_str());
    MakeEntryListText(text);
    return text;
  }
  static int Width(const std::string& text) {
    HDC screen = GetDC(0);
    int total = 0;
    for (unsigned char c : text) {
      int w = 0;
      GetCharWidth(screen, c, c, &w);
      total += w;
    }
    ReleaseDC(0, screen);
    return total;
  }
  HWND holder_ = 0;
  HWND list_ = 0;
};

TEST_F(ListingTest, ListTextPadsTheNameToTheNumberColumn) {
  const std::string text = ListText("Smith\t12 34");
  const size_t tab = text.find('\t');
  ASSERT_NE(tab, std::string::npos);
  EXPECT_EQ(text.substr(0, 5), "Smith");
  EXPECT_EQ(text.substr(tab), "\t12 34");
  const std::string padded = text.substr(0, tab);
  EXPECT_EQ(padded.find_first_not_of(' ', 5), std::string::npos) << "only spaces after the name";
  EXPECT_GE(Width(padded), teldir::kListColumnPixels);
  EXPECT_LT(Width(padded.substr(0, padded.size() - 1)), teldir::kListColumnPixels);
}

TEST_F(ListingTest, ListTextCutsAWideNameAndKeepsLongTextsAsTheyAre) {
  const std::string wide(60, 'W');
  const std::string cut = ListText(wide + "\t123");
  const size_t tab = cut.find('\t');
  ASSERT_NE(tab, std::string::npos);
  EXPECT_LT(tab, wide.size());
  EXPECT_EQ(cut.substr(0, tab), wide.substr(0, tab)) << "cut, directly followed by the TAB";
  EXPECT_LT(Width(cut.substr(0, tab)), teldir::kListColumnPixels);
  EXPECT_GE(Width(wide.substr(0, tab + 1)), teldir::kListColumnPixels);
  EXPECT_EQ(cut.substr(tab), "\t123");
  // Characters after the TAB, a second TAB included, are kept.
  EXPECT_EQ(ListText("A\t1\tx").substr(ListText("A\t1\tx").find('\t')), "\t1\tx");

  const std::string tooLong(201, 'a');
  EXPECT_EQ(ListText(tooLong + "\t1"), tooLong + "\t1");
}

TEST_F(ListingTest, ListTextUnpaddedWithABeepWhenTheWidthsCannotBeHad) {
  orvanta::testing::InjectFault(orvanta::testing::Fault::GlobalAlloc);
  EXPECT_EQ(ListText("Smith\t12"), "Smith\t12");
  EXPECT_EQ(orvanta::testing::Beeps(), std::vector<UINT>{1});
  // The next call measures again.
  EXPECT_NE(ListText("Smith\t12"), "Smith\t12");
}

TEST_F(ListingTest, ListsValidEntriesSortedAndSkipsEverythingElse) {
  const std::string longLine = std::string(200, 'L') + "\t123" + std::string(200, 'x');
  WriteFile("C:\\BOOK.PHB",
            "Zebra\t555\r\n"
            "no tab here\r\n"
            "Bad\t12A\r\n" +
                longLine + "\r\n" +
                "Alpha\t123\tremark\r\n"
                "Mid\t(0) 1-2\r\n"
                "Last\t9");
  ASSERT_EQ(LoadBookIntoList(holder_, kList, "C:\\BOOK.PHB"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{ListText("Alpha\t123"), ListText("Last\t9"),
                                               ListText("Mid\t(0) 1-2"), ListText("Zebra\t555")}));
  EXPECT_STREQ(CurrentPhoneBook(), "C:\\BOOK.PHB");
  EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(ListingTest, LinesEndWithCrLfOrACrOrALfAlone) {
  const std::vector<std::string> expected{ListText("Alpha\t1"), ListText("Beta\t2"),
                                          ListText("Gamma\t3")};
  for (const std::string& book :
       {std::string("Gamma\t3\rAlpha\t1\rBeta\t2\r"), std::string("Gamma\t3\nAlpha\t1\nBeta\t2"),
        std::string("Gamma\t3\r\nAlpha\t1\n\rBeta\t2\r")}) {
    SCOPED_TRACE(book);
    WriteFile("C:\\BOOK.PHB", book);
    ASSERT_EQ(LoadBookIntoList(holder_, kList, "C:\\BOOK.PHB"), 0);
    EXPECT_EQ(Lines(), expected);
  }
}

TEST_F(ListingTest, ANulEndsTheBookAndAnEmptyBookListsNothing) {
  WriteFile("C:\\NUL.PHB", std::string("One\t1\r\nTwo\t2\0\r\nThree\t3\r\n", 23));
  ASSERT_EQ(LoadBookIntoList(holder_, kList, "C:\\NUL.PHB"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{ListText("One\t1"), ListText("Two\t2")}));

  WriteFile("C:\\EMPTY.PHB", "");
  EXPECT_EQ(LoadBookIntoList(holder_, kList, "C:\\EMPTY.PHB"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ListingTest, AFailedLoadLeavesTheListAndForgetsTheBook) {
  WriteFile("C:\\BOOK.PHB", "One\t1\r\n");
  ASSERT_EQ(LoadBookIntoList(holder_, kList, "C:\\BOOK.PHB"), 0);
  EXPECT_EQ(LoadBookIntoList(holder_, kList, "C:\\MISSING.PHB"), 3);
  EXPECT_EQ(CurrentPhoneBook(), nullptr);
  EXPECT_EQ(Lines().size(), 1u);

  // Without a path and with no book current, the settings' book is used
  // (and made): FILENAME defaults to C:\TELDIR.PHB.
  EXPECT_EQ(LoadBookIntoList(holder_, kList, nullptr), 0);
  EXPECT_STREQ(CurrentPhoneBook(), "C:\\TELDIR.PHB");
  EXPECT_EQ(ReadFile("C:\\TELDIR.PHB"), "");
  EXPECT_EQ(Setting("PHONE BOOK", "FILENAME"), "C:\\TELDIR.PHB");
  EXPECT_TRUE(Lines().empty());

  // The current book, gone from the disk: result 3 and no book.
  std::filesystem::remove(Host("C:\\TELDIR.PHB"));
  EXPECT_EQ(LoadBookIntoList(holder_, kList, nullptr), 3);
  EXPECT_EQ(CurrentPhoneBook(), nullptr);
}

TEST_F(ListingTest, AFailedOpenOfTheSettingsBookGivesTwo) {
  WriteFile("C:\\TELDIR.PHB", "One\t1\r\n");
  // ResolvePhoneBook's existence check passes; the open for reading fails.
  orvanta::testing::InjectFault(orvanta::testing::Fault::FileOpen, 1);
  EXPECT_EQ(LoadBookIntoList(holder_, kList, nullptr), 2);
  EXPECT_EQ(CurrentPhoneBook(), nullptr);
}

TEST_F(ListingTest, APathLongerThanTheCurrentBookHoldsIsRefused) {
  for (int depth : {150, 900}) {
    std::string path = "C:\\" + std::string(static_cast<size_t>(depth), 'D') + "\\BOOK.PHB";
    EXPECT_EQ(LoadBookIntoList(holder_, kList, path.c_str()), 3);
    EXPECT_EQ(OnlyMessage(),
              "Failure on opening phone book file :\n\"" + path + "\" | Phone Book | 0");
    EXPECT_EQ(CurrentPhoneBook(), nullptr);
  }
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
