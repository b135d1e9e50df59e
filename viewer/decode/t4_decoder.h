// The T.4 one-dimensional (Modified Huffman) line decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "viewer/outcome.h"
#include "win16/win16.h"

constexpr int16_t INNER_VALUE = 12000;
constexpr int16_t EOL_VALUE = 32512;

constexpr int kT4buffWords = 5120;
constexpr int kRunbuffEntries = 3456;
constexpr int kBitbufBytes = 512;

// Receives each decoded line: the packed line (kBitbufBytes bytes, valid
// during the call), its number, two words that are 0. The result is ignored.
using LINESINK = int(CALLBACK*)(LPBYTE bits, WORD lineNumber, WORD, WORD);

// Where a page's coded data lies in its file: strips in the order they are
// read. A length of kCodedToEnd reads on to the end of the file.
constexpr uint32_t kCodedToEnd = 0xFFFFFFFFu;
struct CodedRange {
  uint32_t offset;
  uint32_t length;
};

// How a page's lines are coded.
enum class FaxCoding {
  OneDimensional,  // T.4 modified Huffman, an EOL before every line
  TwoDimensional,  // T.4 modified READ: the tag bit after each EOL says how the next line is coded
  Group4,          // T.6: two-dimensional lines without EOLs, each strip from a white line
  HuffmanRows,     // modified Huffman rows without EOLs, each row from a byte boundary
};

// What a decode needs to know of a page beyond its bytes: the width of its
// lines (lines without EOLs end there, and two-dimensional lines refer to
// the line above up to it) and, for the codings whose strips start afresh,
// the rows of each strip.
struct PageCoding {
  FaxCoding coding = FaxCoding::OneDimensional;
  uint32_t width = 1728;
  uint32_t rowsPerStrip = 0xFFFFFFFFu;
};

extern const BYTE BitReverseTable[256];

// Decodes lineCount lines (numbers 0 .. lineCount - 1) of the coded data at
// `ranges` into `sink`, appending every line's runs to the document's run
// store. Failed when the path is missing, the file cannot be opened or a
// buffer cannot be obtained (after its message); Done otherwise, also after
// a decoding error (reported with its code).
Outcome DecodeT4Stream(LPCSTR path, const std::vector<CodedRange>& ranges, const PageCoding& coding,
                       WORD lineCount, WORD fillOrder, LINESINK sink);
// The same from a file the caller has open.
Outcome DecodeT4Stream(HFILE file, const std::vector<CodedRange>& ranges, const PageCoding& coding,
                       WORD lineCount, WORD fillOrder, LINESINK sink);

// One-dimensional data at `ranges`.
Outcome DecodeT4Stream(LPCSTR path, const std::vector<CodedRange>& ranges, WORD lineCount,
                       WORD fillOrder, LINESINK sink);

// One range from `offset` to the end of the file.
Outcome DecodeT4Stream(LPCSTR path, DWORD offset, WORD lineCount, WORD fillOrder, LINESINK sink);
