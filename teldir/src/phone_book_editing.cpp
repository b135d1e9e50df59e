// Changing a phone book: appending an entry, deleting one through a
// scratch file, replacing one by deleting and appending.
#include <cstring>
#include <string>

#include "library_state.h"
#include "open_file.h"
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

// Up to `count` bytes from `offset` (all to the end of the file when count
// is negative), unchanged.
bool CopyBytes(HFILE book, LONG offset, LONG count, HFILE scratch) {
  if (_llseek(book, offset, 0) != offset) return false;
  char chunk[kLineWindowBytes];
  while (count != 0) {
    const UINT want =
        count < 0 || count > LONG{kLineWindowBytes} ? kLineWindowBytes : static_cast<UINT>(count);
    const UINT got = _lread(book, chunk, want);
    if (got == static_cast<UINT>(HFILE_ERROR)) return false;
    if (got == 0) return true;
    if (!Write(scratch, chunk, static_cast<int>(got))) return false;
    if (count > 0) count -= static_cast<LONG>(got);
  }
  return true;
}

enum class CopyResult { Deleted, NotFound, Failed };

// Copies the book into the scratch file without the first line whose name
// field, as stored, begins with `name`.
CopyResult CopyWithoutEntry(HFILE book, HFILE scratch, LPCSTR name) {
  const size_t searched = std::strlen(name);
  LineWindow window;
  LONG offset = 0;
  for (;;) {
    if (!ReadLineWindow(book, offset, window)) return CopyResult::Failed;
    if (window.count == 0) return CopyResult::NotFound;
    const LineShape shape = ShapeOf(window);
    if (shape.end == LineEnd::TooLong) {
      bool failed = false;
      offset = PassLongLine(book, offset, scratch, failed);
      if (failed) return CopyResult::Failed;
      if (offset < 0) return CopyResult::NotFound;
      continue;
    }
    const int lineBytes =
        shape.end == LineEnd::CrLf ? std::min(shape.length + 2, window.count) : shape.length;
    // A fragment of under 3 bytes is no entry for any reader.
    const bool entry = shape.tab >= 0 && window.count >= 3;
    if (entry && searched > 0 && static_cast<size_t>(shape.tab) >= searched &&
        std::memcmp(window.bytes, name, searched) == 0) {
      if (shape.end != LineEnd::CrLf) return CopyResult::Deleted;
      return CopyBytes(book, offset + shape.length + 2, -1, scratch) ? CopyResult::Deleted
                                                                     : CopyResult::Failed;
    }
    if (!Write(scratch, window.bytes, lineBytes)) return CopyResult::Failed;
    // A CR at the window's last byte: the byte after it lies beyond the window.
    if (shape.end == LineEnd::CrLf && lineBytes < shape.length + 2 &&
        !CopyBytes(book, offset + lineBytes, shape.length + 2 - lineBytes, scratch))
      return CopyResult::Failed;
    if (shape.end != LineEnd::CrLf) return CopyResult::NotFound;
    offset += shape.length + 2;
  }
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
  const std::string line = std::string(name) + '\t' + number + "\r\n";
  const LONG end = _llseek(file.Get(), 0, 2);
  if (end >= 0 && Write(file.Get(), line.c_str(), static_cast<int>(line.size())))
    return BookChange::Done;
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
  char scratchPath[144] = {};
  const bool named = GetTempFileName(0, "TPX", 0, scratchPath) != 0;
  orvanta::DosFile scratch(named ? _lcreat(scratchPath, 0) : HFILE_ERROR);
  if (!scratch.IsOpen()) {
    file.Close();
    if (named) RemoveFile(scratchPath);
    MessageBox(owner, kScratchFailure, kCaptionPhoneBook, MB_OK);
    return BookChange::Failed;
  }
  const CopyResult copied = CopyWithoutEntry(file.Get(), scratch.Get(), name ? name : "");
  file.Close();
  const bool scratchClosed = scratch.Close() == 0;
  if (copied == CopyResult::NotFound) {
    RemoveFile(scratchPath);
    MessageBox(owner, kNotFound, kCaptionPhoneBook, MB_OK);
    return BookChange::Failed;
  }
  if (copied == CopyResult::Failed || !scratchClosed || !CopyFileOver(scratchPath, book)) {
    RemoveFile(scratchPath);
    MessageBox(owner, kCopyFailure, kCaptionPhoneBook, MB_OK);
    return BookChange::Failed;
  }
  RemoveFile(scratchPath);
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
