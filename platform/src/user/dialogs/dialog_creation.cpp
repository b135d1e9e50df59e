// Dialogs made from templates: the dialog class, dialog units, the
// controls, WM_INITDIALOG and the modal DialogBox calls.
#include <strings.h>

#include <cstdlib>

#include "kernel/modules.h"
#include "user/dialogs/dialog_state.h"
#include "user/window_position.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

// The procedure of the dialog being made: its state is born on WM_NCCREATE,
// before the dialog's first message reaches DefDlgProc.
DLGPROC& PendingProc() {
  static DLGPROC pending = nullptr;
  return pending;
}

LRESULT CALLBACK DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(dialog, message, wParam, lParam);
}

int Scale(int units, int base, int divisor) { return units * base / divisor; }

HFONT TemplateFont(const DialogResource& dialog) {
  if ((dialog.style & DS_SETFONT) == 0 || dialog.pointSize <= 0 || dialog.faceName == nullptr)
    return 0;
  // The System font comes in one size only: whatever size is asked.
  if (strcasecmp(dialog.faceName, "System") == 0) return 0;
  // Points at the screen's 96 dots an inch, rounded as MulDiv rounds. The
  // face is made bold, as the System font is, for the dialog text of the era.
  const int height = -((dialog.pointSize * 96 + 36) / 72);
  return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                    dialog.faceName);
}

bool CreateItems(HWND dialog, const DialogResource& resource, HINSTANCE instance,
                 const DialogState& state) {
  if (resource.itemCount < 0 || (resource.itemCount > 0 && resource.items == nullptr)) return false;
  for (int i = 0; i < resource.itemCount; ++i) {
    const DialogItem& item = resource.items[i];
    if (item.className == nullptr) return false;
    const DWORD style = (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP;
    HWND control = CreateWindow(item.className, item.text != nullptr ? item.text : "", style,
                                Scale(item.x, state.baseX, 4), Scale(item.y, state.baseY, 8),
                                Scale(item.cx, state.baseX, 4), Scale(item.cy, state.baseY, 8),
                                dialog, static_cast<HMENU>(item.id), instance, nullptr);
    if (control == 0) return false;
    if (state.font != 0) SendMessage(control, WM_SETFONT, state.font, FALSE);
  }
  return true;
}

}  // namespace

void EnsureDialogClass() {
  WNDCLASS existing{};
  if (GetClassInfo(0, WC_DIALOG, &existing)) return;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = DialogClassProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = WC_DIALOG;
  RegisterClass(&wc);
}

DialogState* AdoptPendingDialog(HWND dialog) {
  DialogState& state = AddDialogState(dialog);
  state.proc = PendingProc();
  PendingProc() = nullptr;
  return &state;
}

HWND CreateDialogFromResource(HINSTANCE instance, const DialogResource* resource, HWND owner,
                              DLGPROC proc, LPARAM param) {
  if (resource == nullptr) return 0;
  EnsureDialogClass();
  HFONT font = TemplateFont(*resource);
  int baseX = 0;
  int baseY = 0;
  FontBaseUnits(font, baseX, baseY);

  const DWORD style = resource->style & ~WS_VISIBLE;
  POINT origin{Scale(resource->x, baseX, 4), Scale(resource->y, baseY, 8)};
  if (owner != 0 && (resource->style & DS_ABSALIGN) == 0 && (style & WS_CHILD) == 0)
    ClientToScreen(owner, &origin);
  const int clientWidth = Scale(resource->cx, baseX, 4);
  const int clientHeight = Scale(resource->cy, baseY, 8);
  HMENU menu = resource->menu != nullptr ? LoadMenu(instance, resource->menu) : 0;

  PendingProc() = proc;
  // A modal frame is the window's own, as its low style bits are the class's.
  const DWORD exStyle = (resource->style & DS_MODALFRAME) != 0 ? WS_EX_DLGMODALFRAME : 0;
  HWND dialog =
      CreateWindowEx(exStyle, resource->className != nullptr ? resource->className : WC_DIALOG,
                     resource->caption != nullptr ? resource->caption : "", style, origin.x,
                     origin.y, clientWidth, clientHeight, owner, menu, instance, nullptr);
  PendingProc() = nullptr;
  DialogState* state = dialog != 0 ? FindDialogState(dialog) : nullptr;
  if (state == nullptr) {
    if (dialog != 0) DestroyWindow(dialog);
    if (font != 0) DeleteObject(font);
    return 0;
  }
  state->font = font;
  state->ownsFont = font != 0;
  if (font == 0 && (resource->style & DS_SETFONT) != 0)
    state->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  state->baseX = baseX;
  state->baseY = baseY;

  // The template gives the client area; the frame comes around it,
  // measured on a rectangle that holds it however small the template.
  const RECT probe{0, 0, 0x4000, 0x4000};
  const RECT inside = CalcClientRect(dialog, probe);
  MoveWindow(dialog, origin.x, origin.y,
             clientWidth + (probe.right - probe.left) - (inside.right - inside.left),
             clientHeight + (probe.bottom - probe.top) - (inside.bottom - inside.top), FALSE);

  if (state->font != 0) SendMessage(dialog, WM_SETFONT, state->font, FALSE);
  if (!CreateItems(dialog, *resource, instance, *state)) {
    DestroyWindow(dialog);
    return 0;
  }
  for (HWND child = GetWindow(dialog, GW_CHILD); child != 0;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
      state->shownDefault = child;
      break;
    }
  }
  HWND firstTab = GetNextDlgTabItem(dialog, 0, FALSE);
  if (SendMessage(dialog, WM_INITDIALOG, firstTab, param) != 0 && IsWindow(dialog)) {
    firstTab = GetNextDlgTabItem(dialog, 0, FALSE);
    if (firstTab != 0) SendMessage(dialog, WM_NEXTDLGCTL, firstTab, TRUE);
  }
  if (!IsWindow(dialog)) return 0;
  if ((resource->style & WS_VISIBLE) != 0) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

int RunModalDialog(HINSTANCE instance, const DialogResource* resource, HWND owner, DLGPROC proc,
                   LPARAM param) {
  // The owner is the top-level window of whatever was given.
  while (owner != 0 && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD) != 0) owner = GetParent(owner);
  HWND dialog = CreateDialogFromResource(instance, resource, owner, proc, param);
  if (dialog == 0) return -1;
  const bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  DialogState* state = FindDialogState(dialog);
  if (state != nullptr && !state->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetActiveWindow(dialog);
  }
  const int result = RunModalLoop(dialog);
  // The owner comes back before the dialog goes, so activation returns to it.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (owner != 0 && IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

}  // namespace orvanta::detail

using namespace orvanta::detail;

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM param) {
  return CreateDialogFromResource(instance, FindDialogResource(instance, templateName), owner, proc,
                                  param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogResource* dialog, HWND owner,
                               DLGPROC proc, LPARAM param) {
  return CreateDialogFromResource(instance, dialog, owner, proc, param);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM param) {
  return RunModalDialog(instance, FindDialogResource(instance, templateName), owner, proc, param);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogResource* dialog, HWND owner,
                           DLGPROC proc, LPARAM param) {
  return RunModalDialog(instance, dialog, owner, proc, param);
}

LONG GetDialogBaseUnits() {
  int baseX = 0;
  int baseY = 0;
  FontBaseUnits(0, baseX, baseY);
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(baseX), static_cast<WORD>(baseY)));
}

void MapDialogRect(HWND dialog, LPRECT rect) {
  if (rect == nullptr) return;
  int baseX = 0;
  int baseY = 0;
  if (const DialogState* state = FindDialogState(dialog)) {
    baseX = state->baseX;
    baseY = state->baseY;
  } else {
    FontBaseUnits(0, baseX, baseY);
  }
  rect->left = Scale(rect->left, baseX, 4);
  rect->right = Scale(rect->right, baseX, 4);
  rect->top = Scale(rect->top, baseY, 8);
  rect->bottom = Scale(rect->bottom, baseY, 8);
}
