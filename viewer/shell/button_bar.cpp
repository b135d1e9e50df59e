#include "viewer/shell/button_bar.h"

#include "orvanta/scoped.h"
#include "viewer/decode/fax_document.h"
#include "viewer/resources/pictures.h"
#include "viewer/shell/main_window.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

// The buttons that stay down to show a state.
enum class Group { None, View, Rotation, Invert };

struct BarButton {
  int id;
  WORD command;
  WORD pressedPicture;
  WORD upPicture;  // not pressed and not latched
  Group group;
};

// Left to right. A latched button shows its pressed picture; Invert, kept
// down, shows a picture of its own.
const BarButton kButtons[] = {
    {IDB_BAR_OPEN, IDM_OPEN, IDB_OPEN_DOWN, IDB_OPEN_UP, Group::None},
    {IDB_BAR_SAVE_AS, IDM_SAVE_AS, IDB_SAVE_DOWN, IDB_SAVE_UP, Group::None},
    {IDB_BAR_PRINT, IDM_PRINT, IDB_PRINT_DOWN, IDB_PRINT_UP, Group::None},
    {IDB_BAR_FIT_WIDTH, IDM_FIT_WIDTH, IDB_FIT_WIDTH_DOWN, IDB_FIT_WIDTH_UP, Group::View},
    {IDB_BAR_WHOLE_PAGE, IDM_WHOLE_PAGE, IDB_WHOLE_PAGE_DOWN, IDB_WHOLE_PAGE_UP, Group::View},
    {IDB_BAR_ZOOM, IDM_ZOOM_MODE, IDB_ZOOM_DOWN, IDB_ZOOM_UP, Group::View},
    {IDB_BAR_INVERT, IDM_INVERT, IDB_INVERT_DOWN, IDB_INVERT_UP, Group::Invert},
    {IDB_BAR_ROTATE_0, IDM_NO_ROTATION, IDB_ROTATE_0_DOWN, IDB_ROTATE_0_UP, Group::Rotation},
    {IDB_BAR_ROTATE_90, IDM_ROTATE_90, IDB_ROTATE_90_DOWN, IDB_ROTATE_90_UP, Group::Rotation},
    {IDB_BAR_ROTATE_180, IDM_ROTATE_180, IDB_ROTATE_180_DOWN, IDB_ROTATE_180_UP, Group::Rotation},
    {IDB_BAR_ROTATE_270, IDM_ROTATE_270, IDB_ROTATE_270_DOWN, IDB_ROTATE_270_UP, Group::Rotation},
    {IDB_BAR_FIRST_PAGE, IDM_FIRST_PAGE, IDB_FIRST_PAGE_DOWN, IDB_FIRST_PAGE_UP, Group::None},
    {IDB_BAR_PREVIOUS_PAGE, IDM_PREVIOUS_PAGE, IDB_PREVIOUS_PAGE_DOWN, IDB_PREVIOUS_PAGE_UP,
     Group::None},
    {IDB_BAR_GOTO_PAGE, IDM_GOTO_PAGE, IDB_GOTO_PAGE_DOWN, IDB_GOTO_PAGE_UP, Group::None},
    {IDB_BAR_NEXT_PAGE, IDM_NEXT_PAGE, IDB_NEXT_PAGE_DOWN, IDB_NEXT_PAGE_UP, Group::None},
    {IDB_BAR_LAST_PAGE, IDM_LAST_PAGE, IDB_LAST_PAGE_DOWN, IDB_LAST_PAGE_UP, Group::None},
};

const BarButton* FindButton(int id) {
  for (const BarButton& b : kButtons)
    if (b.id == id) return &b;
  return nullptr;
}

// Marks a button for drawing again; it is drawn with the latches as they
// stand when its turn comes.
void RepaintButton(const ButtonBarState& bar, int id) {
  if (bar.dialog == 0) return;
  const HWND button = GetDlgItem(bar.dialog, id);
  if (button != 0) InvalidateRect(button, nullptr, FALSE);
}

// Moves a group's latch to `id`, letting the one latched before pop up.
void Latch(const ButtonBarState& bar, int& latched, int id) {
  if (latched != id) RepaintButton(bar, latched);
  latched = id;
}

WORD PictureFor(ButtonBarState& bar, const BarButton& b, bool pressed) {
  switch (b.group) {
    // The button being drawn is not marked for drawing again.
    case Group::View:
      if (pressed) Latch(bar, bar.latchedViewButton, b.id);
      return pressed || bar.latchedViewButton == b.id ? b.pressedPicture : b.upPicture;
    case Group::Rotation:
      if (pressed) Latch(bar, bar.latchedRotationButton, b.id);
      return pressed || bar.latchedRotationButton == b.id ? b.pressedPicture : b.upPicture;
    case Group::Invert:
      if (pressed) {
        bar.invertButtonDown = !bar.invertButtonDown;
        return b.pressedPicture;
      }
      return bar.invertButtonDown ? IDB_INVERT_LATCHED : b.upPicture;
    case Group::None: break;
  }
  return pressed ? b.pressedPicture : b.upPicture;
}

BOOL DrawButton(ButtonBarState& bar, HINSTANCE instance, const DRAWITEMSTRUCT& item) {
  const BarButton* button = FindButton(static_cast<int>(item.CtlID));
  if (button == nullptr) return FALSE;
  const WORD picture = PictureFor(bar, *button, (item.itemState & ODS_SELECTED) != 0);
  const orvanta::GdiObject<HBITMAP> bitmap(LoadBitmap(instance, MAKEINTRESOURCE(picture)));
  if (!bitmap) return TRUE;
  const orvanta::OwnedDc memoryDC(CreateCompatibleDC(item.hDC));
  if (!memoryDC) return TRUE;
  const orvanta::SelectedObject selected(memoryDC.Get(), bitmap.Get());
  const RECT& r = item.rcItem;
  BitBlt(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDC.Get(), 0, 0,
         SRCCOPY);
  return TRUE;
}

void ViewModeNotice(ButtonBarState& bar, FaxDocument& doc, int16_t mode) {
  doc.previousViewMode = doc.viewMode;
  doc.viewMode = mode;
  switch (mode) {
    case OneBitPerPixel:
    case ZoomView: Latch(bar, bar.latchedViewButton, IDB_BAR_ZOOM); break;
    case WholePage:
      Latch(bar, bar.latchedViewButton, IDB_BAR_WHOLE_PAGE);
      CheckViewModeItem(IDM_WHOLE_PAGE);
      break;
    case FitWidth:
      Latch(bar, bar.latchedViewButton, IDB_BAR_FIT_WIDTH);
      CheckViewModeItem(IDM_FIT_WIDTH);
      break;
    default: return;
  }
  RepaintButton(bar, bar.latchedViewButton);
}

void RotationNotice(ButtonBarState& bar, FaxDocument& doc, int16_t state) {
  struct Choice {
    int button;
    WORD item;
  };
  static const Choice kChoices[] = {
      {IDB_BAR_ROTATE_0, IDM_NO_ROTATION},
      {IDB_BAR_ROTATE_90, IDM_ROTATE_90},
      {IDB_BAR_ROTATE_180, IDM_ROTATE_180},
      {IDB_BAR_ROTATE_270, IDM_ROTATE_270},
  };
  doc.rotationState = state;
  if (state < 0 || state > 3) return;
  const Choice& choice = kChoices[state];
  Latch(bar, bar.latchedRotationButton, choice.button);
  RepaintButton(bar, choice.button);
  CheckRotationItem(choice.item);
}

void InvertedNotice(ButtonBarState& bar, FaxDocument& doc, int16_t inverted) {
  bar.invertButtonDown = inverted != 0;
  doc.inverted = inverted;
  RepaintButton(bar, IDB_BAR_INVERT);
  const HWND main = doc.mainWindow;
  if (main != 0)
    CheckMenuItem(GetMenu(main), IDM_INVERT,
                  static_cast<UINT>(MF_BYCOMMAND | (inverted != 0 ? MF_CHECKED : MF_UNCHECKED)));
}

void DeleteHighlightPen(ButtonBarState& bar) {
  if (bar.highlightPen != 0) DeleteObject(bar.highlightPen);
  bar.highlightPen = 0;
}

}  // namespace

LRESULT CALLBACK TOOLBARWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerState& viewer = g_ViewerState;
  ButtonBarState& bar = viewer.buttonBar;
  switch (message) {
    case WM_CREATE:
      bar.procedure = MakeProcInstance(reinterpret_cast<FARPROC>(&TOOLBARDLGPROC), viewer.instance);
      bar.dialog = CreateDialog(viewer.instance, MAKEINTRESOURCE(IDD_BUTTON_BAR), window,
                                reinterpret_cast<DLGPROC>(bar.procedure));
      return 0;
    case WM_MOVE:
    case WM_SIZE:
      if (bar.dialog != 0) {
        RECT client;
        GetClientRect(window, &client);
        MoveWindow(bar.dialog, 0, 0, client.right, client.bottom, TRUE);
      }
      return 0;
    case WM_DESTROY:
      if (bar.dialog != 0) DestroyWindow(bar.dialog);
      bar.dialog = 0;
      if (bar.procedure != nullptr) FreeProcInstance(bar.procedure);
      bar.procedure = nullptr;
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

BOOL CALLBACK TOOLBARDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerState& viewer = g_ViewerState;
  ButtonBarState& bar = viewer.buttonBar;
  FaxDocument& doc = viewer.FaxDocument;
  switch (message) {
    case WM_INITDIALOG:
      bar.dialog = dialog;
      bar.highlightPen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
      return TRUE;
    case WM_PAINT: {
      const orvanta::PaintDc paint(dialog);
      const orvanta::SelectedObject pen(paint.Get(), bar.highlightPen);
      MoveTo(paint.Get(), 0, 0);
      LineTo(paint.Get(), paint.Info().rcPaint.right, 0);
      return TRUE;
    }
    case WM_CTLCOLOR: {
      const auto dc = static_cast<HDC>(wParam);
      SetBkColor(dc, RGB(192, 192, 192));
      SetBkMode(dc, OPAQUE);
      return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
    }
    case WM_DRAWITEM:
      return DrawButton(bar, viewer.instance, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: {
      const auto value = static_cast<int16_t>(LOWORD(lParam));
      switch (wParam) {
        case BAR_NOTICE_VIEW_MODE: ViewModeNotice(bar, doc, value); return TRUE;
        case BAR_NOTICE_ROTATION: RotationNotice(bar, doc, value); return TRUE;
        case BAR_NOTICE_INVERTED: InvertedNotice(bar, doc, value); return TRUE;
        default: break;
      }
      // The notification code is not looked at.
      if (const BarButton* button = FindButton(static_cast<int>(wParam)))
        PostMessage(doc.mainWindow, WM_COMMAND, button->command, 0);
      return FALSE;
    }
    case WM_CLOSE: DeleteHighlightPen(bar); return FALSE;
    case WM_DESTROY:
      // Destroyed with the bar it gets no WM_CLOSE; the pen goes all the same.
      DeleteHighlightPen(bar);
      bar.dialog = 0;
      return FALSE;
    default: return FALSE;
  }
}

void SendBarNotice(WORD notice, WORD value) {
  const ButtonBarState& bar = g_ViewerState.buttonBar;
  if (bar.dialog != 0) SendMessage(bar.dialog, WM_COMMAND, notice, MAKELONG(value, 0));
}
