#include "viewer/decode/coded_data_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

CodedDataReader::CodedDataReader(HFILE file, const std::vector<CodedRange>& ranges) : file_(file) {
  ranges_.reserve(ranges.size());
  for (const CodedRange& range : ranges) {
    if (!ranges_.empty()) {
      CodedRange& last = ranges_.back();
      const uint64_t end = uint64_t{last.offset} + last.length;
      const uint64_t joined = uint64_t{last.length} + range.length;
      if (last.length != kCodedToEnd && end == range.offset &&
          (range.length == kCodedToEnd || joined < kCodedToEnd)) {
        last.length = range.length == kCodedToEnd ? kCodedToEnd : static_cast<uint32_t>(joined);
        continue;
      }
    }
    ranges_.push_back(range);
  }
}

UINT CodedDataReader::Read(BYTE* dest, UINT bytes) {
  UINT filled = 0;
  while (filled < bytes && !ended_) {
    if (range_ >= ranges_.size()) {
      ended_ = true;
      break;
    }
    const CodedRange& range = ranges_[range_];
    if (!positioned_) {
      if (range.offset > static_cast<DWORD>(std::numeric_limits<LONG>::max()) ||
          _llseek(file_, static_cast<LONG>(range.offset), 0) == -1) {
        ended_ = true;
        break;
      }
      positioned_ = true;
      leftInRange_ = range.length;
    }
    if (leftInRange_ == 0) {
      ++range_;
      positioned_ = false;
      continue;
    }
    UINT want = bytes - filled;
    if (range.length != kCodedToEnd && leftInRange_ < want) want = static_cast<UINT>(leftInRange_);
    const UINT got = _lread(file_, dest + filled, want);
    if (got == static_cast<UINT>(HFILE_ERROR) || got > want) {
      ended_ = true;
      break;
    }
    filled += got;
    if (range.length != kCodedToEnd) leftInRange_ -= got;
    if (got < want) ended_ = true;  // the file ends inside this range
  }
  return filled;
}
