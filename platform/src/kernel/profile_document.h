// An INI file as lines: sections and keys found the way the Windows
// profile functions find them, every other line kept as it is.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orvanta::detail {

class ProfileDocument {
 public:
  // Accepts LF and CRLF line ends.
  static ProfileDocument Parse(const std::string& bytes);
  // Every line ended by CRLF.
  std::string Serialize() const;

  // The value of a key of the first section of that name, trimmed, with
  // enclosing quotes removed. Names compare without regard to case.
  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  // Names of the sections, each once, in file order.
  std::vector<std::string> Sections() const;
  // Names of the keys of a section, each once; nothing when it is missing.
  std::optional<std::vector<std::string>> Keys(const std::string& section) const;

  // These return true when the document changed.
  bool SetValue(const std::string& section, const std::string& key, const std::string& text);
  bool DeleteKey(const std::string& section, const std::string& key);
  bool DeleteSection(const std::string& section);

 private:
  struct Range {
    size_t header;
    size_t end;  // the next section's header, or the end
  };
  std::optional<Range> FindSection(const std::string& section) const;
  std::optional<size_t> FindKey(const Range& range, const std::string& key) const;

  std::vector<std::string> lines_;
};

}  // namespace orvanta::detail
