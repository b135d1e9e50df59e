#include <string>

#include "phone_book_file.h"
#include "teldir_test_support.h"

namespace {

using orvanta::testing::Fault;
using orvanta::testing::InjectFault;
using teldir::AddEntry;
using teldir::BookChange;
using teldir::CopyFileOver;
using teldir::DeleteEntry;
using teldir::FindEntry;
using teldir::FindResult;
using teldir::ReplaceEntry;
using teldir::SetCurrentPhoneBook;
using teldir::TrimSpaces;

constexpr char kBook[] = "C:\\BOOK.PHB";
const std::string kOpenFailure =
    "Failure on opening phone book file :\n\"C:\\BOOK.PHB\" | Phone Book | 0";
const std::string kNotFound =
    "Phone book entry not found.\nUnable to delete entry. | Phone Book | 0";
const std::string kScratchFailure =
    "Failure on opening temporary file.\nUnable to delete entry. | Phone Book | 0";
const std::string kCopyFailure =
    "File copy failure.\nUnable to update the phone book file.\nUnable to delete entry. | Phone "
    "Book | 0";

class BookTest : public teldir_test::SessionTest {
 protected:
  void UseBook(const std::string& bytes) {
    WriteFile(kBook, bytes);
    ASSERT_TRUE(SetCurrentPhoneBook(kBook));
  }
  std::string Book() const { return ReadFile(kBook).value_or("<missing>"); }
  BookChange Add(std::string name, const char* number) {
    char text[400];
    lstrcpy(text, name.c_str());
    return AddEntry(0, text, number);
  }
  BookChange Delete(std::string name) {
    char text[400];
    lstrcpy(text, name.c_str());
    return DeleteEntry(0, text);
  }
  // Scratch files left beside the book or in the temporary directory.
  int ScratchFiles() const {
    int n = 0;
    for (const std::filesystem::path& folder : {root_ / "drive_c", root_ / "drive_c" / "TEMP"}) {
      if (!std::filesystem::exists(folder)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        n += name.rfind("~TPX", 0) == 0 || name.rfind("~ORV", 0) == 0;
      }
    }
    return n;
  }
};

struct Found {
  FindResult result;
  std::string name;
  std::string number;
};

Found Find(std::string searched) {
  char text[400];
  lstrcpy(text, searched.c_str());
  char name[teldir::kNameChars + 1] = "-";
  char number[teldir::kFoundNumberChars + 1] = "-";
  const FindResult result = FindEntry(text, name, number);
  return {result, name, number};
}

TEST(TrimSpacesTest, TrimsOnlySpacesOfTextsUpTo150Characters) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"  Smith  ", "Smith"},
      {"\tSmith ", "\tSmith"},
      {"   ", ""},
      {"", ""},
      {"a b", "a b"},
      {std::string(" ") + std::string(149, 'x'), std::string(149, 'x')},
      {std::string(" ") + std::string(150, 'x'), std::string(" ") + std::string(150, 'x')},
  };
  for (const auto& [input, expected] : cases) {
    char text[200];
    lstrcpy(text, input.c_str());
    TrimSpaces(text);
    EXPECT_EQ(text, expected) << "[" << input << "]";
  }
}

TEST_F(BookTest, FindMatchesTheNameOrElseTheFirstThatBeginsWithIt) {
  UseBook("no tab\r\n  Smithson  \t0123\tremark\r\nSmith\t456\r\nSmithers\t789\r\n");
  Found f = Find(" Smith ");
  EXPECT_EQ(f.result, FindResult::Found);
  EXPECT_EQ(f.name, "Smith") << "the name itself, though Smithson comes first";
  EXPECT_EQ(f.number, "456");
  f = Find("Smi");
  EXPECT_EQ(f.name, "Smithson") << "no entry is called Smi: the first that begins with it";
  EXPECT_EQ(f.number, "0123");
  EXPECT_EQ(Find("Smithson").name, "Smithson");
  EXPECT_EQ(Find("Smithers").number, "789");
  EXPECT_EQ(Find("smith").result, FindResult::NotFound) << "compared with case";
  EXPECT_EQ(Find("no tab").result, FindResult::NotFound);
  EXPECT_EQ(Find("   ").result, FindResult::NotFound);
  EXPECT_EQ(Find("").result, FindResult::NotFound);
  Found missing = Find("Jones");
  EXPECT_EQ(missing.result, FindResult::NotFound);
  EXPECT_EQ(missing.name, "-") << "outputs untouched when nothing is found";

  SetCurrentPhoneBook(nullptr);
  EXPECT_EQ(Find("Smith").result, FindResult::NoBook);
  SetCurrentPhoneBook("C:\\NONE.PHB");
  EXPECT_EQ(Find("Smith").result, FindResult::NoBook);
}

TEST_F(BookTest, FindSkipsLongLinesAndStopsAtANul) {
  UseBook(std::string(100, 'A') + "\t1" + std::string(300, ' ') + "\r\n" + "Abe\t2\r\n" +
          std::string("Ann\t3\0Amy\t4\r\n", 12));
  EXPECT_EQ(Find("A").name, "Abe");
  EXPECT_EQ(Find("Ann").number, "3");
  EXPECT_EQ(Find("Amy").result, FindResult::NotFound);

  UseBook(std::string(657, 'k') + "\r\nSue\t4\r\n");
  EXPECT_EQ(Find("Sue").number, "4");
}

TEST_F(BookTest, AddAppendsATrimmedLineOnALineOfItsOwn) {
  UseBook("Smith\t12\r\nLast\t3");
  EXPECT_EQ(Add("  Jones  ", "0 12-3"), BookChange::Done);
  EXPECT_EQ(Book(), "Smith\t12\r\nLast\t3\r\nJones\t0 12-3\r\n")
      << "a last line without its end is ended first";
  EXPECT_EQ(Add("Smithson", "9"), BookChange::Done) << "Smith in the book does not refuse Smithson";
  EXPECT_EQ(MessageCount(), 0u);

  // Lines that end with a CR or a LF alone are ended already.
  for (const std::string& before : {std::string(), std::string("Ann\t1\r"), std::string("Ann\t1\n"),
                                    std::string("Ann\t1\r\n")}) {
    WriteFile(kBook, before);
    EXPECT_EQ(Add("Bob", "2"), BookChange::Done);
    EXPECT_EQ(Book(), before + "Bob\t2\r\n");
  }
}

// A NUL ends the book for every reader: the entry is added before it, so
// that it is found and listed, and every byte from the NUL on is kept.
TEST_F(BookTest, AddPutsTheEntryBeforeANulThatEndsTheBook) {
  const std::string tail = std::string("\0Old\t9\r\n", 8);
  for (const std::string& before :
       {std::string(), std::string("Ann\t1\r\n"), std::string("Ann\t1")}) {
    SCOPED_TRACE(before);
    UseBook(before + tail);
    EXPECT_EQ(Add("Bob", "2"), BookChange::Done);
    const std::string ended = before.empty() || before.back() == '\n' ? before : before + "\r\n";
    EXPECT_EQ(Book(), ended + "Bob\t2\r\n" + tail);
    EXPECT_EQ(Find("Bob").number, "2");
    EXPECT_EQ(Find("Old").result, FindResult::NotFound) << "still after the NUL";
    EXPECT_EQ(ScratchFiles(), 0);
  }
  EXPECT_EQ(MessageCount(), 0u);

  // A failed rewrite leaves the book as it was.
  UseBook("Ann\t1\r\n" + tail);
  InjectFault(Fault::FileWrite);
  EXPECT_EQ(Add("Bob", "2"), BookChange::Failed);
  EXPECT_EQ(OnlyMessage(),
            "Failure on writing phone book file :\n\"C:\\BOOK.PHB\" | Phone Book | 0");
  EXPECT_EQ(Book(), "Ann\t1\r\n" + tail);
  EXPECT_EQ(ScratchFiles(), 0);
}

TEST_F(BookTest, AddRefusesANameThatAnEntryBeginsWith) {
  UseBook("Smithson\t1\r\n");
  char name[] = "  Smith ";
  EXPECT_EQ(AddEntry(0, name, "2"), BookChange::Failed);
  EXPECT_STREQ(name, "Smith") << "trimmed in the caller's text";
  EXPECT_EQ(OnlyMessage(),
            "The name \"Smith\" already exists in the phone book.\nThe first twenty caracters "
            "must be unique. | Phone Book | " +
                std::to_string(MB_ICONHAND));
  EXPECT_EQ(Book(), "Smithson\t1\r\n");
}

TEST_F(BookTest, AddRefusesTextThatWouldBreakTheFormat) {
  const std::string original = "Ann\t1\r\n";
  UseBook(original);
  const std::string badCharacters =
      "Names and numbers may not contain tabs or line breaks.\nUnable to add entry. | Phone Book "
      "| " +
      std::to_string(MB_ICONHAND);
  const std::string badLength =
      "The name must have 1 to 199 characters\nand the number at most 78.\nUnable to add entry. | "
      "Phone Book | " +
      std::to_string(MB_ICONHAND);
  const std::vector<std::tuple<std::string, std::string, std::string>> cases{
      {"Tab\tName", "1", badCharacters},
      {"Line\r\nBreak", "1", badCharacters},
      {"Bob", "1\t2", badCharacters},
      {"Bob", "1\n", badCharacters},
      {"   ", "1", badLength},
      {std::string(200, 'n'), "1", badLength},
      {"Bob", std::string(79, '1'), badLength},
  };
  for (const auto& [name, number, message] : cases) {
    EXPECT_EQ(Add(name, number.c_str()), BookChange::Failed) << name;
    EXPECT_EQ(OnlyMessage(), message) << name;
  }
  EXPECT_EQ(Book(), original);
  EXPECT_EQ(Add(std::string(199, 'n'), std::string(78, '1').c_str()), BookChange::Done)
      << "the longest fields";
}

TEST_F(BookTest, AddWithoutABookOrWhenTheBookCannotBeOpened) {
  EXPECT_EQ(Add("Ann", "1"), BookChange::NoBook);
  EXPECT_EQ(MessageCount(), 0u);
  UseBook("Ann\t1\r\n");
  InjectFault(Fault::FileOpen, 1);  // FindEntry's open passes, the one for writing fails
  EXPECT_EQ(Add("Bob", "2"), BookChange::Failed);
  EXPECT_EQ(OnlyMessage(), kOpenFailure);
  EXPECT_EQ(Book(), "Ann\t1\r\n");
}

TEST_F(BookTest, AFailedAppendLeavesTheBookAsItWas) {
  UseBook("Ann\t1\r\n");
  InjectFault(Fault::FileWrite);
  EXPECT_EQ(Add("Bob", "2"), BookChange::Failed);
  EXPECT_EQ(OnlyMessage(),
            "Failure on writing phone book file :\n\"C:\\BOOK.PHB\" | Phone Book | 0");
  EXPECT_EQ(Book(), "Ann\t1\r\n");
}

TEST_F(BookTest, DeleteRemovesTheFirstMatchingLineAndKeepsEveryOtherByte) {
  const std::string longLine = std::string(100, 'S') + "\t1" + std::string(300, '-') + "\r\n";
  // Its CR is the last byte of the second window of the line.
  const std::string crAtWindowEnd = std::string(657, 'k') + "\r\n";
  struct Case {
    std::string before;
    std::string name;
    std::string after;
  };
  // A line of 328 characters that a CR alone ends.
  const std::string crAlone = std::string(320, 'n') + "\t1234567\r";
  const std::vector<Case> cases{
      {"Ann\t1\r\nnote without tab\r\nSmithson\t2\r\nSmith\t3\r\n", " Smith ",
       "Ann\t1\r\nnote without tab\r\nSmithson\t2\r\n"},
      {"Ann\t1\r\nnote without tab\r\nSmithson\t2\r\nSmith\t3\r\n", "Smi",
       "Ann\t1\r\nnote without tab\r\nSmith\t3\r\n"},
      // Lines ended by a CR or a LF alone, or both kinds mixed.
      {"Alpha\t1\rBeta\t2\rGamma\t3\r", "Beta", "Alpha\t1\rGamma\t3\r"},
      {"Alpha\t1\rBeta\t2\rGamma\t3", "Gamma", "Alpha\t1\rBeta\t2\r"},
      {"Alpha\t1\nBeta\t2\nGamma\t3\n", "Alpha", "Beta\t2\nGamma\t3\n"},
      {"A\t1\r\nB\t2\rC\t3\nD\t4\n\rE\t5", "C", "A\t1\r\nB\t2\rD\t4\n\rE\t5"},
      {"A\t1\r\nB\t2\rC\t3\nD\t4\n\rE\t5", "E", "A\t1\r\nB\t2\rC\t3\nD\t4\n\r"},
      {crAlone + "Sue\t4\r", "Sue", crAlone},
      {crAlone + "Sue\t4\r", std::string(150, 'n'), "Sue\t4\r"},
      {"Ann\t1\r\n", "Ann", ""},
      {"Ann\t1\r\nBob\t2", "Bob", "Ann\t1\r\n"},
      {"Ann\t1\r\nBob\t2", "Ann", "Bob\t2"},
      {"Ann\t1\r\nBob\t2\r\nx", "Ann", "Bob\t2\r\nx"},
      {"Ann\t1\r\nBob\t2\r\nx", "Bob", "Ann\t1\r\nx"},
      {longLine + "Sue\t4\r\n", "S", longLine},
      {crAtWindowEnd + "Sue\t4\r\nSam\t5\r\n", "Sue", crAtWindowEnd + "Sam\t5\r\n"},
      {std::string(328, 'n') + "\r\nSue\t4\r\nSam\t5\r\n", "Sam",
       std::string(328, 'n') + "\r\nSue\t4\r\n"},
      // The line FindEntry finds: names compare trimmed.
      {" Pat\t5\r\nPat\t6\r\n", "Pat", "Pat\t6\r\n"},
      {std::string("Ann\t1\r\nBob\t2\0tail", 17), "Ann", std::string("Bob\t2\0tail", 10)},
      {std::string("Ann\t1\r\nBob\t2\0tail", 17), "Bob", std::string("Ann\t1\r\n\0tail", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    UseBook(c.before);
    EXPECT_EQ(Delete(c.name), BookChange::Done);
    EXPECT_EQ(Book(), c.after);
    EXPECT_EQ(MessageCount(), 0u);
    EXPECT_EQ(ScratchFiles(), 0);
  }
}

TEST_F(BookTest, DeleteOfANameNoEntryBeginsWithChangesNothing) {
  const std::string original = std::string("Ann\t1\r\nno tab\r\nBob\t2\0Cy\t3\r\n", 27);
  for (const char* name : {"Jones", "", "   ", "no tab", "Cy", "ann"}) {
    UseBook(original);
    EXPECT_EQ(Delete(name), BookChange::Failed) << name;
    EXPECT_EQ(OnlyMessage(), kNotFound) << name;
    EXPECT_EQ(Book(), original);
    EXPECT_EQ(ScratchFiles(), 0);
  }
  SetCurrentPhoneBook(nullptr);
  EXPECT_EQ(Delete("Ann"), BookChange::NoBook);
  EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(BookTest, DeleteFailuresShowTheirMessageAndLeaveTheBookIntact) {
  const std::string original = "Ann\t1\r\nBob\t2\r\nCy\t3\r\n";
  struct Case {
    Fault fault;
    int skip;
    std::string message;
  };
  const std::vector<Case> cases{
      {Fault::FileOpen, 0, kOpenFailure},     // the book
      {Fault::FileRead, 0, kCopyFailure},     // looking the entry up
      {Fault::FileOpen, 1, kScratchFailure},  // the new book beside it
      {Fault::FileRead, 1, kCopyFailure},     // copying the lines before the entry
      {Fault::FileWrite, 0, kCopyFailure},
      {Fault::FileWrite, 1, kCopyFailure},  // the lines after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    UseBook(original);
    InjectFault(c.fault, c.skip);
    EXPECT_EQ(Delete("Bob"), BookChange::Failed);
    EXPECT_EQ(OnlyMessage(), c.message);
    EXPECT_EQ(Book(), original);
    EXPECT_EQ(ScratchFiles(), 0);
    orvanta::testing::ClearFaults();
  }
}

// Whatever single call fails, a book is either as before or exactly as the
// operation would have left it.
TEST_F(BookTest, NoSingleFailureCorruptsTheBook) {
  const std::string original =
      std::string("Ann\t1\r\nno tab\r\nBob\t2\r\n") + std::string(400, 'z') + "\r\nCy\t3";
  const std::string deleted =
      std::string("Ann\t1\r\nno tab\r\n") + std::string(400, 'z') + "\r\nCy\t3";
  const std::string replaced = deleted + "\r\nBea\t4\r\n";
  for (Fault fault : {Fault::FileOpen, Fault::FileRead, Fault::FileWrite, Fault::GlobalAlloc,
                      Fault::GlobalLock}) {
    for (int skip = 0; skip < 12; ++skip) {
      SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + "/" + std::to_string(skip));
      UseBook(original);
      std::filesystem::remove_all(root_ / "drive_c" / "TEMP");
      InjectFault(fault, skip);
      char oldName[] = "Bob";
      char newName[] = "Bea";
      const bool replacedNow = ReplaceEntry(0, oldName, newName, "4");
      orvanta::testing::ClearFaults();
      const std::string book = Book();
      if (replacedNow)
        EXPECT_EQ(book, replaced);
      else
        EXPECT_TRUE(book == original || book == deleted) << book;
      // Only a failed removal itself leaves the scratch file behind.
      EXPECT_LE(ScratchFiles(), fault == Fault::FileOpen ? 1 : 0);
      EXPECT_EQ(orvanta::testing::OpenFileCount(), 0);
      orvanta::testing::ClearRecords();
    }
  }
}

TEST_F(BookTest, ReplaceDeletesThenAdds) {
  UseBook("Smith\t1\r\nSmithers\t2\r\nAnn\t3\r\n");
  char oldName[] = "Smith";
  char newName[] = "Smythe";
  EXPECT_TRUE(ReplaceEntry(0, oldName, newName, "9"));
  EXPECT_EQ(Book(), "Smithers\t2\r\nAnn\t3\r\nSmythe\t9\r\n");

  // Smi is refused once Smith is gone, since Smithers begins with it: the
  // old entry stays deleted.
  UseBook("Smith\t1\r\nSmithers\t2\r\n");
  char smith[] = "Smith";
  char smi[] = "Smi";
  EXPECT_FALSE(ReplaceEntry(0, smith, smi, "5"));
  EXPECT_EQ(Book(), "Smithers\t2\r\n");
  EXPECT_NE(OnlyMessage().find("The name \"Smi\" already exists"), std::string::npos);

  // A new entry that would break the format is refused before anything is deleted.
  UseBook("Ann\t1\r\n");
  char ann[] = "Ann";
  char broken[] = "A\tB";
  EXPECT_FALSE(ReplaceEntry(0, ann, broken, "5"));
  EXPECT_EQ(Book(), "Ann\t1\r\n");
  EXPECT_EQ(MessageCount(), 1u);
}

TEST_F(BookTest, CopyFileOverCopiesEveryByte) {
  for (const std::string& bytes :
       {std::string(), std::string("x"), std::string("ab\0c", 4), std::string(70000, 'q')}) {
    WriteFile("C:\\SOURCE.TXT", bytes);
    WriteFile("C:\\TARGET.TXT", "previous content");
    EXPECT_TRUE(CopyFileOver("C:\\SOURCE.TXT", "C:\\TARGET.TXT"));
    EXPECT_EQ(ReadFile("C:\\TARGET.TXT"), bytes);
  }
  EXPECT_FALSE(CopyFileOver("C:\\MISSING.TXT", "C:\\TARGET.TXT"));
  EXPECT_TRUE(CopyFileOver("C:\\SOURCE.TXT", "C:\\NEW.TXT")) << "a missing target is made";
  EXPECT_EQ(orvanta::testing::LiveGlobalBlocks(), 0);
}

}  // namespace
