// The kernel's string functions over Windows-1252 text.
#include <cstring>

#include "kernel/collation.h"
#include "win16/kernel.h"

namespace {

template <class Map>
LPSTR MapInPlace(LPSTR text, Map map) {
  if (text == nullptr) return nullptr;
  for (char* p = text; *p != '\0'; ++p) {
    *p = static_cast<char>(map(static_cast<unsigned char>(*p)));
  }
  return text;
}

// A null text compares as an empty one.
const unsigned char* TextOrEmpty(LPCSTR text) {
  return reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
}

}  // namespace

int lstrlen(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
  if (dest == nullptr || src == nullptr) return nullptr;
  if (size <= 0) return dest;
  size_t length = 0;
  while (length + 1 < static_cast<size_t>(size) && src[length] != '\0') ++length;
  std::memmove(dest, src, length);
  dest[length] = '\0';
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) return nullptr;
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

using orvanta::detail::CaseRule;
using orvanta::detail::CompareCollated;

int lstrcmp(LPCSTR a, LPCSTR b) {
  return CompareCollated(TextOrEmpty(a), TextOrEmpty(b), CaseRule::Sensitive);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  return CompareCollated(TextOrEmpty(a), TextOrEmpty(b), CaseRule::Insensitive);
}

LPSTR AnsiUpper(LPSTR text) { return MapInPlace(text, orvanta::detail::UpperOf); }

LPSTR AnsiLower(LPSTR text) { return MapInPlace(text, orvanta::detail::LowerOf); }
