// The names of compressed files: a compressed file keeps its name with the
// last character (of a three-letter extension) or one more character made
// '_', and records the character it lost in its header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta::detail {

// "SETUP.EXE" -> "SETUP.EX_", "TRAMOLI.H" -> "TRAMOLI.H_", "README" ->
// "README._"; nothing for a name already ending in '_' or naming no file.
std::optional<std::string> CompressedNameOf(std::string_view path);

// The name a compressed file expands to: a final '_' becomes the recorded
// character (in the case of the letter before it), or goes when none is
// recorded, with a '.' it leaves at the end. Other names stay as they are.
std::string ExpandedNameOf(std::string_view path, char missingChar);

}  // namespace orvanta::detail
