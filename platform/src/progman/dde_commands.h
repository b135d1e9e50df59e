// The text of a WM_DDE_EXECUTE sent to Program Manager: one or more
// commands, each "[Name]" or "[Name(argument,argument,...)]", blanks
// allowed between and around them; an argument in double quotes may hold
// commas, brackets and parentheses, other arguments lose the blanks around
// them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "progman/group_model.h"

namespace orvanta::progman {

// The longest execute text taken.
constexpr size_t kMaxExecuteBytes = 64 * 1024;

// The commands in order; nothing when a bracket, parenthesis or quote is
// left open or out of place, a name is missing or the text is too long.
std::optional<std::vector<DdeCommand>> ParseDdeCommands(std::string_view text);

}  // namespace orvanta::progman
