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

bool PageDisplayed(const FaxDocument& doc) { return doc.displayedBitmap != 0; }

void SetImageCursor(const FaxDocument& doc, LPCSTR resource) {
  const HCURSOR cursor =
      resource == nullptr ? LoadCursor(0, IDC_ARROW) : LoadCursor(g_ViewerState.instance, resource);
  SetClassWord(doc.imageWindow, GCW_HCURSOR, cursor);
}

void RepaintImageNow(const FaxDocument& doc) {
  InvalidateRect(doc.imageWindow, nullptr, FALSE);
  UpdateWindow(doc.imageWindow);
}

void ViewModeCommand(FaxDocument& doc, WORD id) {
  const int16_t mode = id == IDM_ONE_BIT_PER_PIXEL ? OneBitPerPixel
                       : id == IDM_WHOLE_PAGE      ? WholePage
                                                   : FitWidth;
  // Choosing the view shown again keeps its scroll position.
  if (doc.viewMode == mode) return;
  doc.viewMode = mode;
  if (!PageDisplayed(doc)) return;
  if (id == IDM_ONE_BIT_PER_PIXEL) {
    SendBarNotice(BAR_NOTICE_VIEW_MODE, OneBitPerPixel);
    CheckViewModeItem(IDM_ONE_BIT_PER_PIXEL);
  } else {
    if (MenuItemChecked(IDM_ZOOM_MODE)) SetImageCursor(doc, nullptr);
    CheckViewModeItem(id);
    SendBarNotice(BAR_NOTICE_VIEW_MODE, static_cast<WORD>(mode));
  }
  RecomputeView(doc);
}

void ZoomModeCommand(const FaxDocument& doc) {
  const HMENU menu = GetMenu(doc.mainWindow);
  if (MenuItemChecked(IDM_ZOOM_MODE)) {
    CheckMenuItem(menu, IDM_ZOOM_MODE, MF_BYCOMMAND | MF_UNCHECKED);
    SetImageCursor(doc, nullptr);
    return;
  }
  CheckMenuItem(menu, IDM_SELECT_FOR_COPY, MF_BYCOMMAND | MF_UNCHECKED);
  CheckViewModeItem(IDM_ZOOM_MODE);
  SetImageCursor(doc, "ZOOM");
  // The bar switches to ZoomView; the picture waits for a dragged rectangle.
  SendBarNotice(BAR_NOTICE_VIEW_MODE, ZoomView);
}

void SelectForCopyCommand(const FaxDocument& doc) {
  const HMENU menu = GetMenu(doc.mainWindow);
  if (MenuItemChecked(IDM_SELECT_FOR_COPY)) {
    CheckMenuItem(menu, IDM_SELECT_FOR_COPY, MF_BYCOMMAND | MF_UNCHECKED);
    SetImageCursor(doc, MenuItemChecked(IDM_ZOOM_MODE) ? "ZOOM" : nullptr);
  } else {
    CheckMenuItem(menu, IDM_SELECT_FOR_COPY, MF_BYCOMMAND | MF_CHECKED);
    SetImageCursor(doc, "SELECT");
  }
}

void CheckEnhancementItem(const FaxDocument& doc, WORD id) {
  const HMENU menu = GetMenu(doc.mainWindow);
  for (WORD item : {IDM_ENHANCE_BLACK, IDM_ENHANCE_WHITE, IDM_NORMAL_ENHANCEMENT})
    CheckMenuItem(menu, item, MF_BYCOMMAND | (item == id ? MF_CHECKED : MF_UNCHECKED));
}

void InvertCommand(FaxDocument& doc, ImageWindowState& imageWindow) {
  SendBarNotice(BAR_NOTICE_INVERTED, doc.inverted != 0 ? 0 : 1);
  // The same displayed colour stays favoured when the page is made smaller.
  if (doc.enhancement == kEnhanceKeepBlack) {
    doc.enhancement = kEnhanceKeepWhite;
    CheckEnhancementItem(doc, IDM_ENHANCE_BLACK);
  } else if (doc.enhancement == kEnhanceKeepWhite) {
    doc.enhancement = kEnhanceKeepBlack;
    CheckEnhancementItem(doc, IDM_ENHANCE_WHITE);
  }
  imageWindow.invertPending = true;
  imageWindow.snapshotUsable = true;
  UpdateTitle();
  RepaintImageNow(doc);
}

// Enhance Black keeps the pixels shown black, Enhance White those shown
// white; which stretch mode does that depends on the inversion.
void EnhancementCommand(FaxDocument& doc, ImageWindowState& imageWindow, WORD id) {
  const bool inverted = ShownInverted(doc);
  int16_t value = kEnhanceNormal;
  if (id == IDM_ENHANCE_BLACK) value = inverted ? kEnhanceKeepWhite : kEnhanceKeepBlack;
  if (id == IDM_ENHANCE_WHITE) value = inverted ? kEnhanceKeepBlack : kEnhanceKeepWhite;
  if (doc.enhancement == value) return;
  doc.enhancement = value;
  CheckEnhancementItem(doc, id);
  imageWindow.snapshotUsable = false;
  RepaintImageNow(doc);
}

void RotationCommand(FaxDocument& doc, HWND window, WORD id) {
  const int16_t state = id == IDM_ROTATE_90    ? kRotationQuarter
                        : id == IDM_ROTATE_180 ? kRotationHalf
                        : id == IDM_ROTATE_270 ? kRotationThreeQuarter
                                               : kRotationNone;
  if (doc.rotationState == state) return;
  const int16_t shown = doc.rotationState;
  doc.rotationState = state;
  if (!PageDisplayed(doc)) return;
  if (SelectRotatedView(window) == Outcome::Failed) {
    // The state stays what the menu, the bar and the picture still show.
    doc.rotationState = shown;
    return;
  }
  CheckRotationItem(id);
  SendBarNotice(BAR_NOTICE_ROTATION, static_cast<WORD>(state));
  RecomputeView(doc);
}

void CopyCommand(FaxDocument& doc) {
  CopyToClipboard(doc);
  if (!doc.selectionMarked) return;
  // The copy failed: its frame leaves the screen with the selection.
  const RECT& s = doc.selectionRect;
  POINT corners[2] = {{s.left, s.top}, {s.right, s.bottom}};
  PageToWindow(doc, corners, 2);
  RECT frame{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  if (frame.left > frame.right) std::swap(frame.left, frame.right);
  if (frame.top > frame.bottom) std::swap(frame.top, frame.bottom);
  InflateRect(&frame, 1, 1);
  InvalidateRect(doc.imageWindow, &frame, FALSE);
  UpdateWindow(doc.imageWindow);
  doc.selectionMarked = 0;
}

void ScrollKey(const FaxDocument& doc, WORD id) {
  if (doc.viewMode == WholePage) return;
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
    if (key.id == id) SendMessage(doc.imageWindow, key.message, key.code, 0);
}

}  // namespace

void DispatchCommand(HWND window, WORD id, LPARAM lParam) {
  ViewerState& viewer = g_ViewerState;
  FaxDocument& doc = viewer.FaxDocument;
  switch (id) {
    case IDM_OPEN: OpenCommand(window); return;
    case IDM_CLOSE: CloseCommand(doc); return;
    case IDM_SAVE: return;
    case IDM_SAVE_AS:
      if (PageDisplayed(doc) && SaveAs(window, doc) == Outcome::Done) UpdateTitle();
      return;
    case IDM_PRINT:
      if (PageDisplayed(doc)) PrintFax(window);
      return;
    case IDM_PRINTER_SETUP: PrinterSetup(window); return;
    case IDM_CONFIGURATION:
      if (DialogBox(viewer.instance, MAKEINTRESOURCE(IDD_CONFIGURATION), window, CONFIGDLGPROC) ==
          1)
        RecomputeView(doc);
      return;
    case IDM_EXIT: PostMessage(window, WM_CLOSE, 0, 0); return;
    case IDM_COPY:
      if (PageDisplayed(doc)) CopyCommand(doc);
      return;
    case IDM_SELECT_FOR_COPY:
      if (PageDisplayed(doc)) SelectForCopyCommand(doc);
      return;
    case IDM_ONE_BIT_PER_PIXEL:
    case IDM_WHOLE_PAGE:
    case IDM_FIT_WIDTH: ViewModeCommand(doc, id); return;
    case IDM_ZOOM_MODE:
      if (PageDisplayed(doc)) ZoomModeCommand(doc);
      return;
    case IDM_INVERT:
      if (PageDisplayed(doc)) InvertCommand(doc, viewer.imageWindow);
      return;
    case IDM_ROTATE_90:
    case IDM_ROTATE_180:
    case IDM_ROTATE_270:
    case IDM_NO_ROTATION: RotationCommand(doc, window, id); return;
    case IDM_ENHANCE_BLACK:
    case IDM_ENHANCE_WHITE:
    case IDM_NORMAL_ENHANCEMENT:
      if (PageDisplayed(doc)) EnhancementCommand(doc, viewer.imageWindow, id);
      return;
    case IDM_FIRST_PAGE:
    case IDM_LAST_PAGE:
    case IDM_NEXT_PAGE:
    case IDM_PREVIOUS_PAGE:
    case IDM_GOTO_PAGE: PageCommand(doc, window, id); return;
    case IDM_ABOUT: DialogBox(viewer.instance, "ABOUTBOX", window, ABOUT); return;
    case IDM_REQUEST: RequestCommand(window, reinterpret_cast<LPSTR>(lParam)); return;
    default:
      if (id >= IDM_SCROLL_PAGE_UP && id <= IDM_SCROLL_RIGHT) {
        ScrollKey(doc, id);
        return;
      }
      DefWindowProc(window, WM_COMMAND, id, lParam);
      return;
  }
}
