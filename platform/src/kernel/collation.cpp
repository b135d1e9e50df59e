// Windows-1252 text in the order and the case the kernel gives it.
#include "kernel/collation.h"

#include <array>
#include <cstdint>

namespace orvanta::detail {
namespace {

// What distinguishes a letter from its base letter, in their order.
enum Accent : uint8_t {
  kPlain,
  kAcute,
  kGrave,
  kCircumflex,
  kDiaeresis,
  kTilde,
  kRing,
  kCedilla,
  kStroke,
  kCaron,
  kHook,
  kOrdinal,
  kLigature,
  kSuperscript,
};

// One step of a character's weight: its place among all characters, its
// accent and whether it is a capital.
struct Element {
  uint16_t primary = 0;
  uint8_t accent = kPlain;
  uint8_t capital = 0;
};

// A character weighs one element, a ligature two.
struct Weight {
  Element elements[2];
  uint8_t count = 0;
};

struct Tables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  std::array<Weight, 256> weights{};
};

// The letters beyond ASCII: their base letters in small letters (two for
// a ligature), their accent and whether they are capitals. The small
// letters of 0xE0 to 0xFE follow their capitals 0x20 below.
struct Letter {
  unsigned char code;
  const char* base;
  Accent accent;
  bool capital;
};
constexpr Letter kLetters[] = {
    {0x83, "f", kHook, false},      {0x8A, "s", kCaron, true},      {0x8C, "oe", kLigature, true},
    {0x8E, "z", kCaron, true},      {0x9A, "s", kCaron, false},     {0x9C, "oe", kLigature, false},
    {0x9E, "z", kCaron, false},     {0x9F, "y", kDiaeresis, true},  {0xAA, "a", kOrdinal, false},
    {0xBA, "o", kOrdinal, false},   {0xC0, "a", kGrave, true},      {0xC1, "a", kAcute, true},
    {0xC2, "a", kCircumflex, true}, {0xC3, "a", kTilde, true},      {0xC4, "a", kDiaeresis, true},
    {0xC5, "a", kRing, true},       {0xC6, "ae", kLigature, true},  {0xC7, "c", kCedilla, true},
    {0xC8, "e", kGrave, true},      {0xC9, "e", kAcute, true},      {0xCA, "e", kCircumflex, true},
    {0xCB, "e", kDiaeresis, true},  {0xCC, "i", kGrave, true},      {0xCD, "i", kAcute, true},
    {0xCE, "i", kCircumflex, true}, {0xCF, "i", kDiaeresis, true},  {0xD0, "d", kStroke, true},
    {0xD1, "n", kTilde, true},      {0xD2, "o", kGrave, true},      {0xD3, "o", kAcute, true},
    {0xD4, "o", kCircumflex, true}, {0xD5, "o", kTilde, true},      {0xD6, "o", kDiaeresis, true},
    {0xD8, "o", kStroke, true},     {0xD9, "u", kGrave, true},      {0xDA, "u", kAcute, true},
    {0xDB, "u", kCircumflex, true}, {0xDC, "u", kDiaeresis, true},  {0xDD, "y", kAcute, true},
    {0xDE, "th", kLigature, true},  {0xDF, "ss", kLigature, false}, {0xFF, "y", kDiaeresis, false},
};

// Capital and small letters of the code page beyond ASCII that map to
// each other.
constexpr std::pair<unsigned char, unsigned char> kCasePairs[] = {
    {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

bool IsCapitalOfRange(int c) { return c >= 0xC0 && c <= 0xDE && c != 0xD7; }

Tables MakeTables() {
  Tables t;
  for (int c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) {
    t.upper[c] = static_cast<unsigned char>(c - 0x20);
    t.lower[c - 0x20] = static_cast<unsigned char>(c);
  }
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (!IsCapitalOfRange(c)) continue;
    t.upper[c + 0x20] = static_cast<unsigned char>(c);
    t.lower[c] = static_cast<unsigned char>(c + 0x20);
  }
  for (const auto& [capital, small] : kCasePairs) {
    t.upper[small] = capital;
    t.lower[capital] = small;
  }

  // The accented letters, their small letters from their capitals.
  struct Shape {
    const char* base = nullptr;
    Accent accent = kPlain;
    bool capital = false;
  };
  std::array<Shape, 256> shapes{};
  for (const Letter& letter : kLetters) {
    shapes[letter.code] = Shape{letter.base, letter.accent, letter.capital};
    if (IsCapitalOfRange(letter.code))
      shapes[letter.code + 0x20] = Shape{letter.base, letter.accent, false};
  }
  static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  shapes[0xB9] = Shape{kDigits[1], kSuperscript, false};
  shapes[0xB2] = Shape{kDigits[2], kSuperscript, false};
  shapes[0xB3] = Shape{kDigits[3], kSuperscript, false};
  static constexpr const char* kBases[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                           "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                           "s", "t", "u", "v", "w", "x", "y", "z"};
  for (int c = 'a'; c <= 'z'; ++c) {
    shapes[c] = Shape{kBases[c - 'a'], kPlain, false};
    shapes[c - 0x20] = Shape{kBases[c - 'a'], kPlain, true};
  }
  for (int c = '0'; c <= '9'; ++c) shapes[c] = Shape{kDigits[c - '0'], kPlain, false};

  // Places: every other character in code order, then the digits, then
  // the letters.
  std::array<uint16_t, 256> place{};
  uint16_t next = 1;
  for (int c = 1; c < 256; ++c)
    if (shapes[c].base == nullptr) place[c] = next++;
  for (int c = '0'; c <= '9'; ++c) place[c] = next++;
  for (int c = 'a'; c <= 'z'; ++c) place[c] = next++;

  for (int c = 1; c < 256; ++c) {
    Weight& w = t.weights[c];
    const Shape& shape = shapes[c];
    if (shape.base == nullptr) {
      w.elements[0].primary = place[c];
      w.count = 1;
      continue;
    }
    for (const char* b = shape.base; *b != '\0' && w.count < 2; ++b) {
      Element& e = w.elements[w.count];
      e.primary = place[static_cast<unsigned char>(*b)];
      // A ligature's mark is on its first letter.
      e.accent = w.count == 0 ? shape.accent : kPlain;
      e.capital = shape.capital ? 1 : 0;
      ++w.count;
    }
  }
  return t;
}

const Tables& TheTables() {
  static const Tables tables = MakeTables();
  return tables;
}

// The elements of a text, one after the other.
class Elements {
 public:
  explicit Elements(const unsigned char* text) : p_(text) {}

  // False at the end of the text.
  bool Next(const Tables& t, Element& out) {
    while (*p_ != 0) {
      const Weight& w = t.weights[*p_];
      if (part_ < w.count) {
        out = w.elements[part_++];
        return true;
      }
      ++p_;
      part_ = 0;
    }
    return false;
  }

 private:
  const unsigned char* p_;
  uint8_t part_ = 0;
};

enum class Level { Letters, Accents, Capitals };

int KeyOf(const Element& e, Level level) {
  switch (level) {
    case Level::Letters: return e.primary;
    case Level::Accents: return e.accent;
    case Level::Capitals: return e.capital;
  }
  return 0;
}

int CompareAt(const Tables& t, const unsigned char* a, const unsigned char* b, Level level) {
  Elements x(a), y(b);
  for (;;) {
    Element ex, ey;
    const bool more = x.Next(t, ex);
    const bool moreToo = y.Next(t, ey);
    if (!more || !moreToo) return more ? 1 : (moreToo ? -1 : 0);
    const int kx = KeyOf(ex, level), ky = KeyOf(ey, level);
    if (kx != ky) return kx < ky ? -1 : 1;
  }
}

}  // namespace

unsigned char UpperOf(unsigned char c) { return TheTables().upper[c]; }
unsigned char LowerOf(unsigned char c) { return TheTables().lower[c]; }

int CompareCollated(const unsigned char* a, const unsigned char* b, CaseRule rule) {
  const Tables& t = TheTables();
  // What both begin with weighs the same at every level that counts.
  if (rule == CaseRule::Insensitive) {
    while (*a != 0 && t.upper[*a] == t.upper[*b]) ++a, ++b;
  } else {
    while (*a != 0 && *a == *b) ++a, ++b;
  }
  if (*a == 0 && *b == 0) return 0;
  for (Level level : {Level::Letters, Level::Accents, Level::Capitals}) {
    if (level == Level::Capitals && rule == CaseRule::Insensitive) break;
    if (const int order = CompareAt(t, a, b, level)) return order;
  }
  const unsigned char x = rule == CaseRule::Insensitive ? t.upper[*a] : *a;
  const unsigned char y = rule == CaseRule::Insensitive ? t.upper[*b] : *b;
  return x < y ? -1 : 1;
}

bool BeginsWithAnyCase(const char* text, const char* prefix, size_t length) {
  const Tables& t = TheTables();
  for (size_t i = 0; i < length; ++i) {
    const auto x = static_cast<unsigned char>(text[i]);
    if (x == 0 || t.upper[x] != t.upper[static_cast<unsigned char>(prefix[i])]) return false;
  }
  return true;
}

}  // namespace orvanta::detail
