#include "kernel/host_names.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace orvanta::detail {
namespace {

// Unicode of the Windows-1252 codes 0x80..0x9F. The five codes Windows-1252
// leaves free stand for the control characters of the same number, so
// every byte of a DOS name has a host spelling and back.
constexpr std::array<uint16_t, 32> kHighCodes{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t UnicodeOf(unsigned char code) {
  return code >= 0x80 && code <= 0x9F ? kHighCodes[code - 0x80] : code;
}

std::optional<unsigned char> Windows1252Of(uint32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (size_t i = 0; i < kHighCodes.size(); ++i)
    if (kHighCodes[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point of well-formed UTF-8 at `i`, advancing past it; nothing
// for a malformed, overlong or surrogate sequence, advancing one byte. Only
// the shortest form is accepted, so two host names never read as one.
std::optional<uint32_t> NextCodePoint(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = lead < 0x80             ? 1
                     : (lead & 0xE0) == 0xC0 ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
    ++i;
    return std::nullopt;
  }
  uint32_t c = length == 1 ? lead : lead & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return std::nullopt;
    }
    c = (c << 6) | (next & 0x3F);
  }
  constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return std::nullopt;
  }
  i += static_cast<size_t>(length);
  return c;
}

// A DOS name may hold any Windows-1252 character but these.
bool SpellableInDos(unsigned char code) {
  return code >= 0x20 && code != ':' && code != '\\' &&
         code != static_cast<unsigned char>(kAliasMark);
}

// The DOS spelling of a host name; nothing when it has none.
std::optional<std::string> SpelledInDos(std::string_view host) {
  std::string dos;
  for (size_t i = 0; i < host.size();) {
    auto c = NextCodePoint(host, i);
    if (!c) return std::nullopt;
    auto code = Windows1252Of(*c);
    if (!code || !SpellableInDos(*code)) return std::nullopt;
    dos += static_cast<char>(*code);
  }
  return dos;
}

// The part of a name that can be shown, "_" for each character that
// cannot (one per malformed byte).
std::string Shown(std::string_view host) {
  std::string dos;
  for (size_t i = 0; i < host.size();) {
    auto c = NextCodePoint(host, i);
    std::optional<unsigned char> code;
    if (c) code = Windows1252Of(*c);
    dos += code && SpellableInDos(*code) ? static_cast<char>(*code) : '_';
  }
  return dos;
}

uint32_t Fnv1a(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (char b : bytes) {
    hash ^= static_cast<unsigned char>(b);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::string DosNameOfHost(std::string_view hostName) {
  if (auto spelled = SpelledInDos(hostName)) return *spelled;
  // The extension stays an extension, so the alias keeps the file's type.
  size_t dot = hostName.find_last_of('.');
  if (dot == 0 || dot == std::string_view::npos) dot = hostName.size();
  char hash[16];
  std::snprintf(hash, sizeof hash, "%08X", static_cast<unsigned>(Fnv1a(hostName)));
  return Shown(hostName.substr(0, dot)) + kAliasMark + hash + Shown(hostName.substr(dot));
}

std::string HostNameOfDos(std::string_view dosName) {
  std::string host;
  for (char c : dosName) AppendUtf8(host, UnicodeOf(static_cast<unsigned char>(c)));
  return host;
}

bool HasAliasMark(std::string_view dosName) {
  return dosName.find(kAliasMark) != std::string_view::npos;
}

}  // namespace orvanta::detail
