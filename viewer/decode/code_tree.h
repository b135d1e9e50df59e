// The code tree of one-dimensional T.4 (Modified Huffman) code words: a
// constant table of nodes, each with its 0 child, its 1 child and a value,
// built at compile time from the code word tables below.
//
// Three parts: the hunting part (nodes 0..11 count 0 bits, node 12 is its
// EOL leaf), then the white part and the black part. The two colour roots
// are not nodes: only their pair of children exists. A leaf's children are
// where the next code word starts, so a leaf also carries the state change.
#pragma once

#include <array>
#include <cstdint>

#include "viewer/decode/t4_decoder.h"

namespace t4 {

struct CodeWord {
  int16_t run;       // run length, or EOL_VALUE
  const char* bits;  // in transmission order
};

// Terminating codes, white.
// clang-format off
inline constexpr CodeWord kWhiteTerminating[] = {
    {0, "00110101"},  {1, "000111"},    {2, "0111"},      {3, "1000"},      {4, "1011"},
    {5, "1100"},      {6, "1110"},      {7, "1111"},      {8, "10011"},     {9, "10100"},
    {10, "00111"},    {11, "01000"},    {12, "001000"},   {13, "000011"},   {14, "110100"},
    {15, "110101"},   {16, "101010"},   {17, "101011"},   {18, "0100111"},  {19, "0001100"},
    {20, "0001000"},  {21, "0010111"},  {22, "0000011"},  {23, "0000100"},  {24, "0101000"},
    {25, "0101011"},  {26, "0010011"},  {27, "0100100"},  {28, "0011000"},  {29, "00000010"},
    {30, "00000011"}, {31, "00011010"}, {32, "00011011"}, {33, "00010010"}, {34, "00010011"},
    {35, "00010100"}, {36, "00010101"}, {37, "00010110"}, {38, "00010111"}, {39, "00101000"},
    {40, "00101001"}, {41, "00101010"}, {42, "00101011"}, {43, "00101100"}, {44, "00101101"},
    {45, "00000100"}, {46, "00000101"}, {47, "00001010"}, {48, "00001011"}, {49, "01010010"},
    {50, "01010011"}, {51, "01010100"}, {52, "01010101"}, {53, "00100100"}, {54, "00100101"},
    {55, "01011000"}, {56, "01011001"}, {57, "01011010"}, {58, "01011011"}, {59, "01001010"},
    {60, "01001011"}, {61, "00110010"}, {62, "00110011"}, {63, "00110100"},
};
// clang-format on

// Terminating codes, black.
// clang-format off
inline constexpr CodeWord kBlackTerminating[] = {
    {0, "0000110111"},    {1, "010"},           {2, "11"},            {3, "10"},
    {4, "011"},           {5, "0011"},          {6, "0010"},          {7, "00011"},
    {8, "000101"},        {9, "000100"},        {10, "0000100"},      {11, "0000101"},
    {12, "0000111"},      {13, "00000100"},     {14, "00000111"},     {15, "000011000"},
    {16, "0000010111"},   {17, "0000011000"},   {18, "0000001000"},   {19, "00001100111"},
    {20, "00001101000"},  {21, "00001101100"},  {22, "00000110111"},  {23, "00000101000"},
    {24, "00000010111"},  {25, "00000011000"},  {26, "000011001010"}, {27, "000011001011"},
    {28, "000011001100"}, {29, "000011001101"}, {30, "000001101000"}, {31, "000001101001"},
    {32, "000001101010"}, {33, "000001101011"}, {34, "000011010010"}, {35, "000011010011"},
    {36, "000011010100"}, {37, "000011010101"}, {38, "000011010110"}, {39, "000011010111"},
    {40, "000001101100"}, {41, "000001101101"}, {42, "000011011010"}, {43, "000011011011"},
    {44, "000001010100"}, {45, "000001010101"}, {46, "000001010110"}, {47, "000001010111"},
    {48, "000001100100"}, {49, "000001100101"}, {50, "000001010010"}, {51, "000001010011"},
    {52, "000000100100"}, {53, "000000110111"}, {54, "000000111000"}, {55, "000000100111"},
    {56, "000000101000"}, {57, "000001011000"}, {58, "000001011001"}, {59, "000000101011"},
    {60, "000000101100"}, {61, "000001011010"}, {62, "000001100110"}, {63, "000001100111"},
};
// clang-format on

// Make-up codes, white.
// clang-format off
inline constexpr CodeWord kWhiteMakeUp[] = {
    {64, "11011"},       {128, "10010"},      {192, "010111"},     {256, "0110111"},
    {320, "00110110"},   {384, "00110111"},   {448, "01100100"},   {512, "01100101"},
    {576, "01101000"},   {640, "01100111"},   {704, "011001100"},  {768, "011001101"},
    {832, "011010010"},  {896, "011010011"},  {960, "011010100"},  {1024, "011010101"},
    {1088, "011010110"}, {1152, "011010111"}, {1216, "011011000"}, {1280, "011011001"},
    {1344, "011011010"}, {1408, "011011011"}, {1472, "010011000"}, {1536, "010011001"},
    {1600, "010011010"}, {1664, "011000"},    {1728, "010011011"},
};
// clang-format on

// Make-up codes, black.
// clang-format off
inline constexpr CodeWord kBlackMakeUp[] = {
    {64, "0000001111"},      {128, "000011001000"},   {192, "000011001001"},
    {256, "000001011011"},   {320, "000000110011"},   {384, "000000110100"},
    {448, "000000110101"},   {512, "0000001101100"},  {576, "0000001101101"},
    {640, "0000001001010"},  {704, "0000001001011"},  {768, "0000001001100"},
    {832, "0000001001101"},  {896, "0000001110010"},  {960, "0000001110011"},
    {1024, "0000001110100"}, {1088, "0000001110101"}, {1152, "0000001110110"},
    {1216, "0000001110111"}, {1280, "0000001010010"}, {1344, "0000001010011"},
    {1408, "0000001010100"}, {1472, "0000001010101"}, {1536, "0000001011010"},
    {1600, "0000001011011"}, {1664, "0000001100100"}, {1728, "0000001100101"},
};
// clang-format on

// Extended make-up codes, common to both colours.
// clang-format off
inline constexpr CodeWord kExtendedMakeUp[] = {
    {1792, "00000001000"},  {1856, "00000001100"},  {1920, "00000001101"},
    {1984, "000000010010"}, {2048, "000000010011"}, {2112, "000000010100"},
    {2176, "000000010101"}, {2240, "000000010110"}, {2304, "000000010111"},
    {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"},
};
// clang-format on

inline constexpr const char* kEolBits = "000000000001";

struct CodeNode {
  int16_t zero;   // node reached on a 0 bit
  int16_t one;    // node reached on a 1 bit
  int16_t value;  // INNER_VALUE, a run length or EOL_VALUE
};

constexpr int kHuntingNodes = 12;  // nodes 0..11: that many 0 bits seen
constexpr int16_t kHuntingStart = 0;
constexpr int16_t kHuntingEolLeaf = 12;
constexpr int kCodeTreeNodes = 437;

struct CodeTree {
  std::array<CodeNode, kCodeTreeNodes> nodes{};
  int16_t whiteFirst[2]{};  // the white part's first-level nodes (0, 1)
  int16_t blackFirst[2]{};
  int16_t whiteFillNode = 0;  // after 11 zeros: stays on 0, EOL on 1
  int16_t blackFillNode = 0;
};

namespace detail {

struct Builder {
  CodeTree tree;
  int count = 0;
  static constexpr int16_t kUnset = -1;

  constexpr int16_t NewNode() {
    if (count >= kCodeTreeNodes) throw "code tree: too many nodes";
    tree.nodes[count] = {kUnset, kUnset, INNER_VALUE};
    return static_cast<int16_t>(count++);
  }

  // Adds one code word below the pair `first`; returns its leaf.
  constexpr int16_t Insert(int16_t first[2], const CodeWord& word) {
    const char* b = word.bits;
    int16_t* link = &first[*b == '1' ? 1 : 0];
    for (;;) {
      if (*link == kUnset) *link = NewNode();
      int16_t node = *link;
      ++b;
      if (*b == '\0') {
        if (tree.nodes[node].value != INNER_VALUE || tree.nodes[node].zero != kUnset ||
            tree.nodes[node].one != kUnset)
          throw "code tree: code word is a prefix of another";
        tree.nodes[node].value = word.run;
        return node;
      }
      if (tree.nodes[node].value != INNER_VALUE) throw "code tree: prefix is a code word";
      link = *b == '1' ? &tree.nodes[node].one : &tree.nodes[node].zero;
    }
  }

  constexpr void Link(int16_t leaf, const int16_t next[2]) {
    tree.nodes[leaf].zero = next[0];
    tree.nodes[leaf].one = next[1];
  }

  // One colour's part. Returns its fill node; the leaves are linked later
  // once both parts exist, through the lists filled here.
  template <size_t NT, size_t NM>
  constexpr int16_t BuildPart(int16_t first[2], const CodeWord (&terminating)[NT],
                              const CodeWord (&makeUp)[NM], int16_t* termLeaves,
                              int16_t* makeUpLeaves, int16_t& eolLeaf) {
    first[0] = first[1] = kUnset;
    for (size_t k = 0; k < NT; ++k) termLeaves[k] = Insert(first, terminating[k]);
    for (size_t k = 0; k < NM; ++k) makeUpLeaves[k] = Insert(first, makeUp[k]);
    for (size_t k = 0; k < std::size(kExtendedMakeUp); ++k)
      makeUpLeaves[NM + k] = Insert(first, kExtendedMakeUp[k]);
    eolLeaf = Insert(first, CodeWord{EOL_VALUE, kEolBits});
    // Walk the chain of zeros: 8, 9 or 10 zeros and a 1 is no code word and
    // sends the decoder hunting; after 11 zeros further zeros are fill.
    int16_t node = first[0];
    for (int zeros = 1; zeros < 11; ++zeros) {
      if (zeros >= 8) {
        if (tree.nodes[node].one != kUnset) throw "code tree: 8 to 10 zeros and a 1 is taken";
        tree.nodes[node].one = kHuntingStart;
      }
      node = tree.nodes[node].zero;
    }
    if (tree.nodes[node].zero != kUnset || tree.nodes[node].one != eolLeaf)
      throw "code tree: 11 zeros node";
    tree.nodes[node].zero = node;
    return node;
  }

  constexpr CodeTree Build() {
    // Hunting part: count zeros; 11 or more and a 1 is an EOL.
    for (int k = 0; k < kHuntingNodes; ++k) NewNode();
    const int16_t huntingEol = NewNode();
    if (huntingEol != kHuntingEolLeaf) throw "code tree: hunting layout";
    for (int k = 0; k < kHuntingNodes; ++k) {
      tree.nodes[k].zero = static_cast<int16_t>(k + 1 < kHuntingNodes ? k + 1 : k);
      tree.nodes[k].one = k == kHuntingNodes - 1 ? kHuntingEolLeaf : kHuntingStart;
    }
    tree.nodes[kHuntingEolLeaf].value = EOL_VALUE;

    constexpr size_t kMakeUps = std::size(kWhiteMakeUp) + std::size(kExtendedMakeUp);
    int16_t whiteTerm[64]{}, blackTerm[64]{}, whiteMakeUp[kMakeUps]{}, blackMakeUp[kMakeUps]{};
    int16_t whiteEol = 0, blackEol = 0;
    tree.whiteFillNode = BuildPart(tree.whiteFirst, kWhiteTerminating, kWhiteMakeUp, whiteTerm,
                                   whiteMakeUp, whiteEol);
    tree.blackFillNode = BuildPart(tree.blackFirst, kBlackTerminating, kBlackMakeUp, blackTerm,
                                   blackMakeUp, blackEol);

    for (int16_t leaf : whiteTerm) Link(leaf, tree.blackFirst);
    for (int16_t leaf : blackTerm) Link(leaf, tree.whiteFirst);
    for (int16_t leaf : whiteMakeUp) Link(leaf, tree.whiteFirst);
    for (int16_t leaf : blackMakeUp) Link(leaf, tree.blackFirst);
    Link(whiteEol, tree.whiteFirst);
    Link(blackEol, tree.whiteFirst);
    Link(kHuntingEolLeaf, tree.whiteFirst);

    if (count != kCodeTreeNodes) throw "code tree: node count";
    for (const CodeNode& n : tree.nodes)
      if (n.zero == kUnset || n.one == kUnset) throw "code tree: a node lacks a child";
    return tree;
  }
};

}  // namespace detail

inline constexpr CodeTree BuildCodeTree() { return detail::Builder{}.Build(); }

inline constexpr CodeTree kCodeTree = BuildCodeTree();

}  // namespace t4
