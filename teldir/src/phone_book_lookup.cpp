// Finding an entry by the beginning of its name, in file order.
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

FindResult FindEntry(LPSTR name, LPSTR fullNameOut, LPSTR numberOut) {
  TrimSpaces(name);
  LPCSTR book = CurrentPhoneBook();
  if (book == nullptr) return FindResult::NoBook;
  const orvanta::DosFile file = OpenDosFile(book, OF_READ);
  if (!file.IsOpen()) return FindResult::NoBook;
  const size_t searched = name != nullptr ? std::strlen(name) : 0;
  if (searched == 0) return FindResult::NotFound;

  FindResult result = FindResult::NotFound;
  ForEachLine(file.Get(), [&](const LineWindow& window, const LineShape& shape) {
    if (shape.tab < 0) return true;
    char entryName[kLineWindowBytes + 1];
    std::memcpy(entryName, window.bytes, static_cast<size_t>(shape.tab));
    entryName[shape.tab] = '\0';
    TrimSpaces(entryName);
    if (std::strncmp(entryName, name, searched) != 0) return true;
    if (fullNameOut != nullptr) {
      const size_t n = std::min(std::strlen(entryName), static_cast<size_t>(kNameChars));
      std::memcpy(fullNameOut, entryName, n);
      fullNameOut[n] = '\0';
    }
    if (numberOut != nullptr) {
      const int n = std::min(NumberLength(window, shape), kFoundNumberChars);
      std::memcpy(numberOut, window.bytes + shape.tab + 1, static_cast<size_t>(n));
      numberOut[n] = '\0';
    }
    result = FindResult::Found;
    return false;
  });
  return result;
}

}  // namespace teldir
