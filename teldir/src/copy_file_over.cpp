// Overwriting a file with another's bytes in place, so that the target
// keeps its name and directory entry.
#include <optional>

#include "open_file.h"
#include "phone_book_file.h"

namespace teldir {
namespace {

// A whole file's bytes in one global block, locked while the image lives.
class FileImage {
 public:
  // Reads all of an open file from its start. False when memory or the read
  // fails.
  bool Read(HFILE file) {
    size_ = _llseek(file, 0, 2);
    if (size_ < 0 || _llseek(file, 0, 0) != 0) return false;
    if (size_ == 0) return true;
    block_.Reset(GlobalAlloc(GHND, static_cast<DWORD>(size_)));
    if (!block_) return false;
    bytes_.emplace(block_.Get());
    return *bytes_ && _hread(file, bytes_->Get(), size_) == size_;
  }

  // Creates or truncates `path` and writes the bytes. False on any failure.
  bool WriteTo(LPCSTR path) const {
    orvanta::DosFile target(_lcreat(path, 0));
    if (!target.IsOpen()) return false;
    const bool written = size_ == 0 || _hwrite(target.Get(), bytes_->Get(), size_) == size_;
    return target.Close() == 0 && written;
  }

 private:
  orvanta::GlobalBlock block_;
  std::optional<orvanta::GlobalLockGuard<char>> bytes_;  // unlocked before the block goes
  LONG size_ = 0;
};

}  // namespace

bool CopyFileOver(LPCSTR source, LPCSTR target) {
  FileImage image;
  {
    const orvanta::DosFile in(_lopen(source, READ));
    if (!in.IsOpen() || !image.Read(in.Get())) return false;
  }
  // Keep what the target holds now, so that a failed write can put it back
  // instead of leaving the target cut short.
  FileImage previous;
  bool previousKept = false;
  {
    const orvanta::DosFile old(_lopen(target, READ));
    previousKept = old.IsOpen() && previous.Read(old.Get());
  }
  if (image.WriteTo(target)) return true;
  if (previousKept) previous.WriteTo(target);
  return false;
}

}  // namespace teldir
