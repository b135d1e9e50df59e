// Program Manager's groups and the items in them, and what a DDE command
// does to them.
#pragma once

#include <string>
#include <vector>

namespace orvanta::progman {

// What a text field may hold; a longer one is refused.
constexpr size_t kMaxNameBytes = 80;   // a group's name, an item's title
constexpr size_t kMaxPathBytes = 255;  // a command line, an icon's file
constexpr size_t kMaxGroups = 40;
constexpr size_t kMaxItemsPerGroup = 100;

// ShowWindow's commands, as ShowGroup and the group files give them.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kLargestShowCommand = 8;

struct ProgramItem {
  std::string command;  // the command line WinExec runs
  std::string title;
  std::string iconPath;
  int iconIndex = 0;
};

struct ProgramGroup {
  std::string name;
  std::string fileName;  // its file in the Windows directory ("ORVANTA.GRP")
  int showCommand = kShowNormal;
  std::vector<ProgramItem> items;
};

bool IsMinimized(int showCommand);

// The groups, in the order they were made, and the one AddItem adds to.
struct GroupSet {
  std::vector<ProgramGroup> groups;
  int active = -1;

  // The group of that name (any case), or -1.
  int Find(const std::string& name) const;
};

// A DDE command as Program Manager is sent it.
struct DdeCommand {
  std::string name;
  std::vector<std::string> arguments;
};

// What the commands did, for the files and the window.
struct Changes {
  std::vector<std::string> changed;   // names of groups made or altered
  std::vector<ProgramGroup> deleted;  // groups that went, as they were
  bool any = false;
};

// Carries out CreateGroup, DeleteGroup, ShowGroup and AddItem; false for a
// command that cannot be done (unknown, wrong arguments, no such group, a
// text too long), which changes nothing.
bool ExecuteCommand(GroupSet& set, const DdeCommand& command, Changes& changes);

// The title an item without one gets: its program's file name without the
// folder and extension.
std::string DefaultTitle(const std::string& command);

}  // namespace orvanta::progman
