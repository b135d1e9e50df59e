// UTF-8 code points, for the text and names that cross to the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta::detail {

// Appends code point `c` (at most U+FFFF: what Windows-1252 reaches).
void AppendUtf8(std::string& out, uint32_t c);

// The code point of well-formed UTF-8 at `i`, advancing past it; nothing
// for a malformed, overlong or surrogate sequence, advancing one byte. Only
// the shortest form is accepted, so two spellings never read as one.
std::optional<uint32_t> NextCodePoint(std::string_view text, size_t& i);

}  // namespace orvanta::detail
