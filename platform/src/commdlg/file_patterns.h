// The file types a program offers (its filter) and DOS wildcard matching.
#pragma once

#include <string>
#include <vector>

namespace orvanta::detail::commdlg {

struct FileType {
  std::string description;  // "TIFF Files(*.TIF)"
  std::string patterns;     // "*.tif" or "*.tif;*.tiff"
};

// The pairs of a filter: NUL-ended texts, ended by an empty one. A last
// description without its patterns is dropped.
std::vector<FileType> ParseFilter(const char* filter);

// The patterns of "*.tif;*.tiff", trimmed, empty ones left out.
std::vector<std::string> SplitPatterns(const std::string& patterns);

// True when the text has a DOS wildcard.
bool HasWildcard(const std::string& text);

// DOS matching without regard to case: '?' is one character, '*' any run;
// "*.*" takes every name, "name." a name without extension.
bool MatchesPattern(const std::string& name, const std::string& pattern);
bool MatchesAny(const std::string& name, const std::vector<std::string>& patterns);

// ASCII lower case, as the dialog shows names.
std::string LowerDos(std::string text);

// Without the spaces and tabs around it.
std::string TrimBlanks(const std::string& text);

}  // namespace orvanta::detail::commdlg
