// Printer and document names between the session's Windows-1252 and the
// UTF-8 of the CUPS server.
#pragma once

#include <optional>
#include <string>

namespace orvanta::detail {

std::string Utf8FromAnsi(const std::string& ansi);
// Nothing when the text is not UTF-8 or holds a character Windows-1252
// does not have.
std::optional<std::string> AnsiFromUtf8(const std::string& utf8);

}  // namespace orvanta::detail
