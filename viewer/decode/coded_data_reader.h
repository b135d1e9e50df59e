// The coded data of a page as one stream of bytes: the file's byte ranges
// in order, read through the DOS file functions.
#pragma once

#include <cstddef>
#include <vector>

#include "viewer/decode/t4_decoder.h"
#include "win16/win16.h"

class CodedDataReader {
 public:
  // Ranges that follow each other in the file are read as one, without a
  // seek between them (strips are usually stored so).
  CodedDataReader(HFILE file, const std::vector<CodedRange>& ranges);

  // Fills dest with up to `bytes` bytes of the stream, taken across ranges.
  // Fewer than asked means the stream has ended: a range that reaches past
  // the end of the file (or cannot be read) ends the whole stream there.
  UINT Read(BYTE* dest, UINT bytes);

 private:
  HFILE file_;
  std::vector<CodedRange> ranges_;
  size_t range_ = 0;
  DWORD leftInRange_ = 0;  // kCodedToEnd: no limit
  bool positioned_ = false;
  bool ended_ = false;
};
