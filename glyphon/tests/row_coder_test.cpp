#include "row_coder.h"

#include <gtest/gtest.h>

#include <random>

#include "g3_judge.h"

namespace {

using glyphon::CodeRow;
using glyphon::kRowBytes;
using Row = std::vector<uint8_t>;

Row White() { return Row(kRowBytes, 0xFF); }

void Paint(Row& row, int from, int count) {
  for (int x = from; x < from + count; ++x) row[x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
}

std::vector<uint8_t> Code(const Row& row) {
  std::vector<uint8_t> out;
  const size_t length = CodeRow(row.data(), out);
  EXPECT_EQ(length, out.size());
  return out;
}

TEST(RowCoder, KnownByteSequences) {
  EXPECT_EQ(Code(White()), (std::vector<uint8_t>{0x00, 0x28, 0x9B, 0x15}));
  Row firstTwo = White();
  Paint(firstTwo, 0, 2);
  EXPECT_EQ(Code(firstTwo), (std::vector<uint8_t>{0x00, 0xC8, 0xBA, 0xC1, 0x0C}));
}

// Every coded row, through g3topbm, gives back the row: the runs add up to
// 1728 and the DLE bytes are doubled and counted.
TEST(RowCoder, RowsDecodeBackWithG3topbm) {
  std::vector<Row> rows;
  rows.push_back(White());
  Row black(kRowBytes, 0x00);
  rows.push_back(black);
  Row lastDiffers = White();
  Paint(lastDiffers, 1727, 1);
  rows.push_back(lastDiffers);
  Row lastWhite = black;
  lastWhite[kRowBytes - 1] = 0x01;
  rows.push_back(lastWhite);
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    Row row = White();
    for (int x = 0; x < 1728;) {
      int run = 1 + static_cast<int>(random() % (i % 2 ? 3 : 300));
      if (random() % 2) Paint(row, x, std::min(run, 1728 - x));
      x += run;
    }
    rows.push_back(row);
  }
  // A row whose code holds a DLE byte.
  bool haveDle = false;
  for (int x = 0; x < 1700 && !haveDle; ++x) {
    for (int k = 1; k < 20 && !haveDle; ++k) {
      Row row = White();
      Paint(row, x, k);
      std::vector<uint8_t> coded = Code(row);
      for (size_t j = 0; j + 1 < coded.size(); ++j)
        if (coded[j] == 0x10 && coded[j + 1] == 0x10) haveDle = true;
      if (haveDle) rows.push_back(row);
    }
  }
  ASSERT_TRUE(haveDle);

  std::vector<uint8_t> stream;
  for (const Row& row : rows) CodeRow(row.data(), stream);
  // g3topbm wants an EOL after the last line too.
  stream.insert(stream.end(), {0x00, 0x08});
  glyphon_test::Pbm pbm = glyphon_test::DecodeWithG3topbm(glyphon_test::UndoDle(stream));
  ASSERT_EQ(pbm.width, 1728);
  ASSERT_GE(pbm.height, static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int b = 0; b < kRowBytes; ++b)
      ASSERT_EQ(static_cast<uint8_t>(~pbm.bits[r * kRowBytes + b]), rows[r][b])
          << "row " << r << " byte " << b;
  }
}

}  // namespace
