// Atom tables.
#include "window_test_support.h"

namespace {

TEST(UserAtoms, GlobalAtomsAreCountedAndCaseInsensitive) {
  const ATOM a = GlobalAddAtom("ZeltaTopic");
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("ZELTATOPIC"), a);
  EXPECT_EQ(GlobalFindAtom("zeltatopic"), a);
  char name[6];
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 5u);
  EXPECT_STREQ(name, "Zelta");
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("ZeltaTopic"), a);  // one reference left
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("ZeltaTopic"), 0);
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // no longer there
  EXPECT_EQ(GlobalGetAtomName(a, name, sizeof name), 0u);
  EXPECT_EQ(FindAtom("ZeltaTopic"), 0);  // the local table is another one
}

TEST(UserAtoms, IntegerAtoms) {
  struct Case {
    const char* name;
    ATOM atom;
  } cases[] = {{"#123", 123}, {"#49151", 0xBFFF}, {"#0", 0}, {"#49152", 0}, {"", 0}};
  for (const Case& c : cases) {
    const ATOM got = AddAtom(c.name);
    if (c.atom != 0) {
      EXPECT_EQ(got, c.atom) << c.name;
    } else if (c.name[0] == '#' && got != 0) {
      // "#49152" is no integer atom: it may be a string atom.
      EXPECT_GE(got, 0xC000) << c.name;
      DeleteAtom(got);
    } else {
      EXPECT_EQ(got, 0) << c.name;
    }
  }
  EXPECT_EQ(GlobalAddAtom(MAKEINTATOM(7)), 7);
  char name[8];
  EXPECT_EQ(GlobalGetAtomName(7, name, sizeof name), 2u);
  EXPECT_STREQ(name, "#7");
  EXPECT_EQ(GlobalDeleteAtom(7), 0);
  const std::string tooLong(256, 'x');
  EXPECT_EQ(GlobalAddAtom(tooLong.c_str()), 0);
}

}  // namespace
