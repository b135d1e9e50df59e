// The DDE commands of Program Manager on its groups.
#include "progman/group_model.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orvanta::progman {
namespace {

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameAnyCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// A field's text: not too long, and no control characters (they would
// end a line of a group file or a desktop entry).
bool FitsField(const std::string& text, size_t most) {
  if (text.size() > most) return false;
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A whole number in 0..32767; an empty text is `empty`.
bool Number(const std::string& text, int empty, int& value) {
  if (text.empty()) {
    value = empty;
    return true;
  }
  if (text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::atoi(text.c_str());
  return value <= 32767;
}

void NoteChanged(Changes& changes, const std::string& name) {
  changes.any = true;
  if (std::find(changes.changed.begin(), changes.changed.end(), name) == changes.changed.end())
    changes.changed.push_back(name);
}

bool CreateGroup(GroupSet& set, const std::vector<std::string>& args, Changes& changes) {
  // A second argument named a group file; the files are Program Manager's
  // own, so it is not used.
  if (args.empty() || args.size() > 2) return false;
  const std::string& name = args[0];
  if (name.empty() || !FitsField(name, kMaxNameBytes)) return false;
  if (const int found = set.Find(name); found >= 0) {
    set.active = found;
    changes.any = true;
    return true;
  }
  if (set.groups.size() >= kMaxGroups) return false;
  set.groups.push_back(ProgramGroup{name, std::string(), kShowNormal, {}});
  set.active = static_cast<int>(set.groups.size()) - 1;
  NoteChanged(changes, name);
  return true;
}

bool DeleteGroup(GroupSet& set, const std::vector<std::string>& args, Changes& changes) {
  if (args.size() != 1) return false;
  const int found = set.Find(args[0]);
  if (found < 0) return false;
  changes.deleted.push_back(set.groups[static_cast<size_t>(found)]);
  changes.changed.erase(
      std::remove_if(changes.changed.begin(), changes.changed.end(),
                     [&](const std::string& n) { return SameAnyCase(n, args[0]); }),
      changes.changed.end());
  changes.any = true;
  set.groups.erase(set.groups.begin() + found);
  if (set.active == found) {
    set.active = set.groups.empty() ? -1 : 0;
  } else if (set.active > found) {
    --set.active;
  }
  return true;
}

bool ShowGroup(GroupSet& set, const std::vector<std::string>& args, Changes& changes) {
  if (args.size() != 2) return false;
  const int found = set.Find(args[0]);
  int show = 0;
  if (found < 0 || !Number(args[1], -1, show) || show < 1 || show > kLargestShowCommand)
    return false;
  ProgramGroup& group = set.groups[static_cast<size_t>(found)];
  group.showCommand = show;
  if (!IsMinimized(show)) set.active = found;
  NoteChanged(changes, group.name);
  return true;
}

// AddItem(command line[, title[, icon file[, icon index[, x, y ...]]]]):
// the place, folder, hot key and minimise arguments that may follow are
// not kept.
bool AddItem(GroupSet& set, const std::vector<std::string>& args, Changes& changes) {
  if (args.empty() || args.size() > 9 || set.active < 0) return false;
  ProgramItem item;
  item.command = args[0];
  if (item.command.empty() || !FitsField(item.command, kMaxPathBytes)) return false;
  item.title = args.size() > 1 && !args[1].empty() ? args[1] : DefaultTitle(item.command);
  if (!FitsField(item.title, kMaxNameBytes)) return false;
  if (args.size() > 2) item.iconPath = args[2];
  if (!FitsField(item.iconPath, kMaxPathBytes)) return false;
  if (args.size() > 3 && !Number(args[3], 0, item.iconIndex)) return false;
  ProgramGroup& group = set.groups[static_cast<size_t>(set.active)];
  if (group.items.size() >= kMaxItemsPerGroup) return false;
  group.items.push_back(std::move(item));
  NoteChanged(changes, group.name);
  return true;
}

}  // namespace

bool IsMinimized(int showCommand) {
  return showCommand == 2 || showCommand == 6 || showCommand == 7;
}

int GroupSet::Find(const std::string& name) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (SameAnyCase(groups[i].name, name)) return static_cast<int>(i);
  return -1;
}

std::string DefaultTitle(const std::string& command) {
  const size_t end = command.find_first_of(" \t");
  std::string program = command.substr(0, end);
  if (const size_t slash = program.find_last_of("\\/:"); slash != std::string::npos)
    program.erase(0, slash + 1);
  if (const size_t dot = program.find('.'); dot != std::string::npos) program.erase(dot);
  for (size_t i = 1; i < program.size(); ++i)
    program[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(program[i])));
  if (!program.empty()) program[0] = Upper(program[0]);
  // A title too long for its field is cut.
  if (program.size() > kMaxNameBytes) program.resize(kMaxNameBytes);
  return program;
}

bool ExecuteCommand(GroupSet& set, const DdeCommand& command, Changes& changes) {
  const auto& args = command.arguments;
  if (SameAnyCase(command.name, "CreateGroup")) return CreateGroup(set, args, changes);
  if (SameAnyCase(command.name, "DeleteGroup")) return DeleteGroup(set, args, changes);
  if (SameAnyCase(command.name, "ShowGroup")) return ShowGroup(set, args, changes);
  if (SameAnyCase(command.name, "AddItem")) return AddItem(set, args, changes);
  return false;
}

}  // namespace orvanta::progman
