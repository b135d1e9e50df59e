// The code tree, its window tables and the bit-reversal table against the
// code word tables they are built from.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "viewer/decode/code_tree.h"
#include "viewer/decode/t4_window_tables.h"

namespace {

using t4::kCodeTree;

struct Walked {
  int16_t node;
  int16_t value;
  size_t bitsUsed;
};

// Follows `bits` from a colour's first-level pair until a leaf.
Walked WalkFrom(const int16_t first[2], const std::string& bits) {
  int16_t node = first[bits.at(0) == '1'];
  for (size_t k = 1;; ++k) {
    const t4::CodeNode& n = kCodeTree.nodes.at(static_cast<size_t>(node));
    if (n.value != INNER_VALUE || k == bits.size()) return {node, n.value, k};
    node = bits[k] == '1' ? n.one : n.zero;
  }
}

struct Colour {
  const char* name;
  const int16_t* first;
  const int16_t* otherFirst;
  const t4::CodeWord* terminating;
  const t4::CodeWord* makeUp;
};

const Colour kColours[] = {
    {"white", kCodeTree.whiteFirst, kCodeTree.blackFirst, t4::kWhiteTerminating, t4::kWhiteMakeUp},
    {"black", kCodeTree.blackFirst, kCodeTree.whiteFirst, t4::kBlackTerminating, t4::kBlackMakeUp},
};

TEST(CodeTree, LeavesAndInnerNodes) {
  int leaves = 0;
  for (const t4::CodeNode& n : kCodeTree.nodes) leaves += n.value != INNER_VALUE;
  EXPECT_EQ(leaves, 211);
  EXPECT_EQ(static_cast<int>(kCodeTree.nodes.size()) - leaves, 226);
}

TEST(CodeTree, EveryCodeWordReachesItsLeafAndLinksOn) {
  for (const Colour& c : kColours) {
    SCOPED_TRACE(c.name);
    std::vector<t4::CodeWord> words(c.terminating, c.terminating + 64);
    words.insert(words.end(), c.makeUp, c.makeUp + 27);
    words.insert(words.end(), std::begin(t4::kExtendedMakeUp), std::end(t4::kExtendedMakeUp));
    for (const t4::CodeWord& w : words) {
      const Walked leaf = WalkFrom(c.first, w.bits);
      ASSERT_EQ(leaf.value, w.run) << w.bits;
      ASSERT_EQ(leaf.bitsUsed, std::string(w.bits).size()) << w.bits;
      const t4::CodeNode& n = kCodeTree.nodes[static_cast<size_t>(leaf.node)];
      // A terminating code hands over to the other colour, a make-up code
      // stays with its own.
      const int16_t* next = w.run < 64 ? c.otherFirst : c.first;
      EXPECT_EQ(n.zero, next[0]) << w.bits;
      EXPECT_EQ(n.one, next[1]) << w.bits;
    }
    const Walked eol = WalkFrom(c.first, "000000000001");
    EXPECT_EQ(eol.value, EOL_VALUE);
    EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(eol.node)].zero, kCodeTree.whiteFirst[0]);
    EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(eol.node)].one, kCodeTree.whiteFirst[1]);
    for (int zeros : {11, 12, 30})
      EXPECT_EQ(WalkFrom(c.first, std::string(zeros, '0') + "1").value, EOL_VALUE);
  }
}

TEST(CodeTree, InvalidCodeWordsGoHunting) {
  for (const Colour& c : kColours) {
    for (int zeros : {8, 9, 10}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(zeros));
      int16_t node = c.first[0];
      for (int k = 1; k < zeros; ++k) node = kCodeTree.nodes[static_cast<size_t>(node)].zero;
      EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(node)].one, t4::kHuntingStart);
    }
  }
}

TEST(CodeTree, HuntingCountsZeros) {
  int16_t node = t4::kHuntingStart;
  for (int zeros = 0; zeros < 11; ++zeros) {
    EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(node)].one, t4::kHuntingStart) << zeros;
    node = kCodeTree.nodes[static_cast<size_t>(node)].zero;
  }
  EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(node)].zero, node);
  const int16_t eol = kCodeTree.nodes[static_cast<size_t>(node)].one;
  EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(eol)].value, EOL_VALUE);
  EXPECT_EQ(kCodeTree.nodes[static_cast<size_t>(eol)].zero, kCodeTree.whiteFirst[0]);
}

// Any bits after a code word do not change what the window says of it.
TEST(WindowTables, CodeWordsWhateverFollows) {
  std::mt19937 rng(7);
  const struct {
    const uint16_t* table;
    int bits;
    const t4::CodeWord* terminating;
    const t4::CodeWord* makeUp;
  } tables[] = {
      {t4::kWindowTables.white, t4::kWhiteWindowBits, t4::kWhiteTerminating, t4::kWhiteMakeUp},
      {t4::kWindowTables.black, t4::kBlackWindowBits, t4::kBlackTerminating, t4::kBlackMakeUp},
  };
  for (const auto& t : tables) {
    std::vector<t4::CodeWord> words(t.terminating, t.terminating + 64);
    words.insert(words.end(), t.makeUp, t.makeUp + 27);
    words.insert(words.end(), std::begin(t4::kExtendedMakeUp), std::end(t4::kExtendedMakeUp));
    words.push_back({EOL_VALUE, t4::kEolBits});
    for (const t4::CodeWord& w : words) {
      const int length = static_cast<int>(std::string(w.bits).size());
      for (int trial = 0; trial < 8; ++trial) {
        unsigned window = static_cast<unsigned>(std::stoul(w.bits, nullptr, 2))
                          << (t.bits - length);
        window |= static_cast<unsigned>(rng()) & ((1u << (t.bits - length)) - 1);
        const uint16_t entry = t.table[window];
        ASSERT_EQ(entry >> t4::kWindowLengthShift, length) << w.bits;
        const uint16_t meaning = entry & t4::kWindowCodeMask;
        ASSERT_EQ(meaning, w.run == EOL_VALUE ? t4::kWindowEol : w.run) << w.bits;
      }
    }
    // 8 to 10 zeros and a 1: hunting from scratch; only zeros: fill.
    for (int zeros : {8, 9, 10}) {
      const uint16_t entry = t.table[1u << (t.bits - zeros - 1)];
      EXPECT_EQ(entry >> t4::kWindowLengthShift, zeros + 1);
      EXPECT_EQ(entry & t4::kWindowCodeMask, t4::kWindowHunt);
    }
    EXPECT_EQ(t.table[0] & t4::kWindowCodeMask, t4::kWindowHunt + 11);
  }
}

TEST(BitReverseTable, ReversesEveryByte) {
  EXPECT_EQ(BitReverseTable[1], 128);
  EXPECT_EQ(BitReverseTable[2], 64);
  EXPECT_EQ(BitReverseTable[3], 192);
  EXPECT_EQ(BitReverseTable[0x0F], 0xF0);
  for (unsigned b = 0; b < 256; ++b) {
    EXPECT_EQ(BitReverseTable[BitReverseTable[b]], b);
    EXPECT_EQ(std::popcount(static_cast<unsigned>(BitReverseTable[b])), std::popcount(b));
    EXPECT_EQ((BitReverseTable[b] >> 7) & 1u, b & 1u);
  }
}

}  // namespace
