// The two-dimensional codings and the rows without EOLs decoded the plain
// way: one bit at a time against the code words as written, the line above
// as pixels, b1 and b2 found by looking along it. Tests hold the
// production decoder to exactly what this walk delivers.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/decode/t4_decoder.h"
#include "viewer/tests/reference_t4_walk.h"

// Decodes the strips of a page (for two-dimensional T.4 one stream, the
// strips already joined), each as its bytes lie in the file.
WalkOutcome ReferenceCodedWalk(const std::vector<std::vector<uint8_t>>& strips,
                               const PageCoding& coding, WORD lineCount, WORD fillOrder);
