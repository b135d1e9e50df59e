// Program Manager's menu and icons.
#include "progman/progman.h"
#include "progman/progman_ids.h"
#include "win16/menus.h"

namespace orvanta::progman {
namespace {

const MenuItemTemplate kFileItems[] = {
    {"&Open\tEnter", IDM_OPEN, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", IDM_EXIT, 0, nullptr, 0},
};
const MenuItemTemplate kBarItems[] = {
    {"&File", 0, MF_POPUP, kFileItems, 3},
};
const MenuResource kMenus[] = {{"PROGMAN", kBarItems, 1, 0}};

const char* const kProgramRows[] = {
    "................................", "................................",
    "................................", "................................",
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXX..", "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",
    "..XXOOOXXXXXXXXXXXXXXXXXOOOOXXX.", "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOXXXXXXXXXXXXXXXXXXXXXXOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOXXXXXXXXXXXXXXXXOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOXXXXXXXXXXXXXXXXXXXOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOXXXXXXXXXXXXOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",
    "...XXXXXXXXXXXXXXXXXXXXXXXXXXXX.", "................................",
    "................................", "................................",
};
const char* const kNotepadRows[] = {
    "................................", "................................",
    "........XX..XX..XX..XX..XX......", "........XX..XX..XX..XX..XX......",
    ".....XXXOXXXOXXXOXXXOXXXOXX.....", ".....XXXXXXXXXXXXXXXXXXXXXXX....",
    ".....XXXXXXXXXXXXXXXXXXXXXXX....", ".....XXXXXXXXXXXXXXXXXXXXXXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOXXXXXXXXXXXXXXXXOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOXXXXXXXXXXXXXXXXOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOXXXXXXXXXXXXXXXXOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOXXXXXXXXXXXXXXXXOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOXXXXXXXXXXXXXXXXOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOXXXXXXXXXXXXXXXXOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XOOOOOOOOOOOOOOOOOOOOXX....",
    ".....XOOOOOOOOOOOOOOOOOOOOXX....", ".....XXXXXXXXXXXXXXXXXXXXXXX....",
    "......XXXXXXXXXXXXXXXXXXXXXX....", "................................",
};
const char* const kDocumentRows[] = {
    "................................", "................................",
    "......XXXXXXXXXXXXXX............", "......XOOOOOOOOOOOOXX...........",
    "......XOOOOOOOOOOOOXOX..........", "......XOOOOOOOOOOOOXOOX.........",
    "......XOOOOOOOOOOOOXOOOX........", "......XOOOOOOOOOOOOXOOOOX.......",
    "......XOOOOOOOOOOOOXXXXXXX......", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XOOXXXXXXXXXXXXXXOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOXXXXXXXXXXOOOOOOXX.....", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XOOXXXXXXXXXXXXXXOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOXXXXXXXXXXOOOOOOXX.....", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XOOXXXXXXXXXXXXXXOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOXXXXXXXXXXOOOOOOXX.....", "......XOOOOOOOOOOOOOOOOOOXX.....",
    "......XOOOOOOOOOOOOOOOOOOXX.....", "......XXXXXXXXXXXXXXXXXXXXX.....",
    ".......XXXXXXXXXXXXXXXXXXXX.....", "................................",
};
const char* const kGroupRows[] = {
    "................................", "................................",
    "................................", "................................",
    "................................", "..XXXXXXXXXXXXXXXXXXXXXXXXXXXX..",
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.", "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.", "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOXXXXXXXXXOOXXXXXXXXXOOOXX.", "..XOOOXOOOOOOOXOOXOOOOOOOXOOOXX.",
    "..XOOOXOOOOOOOXOOXOOOOOOOXOOOXX.", "..XOOOXOOOOOOOXOOXOOOOOOOXOOOXX.",
    "..XOOOXXXXXXXXXOOXXXXXXXXXOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOXXXXXXXXXOOXXXXXXXXXOOOXX.",
    "..XOOOXOOOOOOOXOOXOOOOOOOXOOOXX.", "..XOOOXOOOOOOOXOOXOOOOOOOXOOOXX.",
    "..XOOOXOOOOOOOXOOXOOOOOOOXOOOXX.", "..XOOOXXXXXXXXXOOXXXXXXXXXOOOXX.",
    "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.", "..XOOOOOOOOOOOOOOOOOOOOOOOOOOXX.",
    "..XXXXXXXXXXXXXXXXXXXXXXXXXXXXX.", "...XXXXXXXXXXXXXXXXXXXXXXXXXXXX.",
    "................................", "................................",
    "................................", "................................",
};

const IconResource kIcons[] = {
    {"PROGMAN", 0, kGroupRows},   {"GROUP", 0, kGroupRows},       {"PROGRAM", 0, kProgramRows},
    {"NOTEPAD", 0, kNotepadRows}, {"DOCUMENT", 0, kDocumentRows},
};

}  // namespace

const ModuleResources& ProgmanResources() {
  static const ModuleResources resources = [] {
    ModuleResources r;
    r.menus = kMenus;
    r.menuCount = 1;
    r.icons = kIcons;
    r.iconCount = static_cast<int>(sizeof kIcons / sizeof kIcons[0]);
    return r;
  }();
  return resources;
}

}  // namespace orvanta::progman
