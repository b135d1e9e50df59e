#include "viewer/decode/t4_window_tables.h"

#include "viewer/decode/code_tree.h"

namespace t4 {
namespace {

static_assert(kWindowFill == kWindowHunt + kHuntingNodes - 1);

// Walks the tree from a colour's first-level nodes over the window's bits
// until something happens: a leaf, the hunting part, or (only for a window
// of zeros) the fill node, which behaves as the hunting part's 11th node.
constexpr uint16_t WindowEntry(const CodeTree& tree, const int16_t first[2], int16_t fillNode,
                               unsigned window, int bits) {
  int16_t node = first[(window >> (bits - 1)) & 1];
  for (int used = 1;; ++used) {
    const CodeNode& n = tree.nodes[node];
    uint16_t meaning = 0;
    bool done = true;
    if (n.value != INNER_VALUE) {
      meaning = n.value == EOL_VALUE ? kWindowEol : static_cast<uint16_t>(n.value);
    } else if (node < kHuntingNodes) {
      meaning = static_cast<uint16_t>(kWindowHunt + node);
    } else if (used == bits) {
      if (node != fillNode) throw "window tables: window shorter than a code word";
      meaning = static_cast<uint16_t>(kWindowHunt + kHuntingNodes - 1);
    } else {
      done = false;
    }
    if (done) return static_cast<uint16_t>((used << kWindowLengthShift) | meaning);
    node = ((window >> (bits - 1 - used)) & 1) != 0 ? n.one : n.zero;
  }
}

constexpr WindowTables BuildWindowTables() {
  WindowTables t{};
  const CodeTree& tree = kCodeTree;
  for (unsigned w = 0; w < (1u << kWhiteWindowBits); ++w)
    t.white[w] = WindowEntry(tree, tree.whiteFirst, tree.whiteFillNode, w, kWhiteWindowBits);
  for (unsigned w = 0; w < (1u << kBlackWindowBits); ++w)
    t.black[w] = WindowEntry(tree, tree.blackFirst, tree.blackFillNode, w, kBlackWindowBits);
  return t;
}

constexpr WindowTables kBuiltWindowTables = BuildWindowTables();

// The window's bits as the index of a table of `bits` bits (zeros after
// the window when the table is the longer).
constexpr uint32_t Index(uint32_t window, int bits) {
  return bits <= kPairWindowBits ? window >> (kPairWindowBits - bits)
                                 : window << (bits - kPairWindowBits);
}

// The single code word that `window` (kPairWindowBits bits) begins with;
// one longer than the window is refused by the callers' length checks.
constexpr uint16_t SingleEntry(const WindowTables& t, bool white, uint32_t window) {
  return white ? t.white[Index(window, kWhiteWindowBits)]
               : t.black[Index(window, kBlackWindowBits)];
}

constexpr uint16_t PairEntry(const WindowTables& t, bool white, uint32_t window) {
  const uint16_t first = SingleEntry(t, white, window);
  const uint32_t firstLength = first >> kWindowLengthShift;
  const uint32_t firstRun = first & kWindowCodeMask;
  if (firstRun >= 64 || firstLength > kPairWindowBits) return 0;
  // The bits after the first code word, zeros shifted in behind them: a
  // second code word counts only if it ends within the window.
  const uint32_t rest = (window << firstLength) & ((1u << kPairWindowBits) - 1);
  const uint16_t second = SingleEntry(t, !white, rest);
  const uint32_t secondLength = second >> kWindowLengthShift;
  const uint32_t secondRun = second & kWindowCodeMask;
  if (secondRun >= 64 || firstLength + secondLength > kPairWindowBits) return 0;
  return static_cast<uint16_t>((firstLength + secondLength) | (firstRun << kPairFirstShift) |
                               (secondRun << kPairSecondShift));
}

constexpr PairTables BuildPairTables(const WindowTables& t) {
  PairTables pairs{};
  for (uint32_t w = 0; w < (1u << kPairWindowBits); ++w) {
    pairs.whiteThenBlack[w] = PairEntry(t, true, w);
    pairs.blackThenWhite[w] = PairEntry(t, false, w);
  }
  return pairs;
}

}  // namespace

constinit const WindowTables kWindowTables = kBuiltWindowTables;
constinit const PairTables kPairTables = BuildPairTables(kBuiltWindowTables);

}  // namespace t4
