// Program Manager's run-wide state and what its windows share.
#pragma once

#include <optional>
#include <vector>

#include "progman/desktop_mirror.h"
#include "progman/group_model.h"
#include "win16/win16.h"

namespace orvanta::progman {

constexpr const char* kFrameClass = "PMFRAME";
constexpr const char* kGroupClass = "PMGROUP";
constexpr const char* kAppTitle = "Program Manager";

enum class ItemIcon { Program, Notepad, Document, Group, Count };

struct ProgmanState {
  HINSTANCE instance = 0;
  HWND frame = 0;
  GroupSet set;
  std::vector<HWND> groupWindows;   // one for each group, in the same order
  std::vector<HWND> conversations;  // DDE clients that initiated with us
  std::optional<MirrorPlaces> mirror;
  HICON icons[static_cast<int>(ItemIcon::Count)] = {};
};

extern ProgmanState g_ProgmanState;

// The group a group window shows, or -1.
int GroupOfWindow(HWND window);
// Makes the windows match the groups and places them.
void SyncGroupWindows();
void LayoutGroups();
// The selected item of a group (each group window keeps its own), -1 when
// the group is empty.
int SelectedItem(int group);
void SetSelectedItem(int group, int item);
// Makes a group the one that takes AddItem, the keyboard and Enter.
void ActivateGroup(int index);
// Puts a group in its minimised or normal place.
void SetGroupShow(int index, int showCommand);
// Runs an item's command line; a program that does not start is reported.
void RunItem(int group, int item);

// Keeps what the commands changed (the group files, PROGMAN.INI, the
// desktop mirror) and shows it; false when a file could not be written.
bool KeepChanges(const Changes& changes);

// The frame's DDE messages; false for another message.
bool HandleDdeMessage(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
// Ends every conversation (the frame goes).
void TerminateConversations(HWND frame);

// The group window procedure and its class's icon of an item.
LRESULT CALLBACK GROUPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
ItemIcon IconOfItem(const ProgramItem& item);

}  // namespace orvanta::progman
