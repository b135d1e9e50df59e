// The kernel's string functions, wsprintf, and the tick count.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "win16/kernel.h"

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[1100];
  const int written = wsprintf(buffer, format, args...);
  EXPECT_EQ(written, static_cast<int>(std::strlen(buffer))) << format;
  return buffer;
}

TEST(KernelStrings, CopyConcatenateAndLength) {
  char buffer[16] = "xxxxxxxxxxxxxxx";
  EXPECT_EQ(lstrcpy(buffer, "fax"), buffer);
  EXPECT_EQ(lstrcat(buffer, ".TIF"), buffer);
  EXPECT_STREQ(buffer, "fax.TIF");
  EXPECT_EQ(lstrlen(buffer), 7);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcpy(nullptr, "a"), nullptr);
  EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr);
  EXPECT_EQ(lstrcat(buffer, nullptr), nullptr);
  EXPECT_STREQ(buffer, "fax.TIF");
}

TEST(KernelStrings, CopyWithSizeAlwaysTerminates) {
  struct Case {
    int size;
    const char* expected;
  };
  for (const Case& c : {Case{10, "hello"}, Case{6, "hello"}, Case{5, "hell"}, Case{2, "h"},
                        Case{1, ""}, Case{0, "untouched"}, Case{-3, "untouched"}}) {
    SCOPED_TRACE(c.size);
    char buffer[16] = "untouched";
    EXPECT_EQ(lstrcpyn(buffer, "hello", c.size), buffer);
    EXPECT_STREQ(buffer, c.expected);
  }
  // The source is read no further than the size allows.
  const char unterminated[3] = {'a', 'b', 'c'};
  char buffer[8];
  lstrcpyn(buffer, unterminated, 3);
  EXPECT_STREQ(buffer, "ab");
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(KernelStrings, Comparisons) {
  struct Case {
    const char* a;
    const char* b;
    int exact;
    int folded;
  };
  // lstrcmp tells case apart only where the letters are the same, small
  // letters first.
  for (const Case& c : {Case{"abc", "abc", 0, 0}, Case{"abc", "ABC", -1, 0}, Case{"a", "b", -1, -1},
                        Case{"ab", "a", 1, 1}, Case{"", "a", -1, -1}, Case{"B", "a", 1, 1},
                        Case{"Ab", "aC", -1, -1}, Case{"\xE9t\xE9", "\xC9T\xC9", -1, 0},
                        Case{"\xFF", "\x9F", -1, 0}, Case{"\xE9", "z", -1, -1},
                        Case{nullptr, "", 0, 0}, Case{nullptr, "a", -1, -1}}) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + c.b);
    EXPECT_EQ(Sign(lstrcmp(c.a, c.b)), c.exact);
    EXPECT_EQ(Sign(lstrcmp(c.b, c.a)), -c.exact);
    EXPECT_EQ(Sign(lstrcmpi(c.a, c.b)), c.folded);
    EXPECT_EQ(Sign(lstrcmpi(c.b, c.a)), -c.folded);
  }
}

TEST(KernelStrings, AccentedLettersSortBesideTheirBaseLetters) {
  // Ascending for lstrcmpi and lstrcmp alike: signs, digits, then letters;
  // an accent counts only where the letters are the same (plain, acute,
  // grave, circumflex, diaeresis, tilde, ring, cedilla, stroke, caron, ...);
  // ligatures as their two letters.
  const std::vector<std::string> sorted{" lead",
                                        "-dash",
                                        "\x80"
                                        "uro",
                                        "0800",
                                        "2nd",
                                        "\xB2nd",
                                        "a",
                                        "Aeon",
                                        "\xC6on",
                                        "Af",
                                        "Arger",
                                        "\xC4rger",
                                        "Arh",
                                        "e",
                                        "\xE9",
                                        "\xE8",
                                        "\xEA",
                                        "\xEB",
                                        "Ecole",
                                        "\xC9"
                                        "cole",
                                        "\xC8"
                                        "cole",
                                        "Ecolf",
                                        "f",
                                        "Nino",
                                        "Ni\xF1o",
                                        "Nio",
                                        "Ore",
                                        "\xD8re",
                                        "Orf",
                                        "Sanchez",
                                        "\x8A"
                                        "anchez",
                                        "Sb",
                                        "Strasse",
                                        "Stra\xDF"
                                        "e",
                                        "Strat",
                                        "Thor",
                                        "\xDEor",
                                        "Tia",
                                        "Yves",
                                        "\xDDves",
                                        "\x9Fves",
                                        "Yvf",
                                        "zeta",
                                        "Zoe",
                                        "Zo\xEB",
                                        "Zz"};
  for (size_t i = 0; i < sorted.size(); ++i) {
    for (size_t j = i + 1; j < sorted.size(); ++j) {
      SCOPED_TRACE(std::to_string(i) + " before " + std::to_string(j));
      EXPECT_LT(lstrcmpi(sorted[i].c_str(), sorted[j].c_str()), 0);
      EXPECT_GT(lstrcmpi(sorted[j].c_str(), sorted[i].c_str()), 0);
      EXPECT_LT(lstrcmp(sorted[i].c_str(), sorted[j].c_str()), 0);
      EXPECT_GT(lstrcmp(sorted[j].c_str(), sorted[i].c_str()), 0);
    }
  }
}

TEST(KernelStrings, OnlyTheSameTextComparesEqual) {
  // lstrcmpi: the same once in capitals; lstrcmp: the same bytes. Every
  // pair of characters, each before a common tail.
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      char a[3] = {static_cast<char>(x), 'q', '\0'};
      char b[3] = {static_cast<char>(y), 'q', '\0'};
      char upperA[3], upperB[3];
      lstrcpy(upperA, a);
      lstrcpy(upperB, b);
      AnsiUpper(upperA);
      AnsiUpper(upperB);
      const bool sameUpper = upperA[0] == upperB[0];
      ASSERT_EQ(lstrcmpi(a, b) == 0, sameUpper) << x << " " << y;
      ASSERT_EQ(lstrcmp(a, b) == 0, x == y) << x << " " << y;
      ASSERT_EQ(Sign(lstrcmpi(a, b)), -Sign(lstrcmpi(b, a))) << x << " " << y;
      ASSERT_EQ(Sign(lstrcmp(a, b)), -Sign(lstrcmp(b, a))) << x << " " << y;
    }
  }
}

TEST(KernelStrings, CaseMappingOverWindows1252) {
  struct Case {
    unsigned char lower, upper;
  };
  const Case pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE9, 0xC9},
                        {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFE, 0xDE}, {0x9A, 0x8A},
                        {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
  for (const Case& c : pairs) {
    SCOPED_TRACE(static_cast<int>(c.lower));
    char text[3] = {static_cast<char>(c.lower), static_cast<char>(c.upper), '\0'};
    AnsiUpper(text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), c.upper);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), c.upper);
    AnsiLower(text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), c.lower);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), c.lower);
  }
  // Signs, digits and letters without a counterpart in the code page stay.
  std::string unchanged = "0@[`{\xF7\xD7\xDF\xB5\xAA\x83";
  std::string text = unchanged;
  EXPECT_EQ(AnsiUpper(text.data()), text.data());
  EXPECT_EQ(text, unchanged);
  AnsiLower(text.data());
  EXPECT_EQ(text, unchanged);
  EXPECT_EQ(AnsiUpper(nullptr), nullptr);
  EXPECT_EQ(AnsiLower(nullptr), nullptr);
}

TEST(KernelStrings, FormatsIntegersCharactersAndStrings) {
  struct Case {
    std::string got;
    const char* expected;
  };
  const Case cases[] = {
      {Format("%d", -1), "-1"},
      {Format("%i", INT_MIN), "-2147483648"},
      {Format("%ld", 100000), "100000"},
      {Format("%ld|%d", -5, 7), "-5|7"},
      {Format("%lu", 4000000000u), "4000000000"},
      {Format("%u", -1), "4294967295"},
      {Format("%lx %lX", 0xdeadbeefu, 0xdeadbeefu), "deadbeef DEADBEEF"},
      {Format("%04X", 0xAB), "00AB"},
      {Format("%#x", 255), "0xff"},
      {Format("%-5s|", "ab"), "ab   |"},
      {Format("%5s|", "ab"), "   ab|"},
      {Format("%.3s", "abcdef"), "abc"},
      {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
      {Format("[%c%3c]", 'Q', 'r'), "[Q  r]"},
      {Format("100%%"), "100%"},
      {Format("%ldK free on %c:", 1234, 'C'), "1234K free on C:"},
      {Format("%-8s|%8s|Page %02d/%02d", "Jo", "12:05", 3, 12), "Jo      |   12:05|Page 03/12"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(KernelStrings, IntegerFormatsAgreeWithTheCLibrary) {
  const char* formats[] = {"%d", "%5d", "%-5d|", "%05d", "%-05d|", "%.3d",   "%8.3d", "%.0d",
                           "%u", "%x",  "%X",    "%#x",  "%#06X",  "%-#8x|", "%08x",  "%c"};
  const int values[] = {0, 1, -1, 42, -42, 255, 0xABCD, INT_MAX, INT_MIN, 'A'};
  for (const char* format : formats) {
    for (const int value : values) {
      if (std::strcmp(format, "%c") == 0 && (value < 32 || value > 126)) continue;
      char expected[64];
      std::snprintf(expected, sizeof expected, format, value);
      EXPECT_EQ(Format(format, value), expected) << format << " of " << value;
    }
  }
}

TEST(KernelStrings, OutputStopsAt1024BytesWithTheTerminator) {
  const std::string longText(2000, 'x');
  std::vector<char> buffer(1100, '#');
  EXPECT_EQ(wsprintf(buffer.data(), "%s", longText.c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');
  EXPECT_EQ(std::string(buffer.data()), longText.substr(0, 1023));

  std::fill(buffer.begin(), buffer.end(), '#');
  EXPECT_EQ(wsprintf(buffer.data(), "%5000d", 7), 1023);
  EXPECT_EQ(buffer[1024], '#');
}

TEST(KernelTime, TickCountCountsMilliseconds) {
  const DWORD before = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const DWORD after = GetCurrentTime();
  EXPECT_GE(after - before, 30u);
  EXPECT_LT(after - before, 5000u);
}

}  // namespace
