// Text between the host's UTF-8 and the session's Windows-1252.
#include <array>
#include <cstdint>
#include <map>

#include "gdi/font_face.h"
#include "orvanta/display.h"

namespace orvanta::display {
namespace {

// Unicode code points of the codes 0x80..0xFF that have one.
const std::map<uint32_t, BYTE>& HighCodes() {
  static const std::map<uint32_t, BYTE> codes = [] {
    std::map<uint32_t, BYTE> map;
    for (int code = 0x80; code <= 0xFF; ++code) {
      const uint32_t unicode = detail::CodePage1252ToUnicode(static_cast<BYTE>(code));
      if (unicode != 0) map.emplace(unicode, static_cast<BYTE>(code));
    }
    return map;
  }();
  return codes;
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

// The next code point of UTF-8 text at `i` (advanced past it); nothing
// usable (0xFFFFFFFF) for a malformed sequence, which is skipped byte by byte.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  int length = lead < 0x80         ? 1
               : (lead >> 5) == 6  ? 2
               : (lead >> 4) == 14 ? 3
               : (lead >> 3) == 30 ? 4
                                   : 0;
  if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
    ++i;
    return 0xFFFFFFFF;
  }
  uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const uint8_t next = byte(i + static_cast<size_t>(k));
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFFFFFF;
    }
    c = (c << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(length);
  return c;
}

}  // namespace

std::string Windows1252FromUtf8(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t c = NextCodePoint(utf8, i);
    if (c == '\n') {
      if (out.empty() || out.back() != '\r') out += '\r';
      out += '\n';
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const BYTE code = Windows1252OfCodePoint(c); code != 0) {
      out += static_cast<char>(code);
    }
  }
  return out;
}

BYTE Windows1252OfCodePoint(uint32_t codePoint) {
  if (codePoint < 0x80) return static_cast<BYTE>(codePoint);
  const auto it = HighCodes().find(codePoint);
  return it != HighCodes().end() ? it->second : 0;
}

std::string Utf8FromWindows1252(const std::string& ansi) {
  std::string out;
  for (size_t i = 0; i < ansi.size(); ++i) {
    const auto code = static_cast<BYTE>(ansi[i]);
    if (code == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') continue;
    const uint32_t c = detail::CodePage1252ToUnicode(code);
    if (c != 0) AppendUtf8(out, c);
  }
  return out;
}

}  // namespace orvanta::display
