// Menu objects behind an HMENU, and choosing a command as a user would.
#pragma once

#include <string>
#include <vector>

#include "win16/user.h"

namespace orvanta::detail {

struct MenuItem {
  std::string text;  // with its "&" and "\t..." part
  UINT id = 0;
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  HMENU popup = 0;
};

struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
};

Menu* FindMenu(HMENU menu);

// An item's text without "&" marks and without the "\t..." part.
std::string PlainMenuText(const std::string& text);
// The accelerator text after "\t" (empty when none).
std::string AcceleratorText(const std::string& text);
// The access key ("&x" gives 'X', upper case), 0 when none.
char AccessKeyOf(const std::string& text);

// The system colour an item's text is drawn in, on the bar or in a popup.
// A greyed item stays grey when highlighted (grey on the highlight), so
// that it never looks choosable; any other highlighted item is drawn in
// the highlight's text colour.
int MenuTextColour(const MenuItem& item, bool highlighted);

// Finds the item with this command anywhere in the menu or its popups.
MenuItem* FindCommand(HMENU menu, UINT id, HMENU* owner = nullptr);

// Greys the system menu's Restore, Move, Size, Minimize and Maximize where
// they do not apply to the window as it now is (an icon keeps Restore and
// Move), and enables them where they do; done before the menu is used.
void PrepareSystemMenu(HWND window);

// Walks a path of item texts (compared as PlainMenuText, any case) from
// the window's bar, sending WM_INITMENU and WM_INITMENUPOPUP as opening
// each popup would, then chooses the last item: WM_COMMAND for the bar
// menu, WM_SYSCOMMAND for the system menu (a first element "System" or
// "-"). An empty message text says what went wrong; greyed or disabled
// items send nothing and report it.
std::string ChooseMenuPath(HWND window, const std::vector<std::string>& path);

}  // namespace orvanta::detail
