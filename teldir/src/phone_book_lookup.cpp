// Finding an entry by its name, or by the beginning of its name, in file
// order.
#include <algorithm>
#include <cstring>

#include "library_state.h"
#include "open_file.h"
#include "phone_book_file.h"
#include "phone_book_lines.h"

namespace teldir {
namespace {

constexpr size_t kLongestTrimmedText = 150;

}  // namespace

void TrimSpaces(LPSTR text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  if (length == 0 || length > kLongestTrimmedText) return;
  size_t first = 0;
  while (first < length && text[first] == ' ') ++first;
  size_t end = length;
  while (end > first && text[end - 1] == ' ') --end;
  std::memmove(text, text + first, end - first);
  text[end - first] = '\0';
}

LookUp LookUpEntry(HFILE book, LPCSTR name, EntryLine& found) {
  const size_t searched = name != nullptr ? std::strlen(name) : 0;
  if (searched == 0) return LookUp::NotFound;
  bool begun = false;  // an entry that begins with the name is kept in `found`
  BookReader reader(book);
  BookLine line;
  while (reader.Next(line)) {
    if (line.tab < 0) continue;
    char entryName[kLineWindowBytes + 1];
    std::memcpy(entryName, line.bytes, static_cast<size_t>(line.tab));
    entryName[line.tab] = '\0';
    TrimSpaces(entryName);
    const bool exact = std::strcmp(entryName, name) == 0;
    if (!exact && (begun || std::strncmp(entryName, name, searched) != 0)) continue;
    found.offset = line.offset;
    found.size = line.Size();
    found.name = entryName;
    found.number.assign(line.bytes + line.tab + 1, static_cast<size_t>(line.NumberLength()));
    if (exact) return LookUp::Found;
    begun = true;
  }
  if (reader.Failed()) return LookUp::Failed;
  return begun ? LookUp::Found : LookUp::NotFound;
}

FindResult FindEntry(LPSTR name, LPSTR fullNameOut, LPSTR numberOut) {
  TrimSpaces(name);
  LPCSTR book = CurrentPhoneBook();
  if (book == nullptr) return FindResult::NoBook;
  const orvanta::DosFile file = OpenDosFile(book, OF_READ);
  if (!file.IsOpen()) return FindResult::NoBook;
  EntryLine entry;
  if (LookUpEntry(file.Get(), name, entry) != LookUp::Found) return FindResult::NotFound;
  if (fullNameOut != nullptr) {
    const size_t n = std::min(entry.name.size(), static_cast<size_t>(kNameChars));
    std::memcpy(fullNameOut, entry.name.data(), n);
    fullNameOut[n] = '\0';
  }
  if (numberOut != nullptr) {
    const size_t n = std::min(entry.number.size(), static_cast<size_t>(kFoundNumberChars));
    std::memcpy(numberOut, entry.number.data(), n);
    numberOut[n] = '\0';
  }
  return FindResult::Found;
}

}  // namespace teldir
