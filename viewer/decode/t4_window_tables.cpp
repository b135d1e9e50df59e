#include "viewer/decode/t4_window_tables.h"

#include "viewer/decode/code_tree.h"

namespace t4 {
namespace {

static_assert(WINDOW_FILL == WINDOW_HUNT + HUNTING_NODES - 1);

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
      meaning = n.value == EOL_VALUE ? WINDOW_EOL : static_cast<uint16_t>(n.value);
    } else if (node < HUNTING_NODES) {
      meaning = static_cast<uint16_t>(WINDOW_HUNT + node);
    } else if (used == bits) {
      if (node != fillNode) throw "window tables: window shorter than a code word";
      meaning = static_cast<uint16_t>(WINDOW_HUNT + HUNTING_NODES - 1);
    } else {
      done = false;
    }
    if (done) return static_cast<uint16_t>((used << WINDOW_LENGTH_SHIFT) | meaning);
    node = ((window >> (bits - 1 - used)) & 1) != 0 ? n.one : n.zero;
  }
}

constexpr WindowTables BuildWindowTables() {
  WindowTables t{};
  const CodeTree& tree = kCodeTree;
  for (unsigned w = 0; w < (1u << WHITE_WINDOW_BITS); ++w)
    t.white[w] = WindowEntry(tree, tree.whiteFirst, tree.whiteFillNode, w, WHITE_WINDOW_BITS);
  for (unsigned w = 0; w < (1u << BLACK_WINDOW_BITS); ++w)
    t.black[w] = WindowEntry(tree, tree.blackFirst, tree.blackFillNode, w, BLACK_WINDOW_BITS);
  return t;
}

constexpr WindowTables kBuiltWindowTables = BuildWindowTables();

// The window's bits as the index of a table of `bits` bits (zeros after
// the window when the table is the longer).
constexpr uint32_t Index(uint32_t window, int bits) {
  return bits <= PAIR_WINDOW_BITS ? window >> (PAIR_WINDOW_BITS - bits)
                                  : window << (bits - PAIR_WINDOW_BITS);
}

// The single code word that `window` (PAIR_WINDOW_BITS bits) begins with;
// one longer than the window is refused by the callers' length checks.
constexpr uint16_t SingleEntry(const WindowTables& t, bool white, uint32_t window) {
  return white ? t.white[Index(window, WHITE_WINDOW_BITS)]
               : t.black[Index(window, BLACK_WINDOW_BITS)];
}

constexpr uint16_t PairEntry(const WindowTables& t, bool white, uint32_t window) {
  const uint16_t first = SingleEntry(t, white, window);
  const uint32_t firstLength = first >> WINDOW_LENGTH_SHIFT;
  const uint32_t firstRun = first & WINDOW_CODE_MASK;
  if (firstRun >= 64 || firstLength > PAIR_WINDOW_BITS) return 0;
  // The bits after the first code word, zeros shifted in behind them: a
  // second code word counts only if it ends within the window.
  const uint32_t rest = (window << firstLength) & ((1u << PAIR_WINDOW_BITS) - 1);
  const uint16_t second = SingleEntry(t, !white, rest);
  const uint32_t secondLength = second >> WINDOW_LENGTH_SHIFT;
  const uint32_t secondRun = second & WINDOW_CODE_MASK;
  if (secondRun >= 64 || firstLength + secondLength > PAIR_WINDOW_BITS) return 0;
  return static_cast<uint16_t>((firstLength + secondLength) | (firstRun << PAIR_FIRST_SHIFT) |
                               (secondRun << PAIR_SECOND_SHIFT));
}

constexpr PairTables BuildPairTables(const WindowTables& t) {
  PairTables pairs{};
  for (uint32_t w = 0; w < (1u << PAIR_WINDOW_BITS); ++w) {
    pairs.whiteThenBlack[w] = PairEntry(t, true, w);
    pairs.blackThenWhite[w] = PairEntry(t, false, w);
  }
  return pairs;
}

}  // namespace

constinit const WindowTables kWindowTables = kBuiltWindowTables;
constinit const PairTables kPairTables = BuildPairTables(kBuiltWindowTables);

}  // namespace t4
