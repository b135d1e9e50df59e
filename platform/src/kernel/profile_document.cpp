#include "kernel/profile_document.h"

#include <string_view>

#include "kernel/paths.h"

namespace orvanta::detail {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<std::string> SectionNameOf(const std::string& line) {
  std::string_view s = Trim(line);
  if (s.empty() || s.front() != '[') return std::nullopt;
  s.remove_prefix(1);
  if (auto close = s.find(']'); close != std::string_view::npos) s = s.substr(0, close);
  return std::string(Trim(s));
}

struct KeyLine {
  std::string key;
  std::string value;
};

std::optional<KeyLine> KeyLineOf(const std::string& line) {
  std::string_view s = Trim(line);
  if (s.empty() || s.front() == ';' || s.front() == '[') return std::nullopt;
  auto equals = s.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = Trim(s.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return KeyLine{std::string(key), std::string(Trim(s.substr(equals + 1)))};
}

std::string Unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool Blank(const std::string& line) { return Trim(line).empty(); }

}  // namespace

ProfileDocument ProfileDocument::Parse(const std::string& bytes) {
  ProfileDocument doc;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    doc.lines_.push_back(std::move(line));
    start = end + 1;
  }
  return doc;
}

std::string ProfileDocument::Serialize() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::optional<ProfileDocument::Range> ProfileDocument::FindSection(
    const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionNameOf(lines_[i]);
    if (!name || !EqualNoCase(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !SectionNameOf(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> ProfileDocument::FindKey(const Range& range, const std::string& key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    auto line = KeyLineOf(lines_[i]);
    if (line && EqualNoCase(line->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileDocument::Value(const std::string& section,
                                                  const std::string& key) const {
  auto range = FindSection(section);
  if (!range) return std::nullopt;
  auto at = FindKey(*range, key);
  if (!at) return std::nullopt;
  return Unquoted(KeyLineOf(lines_[*at])->value);
}

std::vector<std::string> ProfileDocument::Sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_) {
    auto name = SectionNameOf(line);
    if (!name) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || EqualNoCase(n, *name);
    if (!seen) names.push_back(*name);
  }
  return names;
}

std::optional<std::vector<std::string>> ProfileDocument::Keys(const std::string& section) const {
  auto range = FindSection(section);
  if (!range) return std::nullopt;
  std::vector<std::string> keys;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    auto line = KeyLineOf(lines_[i]);
    if (!line) continue;
    bool seen = false;
    for (const std::string& k : keys) seen = seen || EqualNoCase(k, line->key);
    if (!seen) keys.push_back(line->key);
  }
  return keys;
}

bool ProfileDocument::SetValue(const std::string& section, const std::string& key,
                               const std::string& text) {
  auto range = FindSection(section);
  if (!range) {
    if (!lines_.empty() && !Blank(lines_.back())) lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    lines_.push_back(key + "=" + text);
    return true;
  }
  if (auto at = FindKey(*range, key)) {
    // The key keeps its spelling; the value is replaced where it stands.
    std::string line = KeyLineOf(lines_[*at])->key + "=" + text;
    if (line == lines_[*at]) return false;
    lines_[*at] = std::move(line);
    return true;
  }
  size_t insertAt = range->header + 1;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (KeyLineOf(lines_[i])) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + text);
  return true;
}

bool ProfileDocument::DeleteKey(const std::string& section, const std::string& key) {
  auto range = FindSection(section);
  if (!range) return false;
  bool changed = false;
  while (auto at = FindKey(*range, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    --range->end;
    changed = true;
  }
  return changed;
}

bool ProfileDocument::DeleteSection(const std::string& section) {
  bool changed = false;
  while (auto range = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    changed = true;
  }
  return changed;
}

}  // namespace orvanta::detail
