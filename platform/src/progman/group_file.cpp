// Group files as text.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "progman/group_store.h"

namespace orvanta::progman {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Fits(const std::string& text, size_t most) {
  return text.size() <= most && std::none_of(text.begin(), text.end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
         });
}

}  // namespace

int SmallNumber(const std::string& text, int fallback, int most) {
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fallback;
  const int value = std::atoi(text.c_str());
  return value <= most ? value : fallback;
}

std::string FormatGroupFile(const ProgramGroup& group) {
  std::ostringstream out;
  out << "; Program Manager group\r\n[Group]\r\nName=" << group.name
      << "\r\nShowCommand=" << group.showCommand << "\r\n";
  for (const ProgramItem& item : group.items) {
    out << "[Item]\r\nCommand=" << item.command << "\r\nTitle=" << item.title
        << "\r\nIconPath=" << item.iconPath << "\r\nIconIndex=" << item.iconIndex << "\r\n";
  }
  return out.str();
}

std::optional<ProgramGroup> ParseGroupFile(std::string_view text) {
  ProgramGroup group;
  enum class Section { None, Group, Item, Other } section = Section::None;
  bool sawGroup = false;
  std::vector<ProgramItem> items;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const std::string name = Upper(line);
      if (name == "[GROUP]" && !sawGroup) {
        section = Section::Group;
        sawGroup = true;
      } else if (name == "[ITEM]" && sawGroup) {
        section = Section::Item;
        items.emplace_back();
      } else {
        section = Section::Other;
      }
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Upper(line.substr(0, equals));
    const std::string value = line.substr(equals + 1);
    if (section == Section::Group) {
      if (key == "NAME") group.name = value;
      if (key == "SHOWCOMMAND")
        group.showCommand = SmallNumber(value, kShowNormal, kLargestShowCommand);
    } else if (section == Section::Item) {
      ProgramItem& item = items.back();
      if (key == "COMMAND") item.command = value;
      if (key == "TITLE") item.title = value;
      if (key == "ICONPATH") item.iconPath = value;
      if (key == "ICONINDEX") item.iconIndex = SmallNumber(value, 0, 32767);
    }
  }
  if (group.name.empty() || !Fits(group.name, kMaxNameBytes)) return std::nullopt;
  if (group.showCommand < 1) group.showCommand = kShowNormal;
  for (ProgramItem& item : items) {
    if (item.command.empty() || !Fits(item.command, kMaxPathBytes) ||
        !Fits(item.title, kMaxNameBytes) || !Fits(item.iconPath, kMaxPathBytes))
      continue;
    if (group.items.size() == kMaxItemsPerGroup) break;
    if (item.title.empty()) item.title = DefaultTitle(item.command);
    group.items.push_back(std::move(item));
  }
  return group;
}

}  // namespace orvanta::progman
