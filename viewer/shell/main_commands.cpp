// The command table of the main window: what each menu item, accelerator,
// bar button and request does.
#include <initializer_list>
#include <utility>

#include "viewer/imaging/rotation.h"
#include "viewer/print/print_job.h"
#include "viewer/resources/dialog_templates.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/document_commands.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/save_as.h"
#include "viewer/shell/selection.h"
#include "viewer/shell/shell_dialogs.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

bool PageDisplayed() { return g_ViewerState.FaxDocument.displayedBitmap != 0; }

void SetImageCursor(LPCSTR resource) {
  const HCURSOR cursor =
      resource == nullptr ? LoadCursor(0, IDC_ARROW) : LoadCursor(g_ViewerState.instance, resource);
  SetClassWord(g_ViewerState.FaxDocument.imageWindow, GCW_HCURSOR, cursor);
}

void RepaintImageNow() {
  InvalidateRect(g_ViewerState.FaxDocument.imageWindow, nullptr, FALSE);
  UpdateWindow(g_ViewerState.FaxDocument.imageWindow);
}

void ViewModeCommand(WORD id) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  const int16_t mode = id == IDM_ONE_BIT_PER_PIXEL ? OneBitPerPixel
                       : id == IDM_WHOLE_PAGE      ? WholePage
                                                   : FitWidth;
  // Choosing the view shown again keeps its scroll position.
  if (doc.viewMode == mode) return;
  doc.viewMode = mode;
  if (!PageDisplayed()) return;
  if (id == IDM_ONE_BIT_PER_PIXEL) {
    SendBarNotice(BAR_NOTICE_VIEW_MODE, OneBitPerPixel);
    CheckViewModeItem(IDM_ONE_BIT_PER_PIXEL);
  } else {
    if (MenuItemChecked(IDM_ZOOM_MODE)) SetImageCursor(nullptr);
    CheckViewModeItem(id);
    SendBarNotice(BAR_NOTICE_VIEW_MODE, static_cast<WORD>(mode));
  }
  RecomputeView();
}

void ZoomModeCommand() {
  const HMENU menu = GetMenu(g_ViewerState.FaxDocument.mainWindow);
  if (MenuItemChecked(IDM_ZOOM_MODE)) {
    CheckMenuItem(menu, IDM_ZOOM_MODE, MF_BYCOMMAND | MF_UNCHECKED);
    SetImageCursor(nullptr);
    return;
  }
  CheckMenuItem(menu, IDM_SELECT_FOR_COPY, MF_BYCOMMAND | MF_UNCHECKED);
  CheckViewModeItem(IDM_ZOOM_MODE);
  SetImageCursor("ZOOM");
  // The bar switches to ZoomView; the picture waits for a dragged rectangle.
  SendBarNotice(BAR_NOTICE_VIEW_MODE, ZoomView);
}

void SelectForCopyCommand() {
  const HMENU menu = GetMenu(g_ViewerState.FaxDocument.mainWindow);
  if (MenuItemChecked(IDM_SELECT_FOR_COPY)) {
    CheckMenuItem(menu, IDM_SELECT_FOR_COPY, MF_BYCOMMAND | MF_UNCHECKED);
    SetImageCursor(MenuItemChecked(IDM_ZOOM_MODE) ? "ZOOM" : nullptr);
  } else {
    CheckMenuItem(menu, IDM_SELECT_FOR_COPY, MF_BYCOMMAND | MF_CHECKED);
    SetImageCursor("SELECT");
  }
}

void CheckEnhancementItem(WORD id) {
  const HMENU menu = GetMenu(g_ViewerState.FaxDocument.mainWindow);
  for (WORD item : {IDM_ENHANCE_BLACK, IDM_ENHANCE_WHITE, IDM_NORMAL_ENHANCEMENT})
    CheckMenuItem(menu, item, MF_BYCOMMAND | (item == id ? MF_CHECKED : MF_UNCHECKED));
}

void InvertCommand() {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  SendBarNotice(BAR_NOTICE_INVERTED, doc.inverted != 0 ? 0 : 1);
  // The same displayed colour stays favoured when the page is made smaller.
  if (doc.enhancement == ENHANCE_KEEP_BLACK) {
    doc.enhancement = ENHANCE_KEEP_WHITE;
    CheckEnhancementItem(IDM_ENHANCE_BLACK);
  } else if (doc.enhancement == ENHANCE_KEEP_WHITE) {
    doc.enhancement = ENHANCE_KEEP_BLACK;
    CheckEnhancementItem(IDM_ENHANCE_WHITE);
  }
  g_ViewerState.imageWindow.invertPending = true;
  g_ViewerState.imageWindow.snapshotUsable = true;
  UpdateTitle();
  RepaintImageNow();
}

// Enhance Black keeps the pixels shown black, Enhance White those shown
// white; which stretch mode does that depends on the inversion.
void EnhancementCommand(WORD id) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  const bool inverted = ShownInverted(doc);
  int16_t value = ENHANCE_NORMAL;
  if (id == IDM_ENHANCE_BLACK) value = inverted ? ENHANCE_KEEP_WHITE : ENHANCE_KEEP_BLACK;
  if (id == IDM_ENHANCE_WHITE) value = inverted ? ENHANCE_KEEP_BLACK : ENHANCE_KEEP_WHITE;
  if (doc.enhancement == value) return;
  doc.enhancement = value;
  CheckEnhancementItem(id);
  g_ViewerState.imageWindow.snapshotUsable = false;
  RepaintImageNow();
}

void RotationCommand(HWND window, WORD id) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  const int16_t state = id == IDM_ROTATE_90    ? ROTATION_QUARTER
                        : id == IDM_ROTATE_180 ? ROTATION_HALF
                        : id == IDM_ROTATE_270 ? ROTATION_THREE_QUARTER
                                               : ROTATION_NONE;
  if (doc.rotationState == state) return;
  const int16_t shown = doc.rotationState;
  doc.rotationState = state;
  if (!PageDisplayed()) return;
  if (!SelectRotatedView(window)) {
    // The state stays what the menu, the bar and the picture still show.
    doc.rotationState = shown;
    return;
  }
  CheckRotationItem(id);
  SendBarNotice(BAR_NOTICE_ROTATION, static_cast<WORD>(state));
  RecomputeView();
}

void CopyCommand() {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  CopyToClipboard();
  if (!doc.selectionMarked) return;
  // The copy failed: its frame leaves the screen with the selection.
  RECT frame = doc.selectionRect;
  const HDC dc = GetDC(doc.imageWindow);
  if (dc != 0) {
    ApplyMapping(dc);
    RectToDevice(dc, frame);
    ReleaseDC(doc.imageWindow, dc);
  }
  if (frame.left > frame.right) std::swap(frame.left, frame.right);
  if (frame.top > frame.bottom) std::swap(frame.top, frame.bottom);
  InflateRect(&frame, 1, 1);
  InvalidateRect(doc.imageWindow, &frame, FALSE);
  UpdateWindow(doc.imageWindow);
  doc.selectionMarked = 0;
}

void ScrollKey(WORD id) {
  if (g_ViewerState.FaxDocument.viewMode == WholePage) return;
  struct Key {
    WORD id;
    UINT message;
    UINT code;
  };
  static constexpr Key kKeys[] = {
      {IDM_SCROLL_PAGE_UP, WM_VSCROLL, SB_PAGEUP},       {IDM_SCROLL_TOP, WM_VSCROLL, SB_TOP},
      {IDM_SCROLL_PAGE_DOWN, WM_VSCROLL, SB_PAGEDOWN},   {IDM_SCROLL_BOTTOM, WM_VSCROLL, SB_BOTTOM},
      {IDM_SCROLL_PAGE_LEFT, WM_HSCROLL, SB_PAGELEFT},   {IDM_SCROLL_LEFT, WM_HSCROLL, SB_LEFT},
      {IDM_SCROLL_PAGE_RIGHT, WM_HSCROLL, SB_PAGERIGHT}, {IDM_SCROLL_RIGHT, WM_HSCROLL, SB_RIGHT},
  };
  for (const Key& key : kKeys)
    if (key.id == id) SendMessage(g_ViewerState.FaxDocument.imageWindow, key.message, key.code, 0);
}

}  // namespace

void DispatchCommand(HWND window, WORD id, LPARAM lParam) {
  switch (id) {
    case IDM_OPEN: OpenCommand(window); return;
    case IDM_CLOSE: CloseCommand(); return;
    case IDM_SAVE: return;
    case IDM_SAVE_AS:
      if (PageDisplayed() && SaveAs(window, g_ViewerState.FaxDocument)) UpdateTitle();
      return;
    case IDM_PRINT:
      if (PageDisplayed()) PrintFax(window);
      return;
    case IDM_PRINTER_SETUP: PrinterSetup(window); return;
    case IDM_CONFIGURATION:
      if (DialogBox(g_ViewerState.instance, MAKEINTRESOURCE(IDD_CONFIGURATION), window,
                    CONFIGDLGPROC) == 1)
        RecomputeView();
      return;
    case IDM_EXIT: PostMessage(window, WM_CLOSE, 0, 0); return;
    case IDM_COPY:
      if (PageDisplayed()) CopyCommand();
      return;
    case IDM_SELECT_FOR_COPY:
      if (PageDisplayed()) SelectForCopyCommand();
      return;
    case IDM_ONE_BIT_PER_PIXEL:
    case IDM_WHOLE_PAGE:
    case IDM_FIT_WIDTH: ViewModeCommand(id); return;
    case IDM_ZOOM_MODE:
      if (PageDisplayed()) ZoomModeCommand();
      return;
    case IDM_INVERT:
      if (PageDisplayed()) InvertCommand();
      return;
    case IDM_ROTATE_90:
    case IDM_ROTATE_180:
    case IDM_ROTATE_270:
    case IDM_NO_ROTATION: RotationCommand(window, id); return;
    case IDM_ENHANCE_BLACK:
    case IDM_ENHANCE_WHITE:
    case IDM_NORMAL_ENHANCEMENT:
      if (PageDisplayed()) EnhancementCommand(id);
      return;
    case IDM_FIRST_PAGE:
    case IDM_LAST_PAGE:
    case IDM_NEXT_PAGE:
    case IDM_PREVIOUS_PAGE:
    case IDM_GOTO_PAGE: PageCommand(window, id); return;
    case IDM_ABOUT: DialogBox(g_ViewerState.instance, "ABOUTBOX", window, ABOUT); return;
    case IDM_REQUEST: RequestCommand(window, reinterpret_cast<LPSTR>(lParam)); return;
    default:
      if (id >= IDM_SCROLL_PAGE_UP && id <= IDM_SCROLL_RIGHT) {
        ScrollKey(id);
        return;
      }
      DefWindowProc(window, WM_COMMAND, id, lParam);
      return;
  }
}
