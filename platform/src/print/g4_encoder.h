// Two-dimensional fax coding of 1-bit page images (ITU-T T.6, "Group 4"),
// one row at a time, so that a page is coded band by band as it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta::detail {

class G4Encoder {
 public:
  // Rows of `width` pixels; the coded bytes are appended to `out`.
  G4Encoder(int width, std::vector<uint8_t>& out);

  // Codes the next row: pixels first in the high bit of the first byte,
  // 1 for white (the layout of the layer's monochrome bitmaps). `bytes` is
  // the row's length in memory, at least (width + 7) / 8; bits beyond the
  // width are ignored.
  void EncodeRow(const uint8_t* row, size_t bytes);

  // Ends the image with the end-of-block code and pads to a whole byte.
  void Finish();

  int Rows() const { return rows_; }

 private:
  void FindChanges(const uint8_t* row, size_t bytes);
  void Put(uint32_t code, int length);
  void PutRun(int run, bool black);
  void FlushWhole();
  void Reserve(size_t bytes);

  int width_;
  int rows_ = 0;
  std::vector<uint8_t>& out_;
  // Positions where the colour changes, white before the first pixel, each
  // list ended by copies of the width. `reference_` is the row above.
  std::vector<int32_t> coding_;
  std::vector<int32_t> reference_;
  size_t codingCount_ = 0;
  // Bits not yet in `out_`, the first in the high bit.
  uint64_t bits_ = 0;
  int bitCount_ = 0;
};

}  // namespace orvanta::detail
