#include "lzexpand/lz_names.h"

#include <cctype>

namespace orvanta::detail {
namespace {

// Where the file's own name begins, after any drive and folders.
size_t NameStart(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::optional<std::string> CompressedNameOf(std::string_view path) {
  const std::string_view name = path.substr(NameStart(path));
  if (name.empty() || name == "." || name == ".." || name.back() == '_') return std::nullopt;
  std::string compressed(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    compressed += "._";
  else if (name.size() - dot - 1 >= 3)
    compressed.back() = '_';
  else
    compressed += '_';
  return compressed;
}

std::string ExpandedNameOf(std::string_view path, char missingChar) {
  std::string expanded(path);
  const size_t start = NameStart(path);
  if (expanded.size() <= start || expanded.back() != '_') return expanded;
  if (missingChar == '\0') {
    std::string shorter = expanded.substr(0, expanded.size() - 1);
    if (shorter.size() > start && shorter.back() == '.') shorter.pop_back();
    // A name that would be left empty stays as it is.
    return shorter.size() > start ? shorter : expanded;
  }
  const size_t last = expanded.size() - 1;
  const bool lower = last > start && std::islower(static_cast<unsigned char>(expanded[last - 1]));
  const auto ch = static_cast<unsigned char>(missingChar);
  expanded[last] = static_cast<char>(lower ? std::tolower(ch) : std::toupper(ch));
  return expanded;
}

}  // namespace orvanta::detail
