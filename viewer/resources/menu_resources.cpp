// The menu bar TDEMOMENU and the accelerator table TDEMO. The hints after
// "\t" are those the menu has always shown, even where another key does the
// job (whole page is Ctrl+F).
#include "viewer/resources/menu_resources.h"

#include "viewer/shell/main_window.h"

namespace {

const MenuItemTemplate kFileItems[] = {
    {"&Open...\t^O", IDM_OPEN, 0, nullptr, 0},
    {"&Close", IDM_CLOSE, 0, nullptr, 0},
    {"Save &As...", IDM_SAVE_AS, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"&Print\t^P", IDM_PRINT, 0, nullptr, 0},
    {"P&rinter setup", IDM_PRINTER_SETUP, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"Confi&guration...", IDM_CONFIGURATION, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit", IDM_EXIT, 0, nullptr, 0},
};
const MenuItemTemplate kEditItems[] = {
    {"&Copy", IDM_COPY, 0, nullptr, 0},
    {"&Select for Copy", IDM_SELECT_FOR_COPY, 0, nullptr, 0},
};
const MenuItemTemplate kViewItems[] = {
    {"&One bit per pixel\t^O", IDM_ONE_BIT_PER_PIXEL, 0, nullptr, 0},
    {"Show whole &page\t^P", IDM_WHOLE_PAGE, 0, nullptr, 0},
    {"Fit page &width into screen\t^W", IDM_FIT_WIDTH, 0, nullptr, 0},
    {"&Zoom Mode\t^Z", IDM_ZOOM_MODE, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"&Invert", IDM_INVERT, 0, nullptr, 0},
};
// 0xB0 is the degree sign.
const MenuItemTemplate kRotationItems[] = {
    {"&No Rotation", IDM_NO_ROTATION, 0, nullptr, 0},
    {"&Rotate 90\xB0", IDM_ROTATE_90, 0, nullptr, 0},
    {"Ro&tate 180\xB0", IDM_ROTATE_180, 0, nullptr, 0},
    {"Ro&tate 270\xB0", IDM_ROTATE_270, 0, nullptr, 0},
};
const MenuItemTemplate kEnhanceItems[] = {
    {"Enhance &Black", IDM_ENHANCE_BLACK, 0, nullptr, 0},
    {"Enhance &White", IDM_ENHANCE_WHITE, 0, nullptr, 0},
    {"&Normal Enhancement", IDM_NORMAL_ENHANCEMENT, MF_CHECKED, nullptr, 0},
};
const MenuItemTemplate kPageItems[] = {
    {"&First Page", IDM_FIRST_PAGE, 0, nullptr, 0},
    {"&Last Page", IDM_LAST_PAGE, 0, nullptr, 0},
    {"Ne&xt Page", IDM_NEXT_PAGE, 0, nullptr, 0},
    {"&Previous Page", IDM_PREVIOUS_PAGE, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"&Goto Page...\t^G", IDM_GOTO_PAGE, 0, nullptr, 0},
};
const MenuItemTemplate kHelpItems[] = {
    {"&About ...", IDM_ABOUT, 0, nullptr, 0},
};

template <size_t N>
constexpr int Count(const MenuItemTemplate (&)[N]) {
  return static_cast<int>(N);
}

const MenuItemTemplate kBar[] = {
    {"&File", 0, MF_POPUP, kFileItems, Count(kFileItems)},
    {"&Edit", 0, MF_POPUP, kEditItems, Count(kEditItems)},
    {"&View", 0, MF_POPUP, kViewItems, Count(kViewItems)},
    {"&Rotation", 0, MF_POPUP, kRotationItems, Count(kRotationItems)},
    {"&Enhance", 0, MF_POPUP, kEnhanceItems, Count(kEnhanceItems)},
    {"&Page", 0, MF_POPUP, kPageItems, Count(kPageItems)},
    {"&?", 0, MF_POPUP, kHelpItems, Count(kHelpItems)},
};
const MenuResource kMenus[] = {{"TDEMOMENU", kBar, Count(kBar), 0}};

// Character accelerators are the control codes the keys type.
const AcceleratorEntry kKeys[] = {
    {0, 0x0F, IDM_OPEN},
    {0, 0x13, IDM_SAVE},
    {0, 0x10, IDM_PRINT},
    {0, 0x06, IDM_WHOLE_PAGE},
    {0, 0x17, IDM_FIT_WIDTH},
    {0, 0x1A, IDM_ZOOM_MODE},
    {0, 0x07, IDM_GOTO_PAGE},
    {FVIRTKEY | FCONTROL, VK_INSERT, IDM_COPY},
    {FVIRTKEY, VK_HOME, IDM_FIRST_PAGE},
    {FVIRTKEY, VK_END, IDM_LAST_PAGE},
    {FVIRTKEY, VK_NEXT, IDM_NEXT_PAGE},
    {FVIRTKEY, VK_PRIOR, IDM_PREVIOUS_PAGE},
    {FVIRTKEY, VK_UP, IDM_SCROLL_PAGE_UP},
    {FVIRTKEY | FCONTROL, VK_UP, IDM_SCROLL_TOP},
    {FVIRTKEY, VK_DOWN, IDM_SCROLL_PAGE_DOWN},
    {FVIRTKEY | FCONTROL, VK_DOWN, IDM_SCROLL_BOTTOM},
    {FVIRTKEY, VK_LEFT, IDM_SCROLL_PAGE_LEFT},
    {FVIRTKEY | FCONTROL, VK_LEFT, IDM_SCROLL_LEFT},
    {FVIRTKEY, VK_RIGHT, IDM_SCROLL_PAGE_RIGHT},
    {FVIRTKEY | FCONTROL, VK_RIGHT, IDM_SCROLL_RIGHT},
};
const AcceleratorResource kAccelerators[] = {
    {"TDEMO", kKeys, static_cast<int>(sizeof kKeys / sizeof kKeys[0]), 0}};

const MenuList kMenuList = {kMenus, 1, kAccelerators, 1};

}  // namespace

const MenuList& ViewerMenus() { return kMenuList; }
