// IMAGEWNDPROC: the image window's messages.
#include "viewer/resources/string_table.h"
#include "viewer/shell/image_paint.h"
#include "viewer/shell/image_scrolling.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/selection.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

void StartTool(ViewerState& viewer, HWND window, LPARAM lParam) {
  const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  const bool select = MenuItemChecked(IDM_SELECT_FOR_COPY);
  if (!select && !MenuItemChecked(IDM_ZOOM_MODE)) return;
  viewer.imageWindow.snapshotUsable = false;
  SetClassWord(window, GCW_HCURSOR, LoadCursor(viewer.instance, select ? "SELECT" : "ZOOM"));
  if (select)
    SelectDrag(viewer.FaxDocument, point);
  else
    ZoomDrag(viewer.FaxDocument, point);
}

}  // namespace

LRESULT CALLBACK IMAGEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerState& viewer = g_ViewerState;
  FaxDocument& doc = viewer.FaxDocument;
  switch (message) {
    case WM_CREATE:
      ShowScrollBar(window, SB_BOTH, FALSE);
      doc.imageWindow = window;
      return 0;
    case WM_SIZE:
      // Minimised or sized to nothing, the window keeps its view; one asked
      // for meanwhile is computed once there is a client area again.
      if (!HasClientArea(doc)) return 0;
      if (viewer.imageWindow.viewDeferred) {
        RecomputeView(doc);
        return 0;
      }
      ResizeImage(doc, viewer.imageWindow);
      return 0;
    case WM_PAINT: PaintImage(doc, viewer.imageWindow, window); return 0;
    case WM_ERASEBKGND:
      if (ReadPageRect(doc)) return 0;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollImage(doc, viewer.imageWindow, message == WM_VSCROLL, static_cast<UINT>(wParam),
                  static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: StartTool(viewer, window, lParam); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}
