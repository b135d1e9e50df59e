#include "viewer/viewer_messages.h"

#include "viewer/resources/string_table.h"

HINSTANCE g_hInstance = 0;
HWND g_hMainWnd = 0;
char AppTitle[40] = "ZELTA View";

HINSTANCE RegisterViewerModule() {
  if (g_hInstance == 0) {
    g_hInstance = RegisterModule("ZELTA_VW", &kViewerResources);
    if (LoadString(g_hInstance, IDS_APPTITLE, AppTitle, sizeof AppTitle) == 0)
      lstrcpy(AppTitle, "ZELTA View");
  }
  return g_hInstance;
}

int ShowViewerMessage(int id, HWND owner) {
  char text[MESSAGE_BUFFER_SIZE];
  RegisterViewerModule();
  if (LoadString(g_hInstance, static_cast<UINT>(id), text, sizeof text) == 0) text[0] = '\0';
  return MessageBox(owner != 0 ? owner : g_hMainWnd, text, AppTitle, MB_OK);
}
