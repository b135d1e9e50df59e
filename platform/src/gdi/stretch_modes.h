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

namespace win16::detail {

struct SourceSpan {
  int first;  // source pixel, from the source rectangle's start
  int count;  // at least 1
};

SourceSpan SpanOf(int64_t destination, int64_t sourceCount, int64_t destinationCount, bool mirrored);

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

}  // namespace win16::detail
