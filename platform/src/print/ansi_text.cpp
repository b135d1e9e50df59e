#include "print/ansi_text.h"

#include <cstdint>

#include "gdi/font_face.h"

namespace orvanta::detail {
namespace {

uint32_t UnicodeOf(unsigned char code) { return code < 0x80 ? code : CodePage1252ToUnicode(code); }

}  // namespace

std::string Utf8FromAnsi(const std::string& ansi) {
  std::string out;
  for (unsigned char c : ansi) {
    uint32_t u = UnicodeOf(c);
    if (u == 0) u = 0xFFFD;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> AnsiFromUtf8(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    uint32_t u;
    size_t length;
    if (lead < 0x80) {
      u = lead;
      length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      u = lead & 0x1F;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      u = lead & 0x0F;
      length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
      u = lead & 0x07;
      length = 4;
    } else {
      return std::nullopt;
    }
    if (i + length > utf8.size()) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      u = (u << 6) | (c & 0x3F);
    }
    i += length;
    if (u < 0x80) {
      out += static_cast<char>(u);
      continue;
    }
    bool found = false;
    for (int code = 0x80; code <= 0xFF && !found; ++code) {
      if (UnicodeOf(static_cast<unsigned char>(code)) == u) {
        out += static_cast<char>(code);
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return out;
}

}  // namespace orvanta::detail
