#include "viewer/viewer_messages.h"

#include "viewer/resources/string_table.h"
#include "viewer/viewer_state.h"

HINSTANCE RegisterViewerModule() {
  ViewerState& state = g_ViewerState;
  if (state.instance == 0) {
    state.instance = RegisterModule("ZELTA_VW", &kViewerResources);
    LoadAppTitle();
  }
  return state.instance;
}

void LoadAppTitle() {
  ViewerState& state = g_ViewerState;
  if (LoadString(state.instance, IDS_APPTITLE, state.AppTitle, sizeof state.AppTitle) == 0)
    lstrcpy(state.AppTitle, "ZELTA View");
}

int ShowViewerMessage(int id, HWND owner) {
  char text[kMessageBufferSize];
  const ViewerState& state = g_ViewerState;
  RegisterViewerModule();
  if (LoadString(state.instance, static_cast<UINT>(id), text, sizeof text) == 0) text[0] = '\0';
  return MessageBox(owner != 0 ? owner : state.mainWindow, text, state.AppTitle, MB_OK);
}
