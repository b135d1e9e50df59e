// Any bytes as the text of a WM_DDE_EXECUTE sent to Program Manager and as
// one of its group files: the commands that parse are carried out on a
// group set, and a group read back is written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "progman/dde_commands.h"
#include "progman/group_store.h"

using namespace orvanta::progman;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto commands = ParseDdeCommands(text)) {
    if (commands->empty()) __builtin_trap();
    GroupSet set;
    Changes changes;
    for (const DdeCommand& command : *commands) ExecuteCommand(set, command, changes);
    if (set.groups.size() > kMaxGroups) __builtin_trap();
    for (const ProgramGroup& group : set.groups)
      if (group.items.size() > kMaxItemsPerGroup) __builtin_trap();
  }
  if (const auto group = ParseGroupFile(text)) {
    const auto again = ParseGroupFile(FormatGroupFile(*group));
    if (!again || again->name != group->name || again->items.size() != group->items.size())
      __builtin_trap();
    for (size_t i = 0; i < group->items.size(); ++i)
      if (again->items[i].command != group->items[i].command ||
          again->items[i].title != group->items[i].title)
        __builtin_trap();
  }
  return 0;
}
