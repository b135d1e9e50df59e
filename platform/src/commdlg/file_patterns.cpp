#include "commdlg/file_patterns.h"

#include <cstring>

namespace orvanta::detail::commdlg {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Glob(const char* name, const char* pattern) {
  // Iterative match with one back-tracking point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern != '\0' && Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace

std::vector<FileType> ParseFilter(const char* filter) {
  std::vector<FileType> types;
  if (filter == nullptr) return types;
  const char* p = filter;
  while (*p != '\0') {
    FileType type;
    type.description = p;
    p += std::strlen(p) + 1;
    if (*p == '\0') break;
    type.patterns = p;
    p += std::strlen(p) + 1;
    types.push_back(std::move(type));
  }
  return types;
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string one = TrimBlanks(patterns.substr(start, end - start));
    if (!one.empty()) out.push_back(std::move(one));
    start = end + 1;
  }
  return out;
}

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  // "x." names a file that has no extension.
  if (pattern.size() > 1 && pattern.back() == '.' && pattern.find('.') == pattern.size() - 1)
    return name.find('.') == std::string::npos &&
           Glob(name.c_str(), pattern.substr(0, pattern.size() - 1).c_str());
  return Glob(name.c_str(), pattern.c_str());
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns) {
  for (const std::string& p : patterns)
    if (MatchesPattern(name, p)) return true;
  return false;
}

std::string LowerDos(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace orvanta::detail::commdlg
