// Greying and check marks of the main menu.
#include <initializer_list>

#include "viewer/shell/main_window.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

HMENU MainMenu() { return GetMenu(g_ViewerState.FaxDocument.mainWindow); }

constexpr WORD kDocumentCommands[] = {
    IDM_SAVE_AS,           IDM_CLOSE,      IDM_PRINT,      IDM_COPY,       IDM_SELECT_FOR_COPY,
    IDM_ONE_BIT_PER_PIXEL, IDM_WHOLE_PAGE, IDM_FIT_WIDTH,  IDM_ZOOM_MODE,  IDM_INVERT,
    IDM_NO_ROTATION,       IDM_ROTATE_90,  IDM_ROTATE_180, IDM_ROTATE_270, IDM_ENHANCE_BLACK,
    IDM_ENHANCE_WHITE,     IDM_FIRST_PAGE, IDM_LAST_PAGE,  IDM_NEXT_PAGE,  IDM_PREVIOUS_PAGE,
    IDM_GOTO_PAGE,
};

}  // namespace

bool MenuItemChecked(WORD id) {
  const UINT state = GetMenuState(MainMenu(), id, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void EnableDocumentCommands(bool enable) {
  const HMENU menu = MainMenu();
  for (WORD id : kDocumentCommands)
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void CheckViewModeItem(WORD id) {
  const HMENU menu = MainMenu();
  if (MenuItemChecked(id)) return;
  if (MenuItemChecked(IDM_ZOOM_MODE)) {
    CheckMenuItem(menu, IDM_ZOOM_MODE, MF_BYCOMMAND | MF_UNCHECKED);
    SetClassWord(g_ViewerState.FaxDocument.imageWindow, GCW_HCURSOR, LoadCursor(0, IDC_ARROW));
  }
  for (WORD other : {IDM_WHOLE_PAGE, IDM_ONE_BIT_PER_PIXEL, IDM_FIT_WIDTH})
    if (MenuItemChecked(other)) CheckMenuItem(menu, other, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

void CheckRotationItem(WORD id) {
  const HMENU menu = MainMenu();
  for (WORD item : {IDM_NO_ROTATION, IDM_ROTATE_90, IDM_ROTATE_180, IDM_ROTATE_270})
    if (MenuItemChecked(item)) CheckMenuItem(menu, item, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}
