#include "print/ansi_text.h"

#include <cstdint>

#include "gdi/font_face.h"
#include "kernel/utf8.h"
#include "orvanta/display.h"

namespace orvanta::detail {

std::string Utf8FromAnsi(const std::string& ansi) {
  std::string out;
  for (const unsigned char c : ansi) {
    uint32_t u = c < 0x80 ? c : CodePage1252ToUnicode(c);
    if (u == 0) u = 0xFFFD;
    AppendUtf8(out, u);
  }
  return out;
}

std::optional<std::string> AnsiFromUtf8(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<uint32_t> u = NextCodePoint(utf8, i);
    if (!u) return std::nullopt;
    const BYTE code =
        *u < 0x80 ? static_cast<BYTE>(*u) : orvanta::display::Windows1252OfCodePoint(*u);
    if (*u >= 0x80 && code == 0) return std::nullopt;
    out += static_cast<char>(code);
  }
  return out;
}

}  // namespace orvanta::detail
