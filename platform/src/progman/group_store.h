// Where the groups are kept between sessions: PROGMAN.INI in the Windows
// directory names the group files ([Groups] Group1=ORVANTA.GRP ...), and
// each group file, beside it, holds one group as text:
//
//   [Group]
//   Name=ORVANTA
//   ShowCommand=1
//   [Item]
//   Command=C:\ORVANTA\ZELTA_VW.EXE
//   Title=Fax Viewer
//   IconPath=
//   IconIndex=0
//
// one [Item] section an item, in order. Lines starting with ';' are
// comments; keys are read in any case; unknown keys are left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progman/group_model.h"

namespace orvanta::progman {

// The largest group file read.
constexpr size_t kMaxGroupFileBytes = 256 * 1024;

std::string FormatGroupFile(const ProgramGroup& group);
// Nothing when the text holds no group with a name; items without a
// command, or with a field too long, are left out.
std::optional<ProgramGroup> ParseGroupFile(std::string_view text);

// A whole number of at most `most`, `fallback` for anything else.
int SmallNumber(const std::string& text, int fallback, int most);

// The groups PROGMAN.INI names, in its order.
std::vector<ProgramGroup> LoadGroups();

// Writes a group's file (a new group is given a file name of its own
// first); false when it cannot be written.
bool SaveGroup(ProgramGroup& group, const std::vector<ProgramGroup>& all);
void RemoveGroupFile(const ProgramGroup& group);
// PROGMAN.INI's list of the groups, in order.
void SaveGroupList(const std::vector<ProgramGroup>& groups);

}  // namespace orvanta::progman
