// The groups as the Linux desktop's menus show them (freedesktop.org
// menus): each item a desktop entry $XDG_DATA_HOME/applications/
// orvanta-<group>-<n>.desktop that starts it through Program Manager
// ("progman --run <command line>"), each group a directory entry
// $XDG_DATA_HOME/desktop-directories/orvanta-<group>.directory and a menu
// $XDG_CONFIG_HOME/menus/applications-merged/orvanta-<group>.menu.
//
// WIN.INI [orvanta.desktop] Mirror=1 or 0 turns it on or off; without it
// the mirror is on when the host has a home (XDG_DATA_HOME or HOME) and the
// session has a real display (a headless or scripted session, as the tests
// run, is left out). [orvanta.desktop] Command= names the command the
// entries start ("progman" on the PATH when not given, or this program's
// own file when it is the progman command).
#pragma once

#include <optional>
#include <string>

#include "progman/group_model.h"

namespace orvanta::progman {

struct MirrorPlaces {
  std::string applications;  // host folders
  std::string directories;
  std::string menus;
  std::string command;  // what starts Program Manager
  std::string root;     // the session root, when not the one by default
};

// Where the mirror goes; nothing when it is off or has no home.
std::optional<MirrorPlaces> MirrorPlacesOfSession();

// Writes a group's entries (and drops those of items it no longer has).
void MirrorGroup(const MirrorPlaces& places, const ProgramGroup& group);
void RemoveGroupMirror(const MirrorPlaces& places, const ProgramGroup& group);

// The group's name as it is written in the files' names.
std::string MirrorName(const std::string& groupName);
// An Exec value that runs `words` as they are (quoted and escaped).
std::string ExecValue(const std::vector<std::string>& words);

}  // namespace orvanta::progman
