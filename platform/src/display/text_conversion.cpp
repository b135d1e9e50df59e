// Text between the host's UTF-8 and the session's Windows-1252.
#include <array>
#include <cstdint>
#include <map>

#include "gdi/font_face.h"
#include "kernel/utf8.h"
#include "orvanta/display.h"

namespace orvanta::display {
namespace {

// Unicode code points of the codes 0x80..0xFF that have one.
const std::map<uint32_t, BYTE>& HighCodes() {
  static const std::map<uint32_t, BYTE> codes = [] {
    std::map<uint32_t, BYTE> map;
    for (int code = 0x80; code <= 0xFF; ++code) {
      const uint32_t unicode = detail::CodePage1252ToUnicode(static_cast<BYTE>(code));
      // Codes without a character stay out, so looking one up gives 0; were two codes to share a
      // code point, the lower would win.
      if (unicode != 0) map.emplace(unicode, static_cast<BYTE>(code));
    }
    return map;
  }();
  return codes;
}

}  // namespace

std::string Windows1252FromUtf8(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<uint32_t> next = detail::NextCodePoint(utf8, i);
    // The loop has no step of its own: NextCodePoint has to move i on even when it returns
    // nothing, or this would never end.
    if (!next) continue;
    const uint32_t c = *next;
    if (c == '\n') {
      // A lone line feed gains a carriage return, while "\r\n" passes through unchanged.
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

// 0 means no such character, but also answers code point 0 itself.
BYTE Windows1252OfCodePoint(uint32_t codePoint) {
  if (codePoint < 0x80) return static_cast<BYTE>(codePoint);
  const auto it = HighCodes().find(codePoint);
  return it != HighCodes().end() ? it->second : 0;
}

std::string Utf8FromWindows1252(const std::string& ansi) {
  std::string out;
  for (size_t i = 0; i < ansi.size(); ++i) {
    const auto code = static_cast<BYTE>(ansi[i]);
    // Only the '\r' of a pair goes, so "a\r\nb" gives "a\nb"; a lone or final one stays.
    if (code == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') continue;
    const uint32_t c = detail::CodePage1252ToUnicode(code);
    if (c != 0) detail::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace orvanta::display
