// The decoding loops of the codings beyond one-dimensional T.4: T.4
// two-dimensional (modified READ) lines between EOLs, T.6 (Group 4) lines
// without EOLs, and modified Huffman rows without EOLs. Each line goes to
// the sink and the run store as a one-dimensional line does, its runs
// white first and ended by the mark.
#pragma once

#include <vector>

#include "viewer/decode/t4_decoder.h"
#include "viewer/decode/t4_line_decoder.h"

// Decodes lines 0 .. lineCount - 1 of the page's strips in `file`.
//
// Line 0 is the empty line before the first EOL, as on a one-dimensional
// page: with EOLs it is what comes before the first one, without EOLs it
// holds nothing, and coded line k is line k.
//
// A line whose code goes wrong (a code word that is none, a changing
// element outside the line, an EOL or the end of the data before the line
// is complete) keeps what was decoded before the error, as a bad
// one-dimensional line does; the pixels after it are 1. With EOLs the
// decoder then hunts for the next EOL; without EOLs the rest of the strip
// cannot be found, and decoding goes on with the next strip. The lines
// that follow a bad line take from it only what it decoded: a
// two-dimensional line whose code refers to the line above past that point
// stops there and is bad in its turn, until a one-dimensional line (or the
// next strip) starts afresh.
//
// The result is None, or TooManyRuns when a line has more changes than the
// run list holds (decoding stops there).
DecodeError DecodeCodedLines(HFILE file, const std::vector<CodedRange>& ranges,
                             const PageCoding& coding, const DecodeBuffers& buffers, WORD lineCount,
                             WORD fillOrder, LINESINK sink, RunStore* store);
