// The main window's title: the application name, and with a file open its
// name, the page, the resolution and the inversion.
#include "viewer/shell/main_window.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr UINT IDS_TITLE_APP_NAME = 250;
constexpr UINT IDS_HIGH_RESOLUTION = 300;
constexpr UINT IDS_LOW_RESOLUTION = 301;
constexpr UINT IDS_INVERTED = 302;

void LoadTitleString(UINT id, char* buffer, LPCSTR fallback) {
  if (LoadString(g_ViewerState.instance, id, buffer, kTitleStringSize) == 0)
    lstrcpyn(buffer, fallback, kTitleStringSize);
}

}  // namespace

void UpdateTitle() {
  TitleStrings& s = g_ViewerState.titleStrings;
  if (!s.loaded) {
    LoadTitleString(IDS_TITLE_APP_NAME, s.appName, "ZELTA View");
    LoadTitleString(IDS_HIGH_RESOLUTION, s.highResolution, "High Resolution");
    LoadTitleString(IDS_LOW_RESOLUTION, s.lowResolution, "Low Resolution");
    LoadTitleString(IDS_INVERTED, s.inverted, "(Inverted)");
    s.loaded = true;
  }
  const FaxDocument& doc = g_ViewerState.FaxDocument;
  if (doc.filePath[0] == '\0') {
    SetWindowText(doc.mainWindow, s.appName);
    return;
  }
  const char* name = doc.filePath;
  for (const char* c = doc.filePath; *c != '\0'; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;  // a host path may use '/'
  // wsprintf has no length limit: the name is cut to what the buffer leaves
  // beside the other parts (at most 19 + 3 + 7 + 13 + 2 + 19 + 1 + 19).
  char title[200];
  char shortName[100];
  lstrcpyn(shortName, name, sizeof shortName);
  wsprintf(title, "%s - %s  Page %d/%d  %s", s.appName, shortName, doc.currentPage, doc.pageCount,
           doc.highResolution ? s.highResolution : s.lowResolution);
  if (doc.inverted) {
    lstrcat(title, " ");
    lstrcat(title, s.inverted);
  }
  SetWindowText(doc.mainWindow, title);
}
