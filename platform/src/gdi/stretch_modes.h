// How StretchBlt maps destination pixels to source pixels. Along one axis
// of a stretch from S source pixels onto D destination pixels, destination
// pixel i takes the source pixels from floor(i * S / D) to
// floor((i + 1) * S / D) - 1, and at least the first of them: enlarging
// repeats pixels, shrinking merges the span by the stretch mode (AND for
// BLACKONWHITE, OR for WHITEONBLACK, the first pixel for COLORONCOLOR).
// A mirrored axis runs the destination backwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanta::detail {

struct SourceSpan {
  int first;  // source pixel, from the source rectangle's start
  int count;  // at least 1
};

SourceSpan SpanOf(int64_t destination, int64_t sourceCount, int64_t destinationCount,
                  bool mirrored);

enum class Merge { And, Or, First };
Merge MergeOf(int stretchMode);

// Merges a source row into an accumulated one, byte by byte.
void MergeRow(uint8_t* accumulated, const uint8_t* row, size_t bytes, Merge merge);

// Fills output pixels [outFirst, outFirst + spans.size()) from a source row,
// one span each, merged: 1-bit rows (bits MSB first) and 24-bit rows. The
// source column of a span is span.first + sourceOffset; spans lie inside the
// source row.
void StretchMonochromeRow(const uint8_t* source, int64_t sourceOffset, const SourceSpan* spans,
                          size_t count, Merge merge, uint8_t* output, int64_t outFirst);
void StretchColourRow(const uint8_t* source, int64_t sourceOffset, const SourceSpan* spans,
                      size_t count, Merge merge, uint8_t* output, int64_t outFirst);

// Shrinking monochrome rows without mirroring, where every output pixel has
// source columns of its own, left to right: a row is merged across each
// span a word at a time, and the merged values are packed by table lookups,
// a source byte at a time, without a branch per pixel.
class MonochromeShrink {
 public:
  // For output pixels [0, count) taking spans in absolute source columns.
  // False when the spans do not go strictly left to right without overlap
  // (enlarging, mirroring): StretchMonochromeRow then serves.
  bool Prepare(const SourceSpan* spans, size_t count, Merge merge);

  // Source bytes [FirstByte(), EndByte()) hold every column of the spans.
  int64_t FirstByte() const { return firstByte_; }
  int64_t EndByte() const { return endByte_; }

  // The row from FirstByte() on, with each span's merged value at the
  // span's first column (other columns hold anything). Valid until the next
  // call.
  const uint8_t* MergeSpans(const uint8_t* row, size_t rowBytes);

  // Writes the merged values of pixels [first, end) to output bits from
  // outFirst on. The other bits of the bytes written, and up to 8 bytes
  // after the last of them, are overwritten: the output has room for them.
  void Pack(const uint8_t* merged, size_t first, size_t end, uint8_t* output,
            int64_t outFirst) const;

 private:
  Merge merge_ = Merge::First;
  int64_t firstByte_ = 0;
  int64_t endByte_ = 0;
  size_t words_ = 0;
  int passes_ = 0;
  std::vector<int> firsts_;        // each pixel's first source column
  std::vector<uint8_t> selected_;  // the first columns, as bits from FirstByte()
  std::vector<uint64_t> inSpan_;   // per pass: the columns whose partner lies in the span
  std::vector<uint64_t> work_;
  std::vector<uint8_t> merged_;
};

}  // namespace orvanta::detail
