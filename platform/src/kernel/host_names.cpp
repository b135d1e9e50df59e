#include "kernel/host_names.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "kernel/utf8.h"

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
