// Changing a phone book: appending an entry (before a NUL that ends the
// book, by writing the book anew beside it), deleting one by writing the
// book anew beside it, replacing one by deleting and appending.
#include <cstring>
#include <string>
#include <vector>

#include "library_state.h"
#include "open_file.h"
#include "orvanta/files.h"
#include "phone_book_file.h"
#include "phone_book_lines.h"

namespace teldir {
namespace {

constexpr char kNameExists[] =
    "The name \"%s\" already exists in the phone book.\nThe first twenty caracters must be unique.";
constexpr char kOpenFailure[] = "Failure on opening phone book file :\n\"%s\"";
constexpr char kScratchFailure[] = "Failure on opening temporary file.\nUnable to delete entry.";
constexpr char kNotFound[] = "Phone book entry not found.\nUnable to delete entry.";
constexpr char kCopyFailure[] =
    "File copy failure.\nUnable to update the phone book file.\nUnable to delete entry.";
constexpr char kBadCharacters[] =
    "Names and numbers may not contain tabs or line breaks.\nUnable to add entry.";
constexpr char kBadLength[] =
    "The name must have 1 to 199 characters\nand the number at most 78.\nUnable to add entry.";
constexpr char kWriteFailure[] = "Failure on writing phone book file :\n\"%s\"";
constexpr LONG kCopyChunkBytes = 65536;
constexpr size_t kScratchPathBytes = 260;

bool HasLineBreakOrTab(LPCSTR text) { return std::strpbrk(text, "\t\r\n") != nullptr; }

// A line that would break the book's format: refused with a message.
bool RefuseUnwritableEntry(HWND owner, LPCSTR name, LPCSTR number) {
  LPCSTR fault = nullptr;
  if (HasLineBreakOrTab(name) || HasLineBreakOrTab(number))
    fault = kBadCharacters;
  else if (name[0] == '\0' || std::strlen(name) > kNameChars ||
           std::strlen(number) > kFoundNumberChars)
    fault = kBadLength;
  if (fault == nullptr) return false;
  MessageBox(owner, fault, kCaptionPhoneBook, MB_OK | MB_ICONHAND);
  return true;
}

bool Write(HFILE file, LPCSTR bytes, int count) {
  return count == 0 || _lwrite(file, bytes, static_cast<UINT>(count)) == static_cast<UINT>(count);
}

// `count` bytes of the book from `offset` (all to the end of the file when
// count is negative), unchanged.
bool CopyBytes(HFILE book, LONG offset, LONG count, HFILE copy) {
  if (_llseek(book, offset, 0) != offset) return false;
  std::vector<char> chunk(kCopyChunkBytes);
  while (count != 0) {
    const LONG want = count < 0 || count > kCopyChunkBytes ? kCopyChunkBytes : count;
    const LONG got = _hread(book, chunk.data(), want);
    if (got < 0) return false;
    if (got == 0) return count < 0;
    if (_hwrite(copy, chunk.data(), got) != got) return false;
    if (count > 0) count -= got;
  }
  return true;
}

// Whether the book's last byte ends a line (an empty book too); false
// when it cannot be read.
bool EndsWithLineEnd(HFILE book, LONG size, bool& endsLine) {
  endsLine = true;
  if (size == 0) return true;
  char last = 0;
  if (_llseek(book, size - 1, 0) != size - 1 || _lread(book, &last, 1) != 1) return false;
  endsLine = last == '\n' || last == '\r';
  return true;
}

// Where the book ends for its readers: at its first NUL, or its size
// when it has none; -1 when it cannot be read.
LONG ReadersEnd(HFILE book, LONG size) {
  if (_llseek(book, 0, 0) != 0) return -1;
  std::vector<char> chunk(kCopyChunkBytes);
  for (LONG at = 0; at < size;) {
    const LONG got = _hread(book, chunk.data(), kCopyChunkBytes);
    if (got <= 0) return -1;
    if (const void* nul = std::memchr(chunk.data(), '\0', static_cast<size_t>(got)))
      return at + static_cast<LONG>(static_cast<const char*>(nul) - chunk.data());
    at += got;
  }
  return size;
}

// The book without the entry's line, every other byte as it was, in a new
// file beside the book that then takes its place.
enum class Rewrite { Done, NoScratch, Failed };

Rewrite RewriteWithout(HFILE book, LPCSTR path, const EntryLine& entry) {
  char scratchPath[kScratchPathBytes] = {};
  orvanta::DosFile scratch(orvanta::CreateFileBeside(path, scratchPath, sizeof scratchPath));
  if (!scratch.IsOpen()) return Rewrite::NoScratch;
  const bool copied = CopyBytes(book, 0, entry.offset, scratch.Get()) &&
                      CopyBytes(book, entry.offset + entry.size, -1, scratch.Get());
  if (scratch.Close() != 0 || !copied || !orvanta::ReplaceFile(scratchPath, path)) {
    RemoveFile(scratchPath);
    return Rewrite::Failed;
  }
  return Rewrite::Done;
}

// A book with a NUL ends there for every reader: the entry goes in before
// it, on a line of its own, and every byte from the NUL on follows it as it
// was, in a new file beside the book that then takes its place.
Rewrite RewriteWithBefore(HFILE book, LPCSTR path, LONG nul, const std::string& line) {
  char scratchPath[kScratchPathBytes] = {};
  orvanta::DosFile scratch(orvanta::CreateFileBeside(path, scratchPath, sizeof scratchPath));
  if (!scratch.IsOpen()) return Rewrite::NoScratch;
  bool endsLine = true;
  const bool copied = EndsWithLineEnd(book, nul, endsLine) &&
                      CopyBytes(book, 0, nul, scratch.Get()) &&
                      Write(scratch.Get(), "\r\n", endsLine ? 0 : 2) &&
                      Write(scratch.Get(), line.c_str(), static_cast<int>(line.size())) &&
                      CopyBytes(book, nul, -1, scratch.Get());
  if (scratch.Close() != 0 || !copied || !orvanta::ReplaceFile(scratchPath, path)) {
    RemoveFile(scratchPath);
    return Rewrite::Failed;
  }
  return Rewrite::Done;
}

}  // namespace

BookChange AddEntry(HWND owner, LPSTR name, LPCSTR number) {
  LPCSTR book = CurrentPhoneBook();
  if (book == nullptr) return BookChange::NoBook;
  if (name == nullptr || number == nullptr) return BookChange::Failed;
  TrimSpaces(name);
  if (RefuseUnwritableEntry(owner, name, number)) return BookChange::Failed;
  if (FindEntry(name, nullptr, nullptr) == FindResult::Found) {
    ShowQuoting(owner, kNameExists, name, kCaptionPhoneBook, MB_OK | MB_ICONHAND);
    return BookChange::Failed;
  }
  orvanta::DosFile file = OpenDosFile(book, OF_READWRITE);
  if (!file.IsOpen()) {
    ShowQuoting(owner, kOpenFailure, book, kCaptionPhoneBook);
    return BookChange::Failed;
  }
  const LONG end = _llseek(file.Get(), 0, 2);
  const LONG readersEnd = end >= 0 ? ReadersEnd(file.Get(), end) : -1;
  if (readersEnd >= 0 && readersEnd < end) {
    const std::string entry = std::string(name) + '\t' + number + "\r\n";
    if (RewriteWithBefore(file.Get(), book, readersEnd, entry) == Rewrite::Done)
      return BookChange::Done;
    ShowQuoting(owner, kWriteFailure, book, kCaptionPhoneBook);
    return BookChange::Failed;
  }
  bool endsLine = true;
  if (readersEnd == end && EndsWithLineEnd(file.Get(), end, endsLine) &&
      _llseek(file.Get(), end, 0) == end) {
    // A last line without its end is ended first, so that the entry starts
    // a line of its own.
    const std::string line = std::string(endsLine ? "" : "\r\n") + name + '\t' + number + "\r\n";
    if (Write(file.Get(), line.c_str(), static_cast<int>(line.size()))) return BookChange::Done;
  }
  // Take back whatever part of the line reached the disk.
  if (end >= 0 && _llseek(file.Get(), end, 0) == end) _lwrite(file.Get(), "", 0);
  ShowQuoting(owner, kWriteFailure, book, kCaptionPhoneBook);
  return BookChange::Failed;
}

BookChange DeleteEntry(HWND owner, LPSTR name) {
  TrimSpaces(name);
  LPCSTR book = CurrentPhoneBook();
  if (book == nullptr) return BookChange::NoBook;
  orvanta::DosFile file = OpenDosFile(book, OF_READWRITE);
  if (!file.IsOpen()) {
    ShowQuoting(owner, kOpenFailure, book, kCaptionPhoneBook);
    return BookChange::Failed;
  }
  EntryLine entry;
  const LookUp found = LookUpEntry(file.Get(), name, entry);
  if (found == LookUp::NotFound) {
    MessageBox(owner, kNotFound, kCaptionPhoneBook, MB_OK);
    return BookChange::Failed;
  }
  const Rewrite rewritten =
      found == LookUp::Found ? RewriteWithout(file.Get(), book, entry) : Rewrite::Failed;
  if (rewritten == Rewrite::NoScratch) {
    MessageBox(owner, kScratchFailure, kCaptionPhoneBook, MB_OK);
    return BookChange::Failed;
  }
  if (rewritten == Rewrite::Failed) {
    MessageBox(owner, kCopyFailure, kCaptionPhoneBook, MB_OK);
    return BookChange::Failed;
  }
  return BookChange::Done;
}

bool ReplaceEntry(HWND owner, LPSTR oldName, LPSTR newName, LPCSTR newNumber) {
  // Our own refusal of the new entry comes before the old one is deleted.
  if (CurrentPhoneBook() != nullptr && newName != nullptr && newNumber != nullptr) {
    TrimSpaces(newName);
    if (RefuseUnwritableEntry(owner, newName, newNumber)) return false;
  }
  if (DeleteEntry(owner, oldName) == BookChange::Failed) return false;
  return AddEntry(owner, newName, newNumber) != BookChange::Failed;
}

}  // namespace teldir
