// MAINWNDPROC: creation of the frame and its children, layout, menus and
// the end of the program.
#include "viewer/shell/main_window.h"

#include <algorithm>
#include <iterator>

#include "viewer/decode/run_store.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/shell_dialogs.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

void Create(ViewerState& viewer, HWND window) {
  FaxDocument& doc = viewer.FaxDocument;
  RECT client;
  GetClientRect(window, &client);
  viewer.buttonBar.window =
      CreateWindow("TOOLBAR_ZT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER, 0, 0,
                   client.right, kButtonBarHeight, window, 0, viewer.instance, nullptr);
  ShowWindow(viewer.buttonBar.window, SW_SHOW);
  const HWND image =
      CreateWindow("IMAGE_ZT", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                   kButtonBarHeight, client.right, std::max(0, client.bottom - kButtonBarHeight),
                   window, 0, viewer.instance, nullptr);
  ShowWindow(image, SW_SHOW);

  doc.mainWindow = window;
  viewer.mainWindow = window;
  doc.enhancement = kEnhanceNormal;
  doc.viewMode = FitWidth;
  doc.leftMargin = MarginPixels(
      GetPrivateProfileInt(kSettingsSection, kLeftMarginKey, kDefaultMarginTenths, kSettingsFile));
  doc.rightMargin = MarginPixels(
      GetPrivateProfileInt(kSettingsSection, kRightMarginKey, kDefaultMarginTenths, kSettingsFile));
  viewer.acceptedCodings = ReadAcceptedCodings();
  EnableDocumentCommands(false);
  LoadAppTitle();
  UpdateTitle();
  SetFocus(window);
}

void Layout(const ViewerState& viewer, int width, int height) {
  MoveWindow(viewer.FaxDocument.imageWindow, 0, kButtonBarHeight, width,
             std::max(0, height - kButtonBarHeight), TRUE);
  MoveWindow(viewer.buttonBar.window, 0, 0, width, kButtonBarHeight, TRUE);
}

}  // namespace

void ReleasePage(FaxDocument& doc, ReleaseChoice choice) {
  // The displayed bitmap is one of the others, or a page not yet taken as
  // the unrotated one; each bitmap is deleted once.
  HBITMAP bitmaps[] = {doc.unrotatedBitmap, doc.rotatedViews[0], doc.rotatedViews[1],
                       doc.rotatedViews[2], doc.displayedBitmap};
  for (size_t i = 0; i < std::size(bitmaps); ++i) {
    if (bitmaps[i] == 0) continue;
    if (std::find(bitmaps, bitmaps + i, bitmaps[i]) != bitmaps + i) continue;
    DeleteObject(bitmaps[i]);
  }
  doc.unrotatedBitmap = 0;
  doc.displayedBitmap = 0;
  for (HBITMAP& view : doc.rotatedViews) view = 0;
  if (doc.bitmapInfo != 0) GlobalFree(doc.bitmapInfo);
  doc.bitmapInfo = 0;
  FreeRunStore(doc.runStore);
  if (choice == ReleaseChoice::ForgetFile) doc.filePath[0] = '\0';
}

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerState& viewer = g_ViewerState;
  FaxDocument& doc = viewer.FaxDocument;
  switch (message) {
    case WM_CREATE: Create(viewer, window); return 0;
    case WM_SIZE:
      Layout(viewer, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
      return 0;
    case WM_COMMAND: DispatchCommand(window, static_cast<WORD>(wParam), lParam); return 0;
    case WM_INITMENU: EnableDocumentCommands(doc.displayedBitmap != 0); return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        if (doc.displayedBitmap != 0) {
          viewer.imageWindow.restoredFromIcon = true;
        } else {
          viewer.imageWindow.snapshotUsable = false;
          viewer.imageWindow.restoredFromIcon = false;
        }
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ERASEBKGND: return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY:
      ReleasePage(doc, ReleaseChoice::ForgetFile);
      DeleteSnapshot(viewer.imageWindow);
      PostQuitMessage(0);
      return 0;
    case WM_REFRESH_TITLE_AND_MENUS:
      UpdateTitle();
      EnableDocumentCommands(true);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
