// DefDlgProc: the dialog class's window procedure around a DLGPROC, and
// EndDialog.
#include "guarded.h"
#include "user/dialogs/dialog_state.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

// Messages whose answer is the procedure's own return value, not DWL_MSGRESULT.
bool AnswersDirectly(UINT message) {
  return message == WM_INITDIALOG || message == WM_CTLCOLOR || message == WM_COMPAREITEM ||
         message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
}

// The program's dialog procedure; one that throws has not handled the
// message.
BOOL CallDialogProc(DLGPROC proc, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(Component::User, "dialog procedure, message", message, BOOL{FALSE},
                 [&] { return proc(dialog, message, wParam, lParam); });
}

UINT DialogCode(HWND control) {
  return control != 0 ? static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, 0)) : 0;
}

bool IsPushButton(HWND control) {
  return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void SetDefaultButton(HWND dialog, DialogState& state, int id) {
  HWND old = state.shownDefault != 0 ? state.shownDefault
             : state.defaultId != 0  ? GetDlgItem(dialog, state.defaultId)
                                     : 0;
  if (old != 0 && IsPushButton(old)) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  state.defaultId = id;
  HWND fresh = id != 0 ? GetDlgItem(dialog, id) : 0;
  if (fresh != 0 && IsPushButton(fresh)) SendMessage(fresh, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  state.shownDefault = fresh;
}

// A push button with the focus looks like the default one; once the focus
// leaves the push buttons the default button looks so again.
void ShowDefaultFor(HWND dialog, DialogState& state, HWND focus) {
  HWND wanted = IsPushButton(focus)    ? focus
                : state.defaultId != 0 ? GetDlgItem(dialog, state.defaultId)
                                       : 0;
  if (wanted == state.shownDefault) return;
  if (state.shownDefault != 0 && IsChild(dialog, state.shownDefault) &&
      IsPushButton(state.shownDefault))
    SendMessage(state.shownDefault, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (wanted != 0 && IsPushButton(wanted)) SendMessage(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  state.shownDefault = wanted;
}

void FocusControl(HWND dialog, HWND control) {
  if (control == 0 || !IsChild(dialog, control)) return;
  if (DialogState* state = FindDialogState(dialog)) ShowDefaultFor(dialog, *state, control);
  SetFocus(control);
  if (GetFocus() == control && (DialogCode(control) & DLGC_HASSETSEL) != 0)
    SendMessage(control, EM_SETSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
}

// The control that gets the focus when the dialog does.
HWND FocusTarget(HWND dialog, const DialogState& state) {
  if (state.lastFocus != 0 && IsChild(dialog, state.lastFocus) && IsWindowEnabled(state.lastFocus))
    return state.lastFocus;
  return GetNextDlgTabItem(dialog, 0, FALSE);
}

// The dialog's procedure chooses the brush its background is erased with
// (WM_CTLCOLOR, CTLCOLOR_DLG); one that leaves it gets the class's.
LRESULT EraseDialogBackground(HWND dialog, HDC dc) {
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const LRESULT brush =
      SendMessage(dialog, WM_CTLCOLOR, static_cast<WPARAM>(dc),
                  static_cast<LPARAM>(MAKELONG(dialog, static_cast<WORD>(CTLCOLOR_DLG))));
  if (brush == 0) return DefWindowProc(dialog, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(brush));
  return 1;
}

LRESULT DefaultHandling(HWND dialog, DialogState& state, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return EraseDialogBackground(dialog, static_cast<HDC>(wParam));
    case DM_GETDEFID:
      return state.defaultId != 0
                 ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(state.defaultId), DC_HASDEFID))
                 : 0;
    case DM_SETDEFID: SetDefaultButton(dialog, state, wParam); return TRUE;
    case WM_NEXTDLGCTL: {
      HWND focus = GetFocus();
      HWND target = 0;
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) {
        target = static_cast<HWND>(wParam);
      } else {
        HWND from = IsChild(dialog, focus) ? focus : 0;
        target = GetNextDlgTabItem(dialog, from, wParam != 0);
      }
      FocusControl(dialog, target);
      return 0;
    }
    case WM_ACTIVATE:
      if (wParam == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IsChild(dialog, focus)) state.lastFocus = focus;
      } else if (HIWORD(static_cast<DWORD>(lParam)) == 0) {
        HWND target = FocusTarget(dialog, state);
        if (target != 0)
          FocusControl(dialog, target);
        else
          SetFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS: {
      HWND target = FocusTarget(dialog, state);
      if (target != 0) FocusControl(dialog, target);
      return 0;
    }
    case WM_GETFONT: return static_cast<LRESULT>(state.font);
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == 0 || IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, IDCANCEL, static_cast<LPARAM>(MAKELONG(cancel, 0)));
      return 0;
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

namespace {

LRESULT DialogProcessing(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = FindDialogState(dialog);
  if (state == nullptr && message == WM_NCCREATE) state = AdoptPendingDialog(dialog);
  if (state == nullptr) return DefWindowProc(dialog, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const LRESULT result = DefWindowProc(dialog, message, wParam, lParam);
    if (state->proc != nullptr) CallDialogProc(state->proc, dialog, message, wParam, lParam);
    RemoveDialogState(dialog);
    return result;
  }
  if (message == WM_ACTIVATE && wParam == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (IsChild(dialog, focus)) state->lastFocus = focus;
  }
  const DLGPROC proc = state->proc;
  if (proc != nullptr) {
    // DWL_MSGRESULT is set afresh for each message the procedure sees.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    const BOOL handled = CallDialogProc(proc, dialog, message, wParam, lParam);
    if (AnswersDirectly(message)) {
      if (handled != 0 || message == WM_INITDIALOG) return handled;
    } else if (handled != 0) {
      return GetWindowLong(dialog, DWL_MSGRESULT);
    }
    state = FindDialogState(dialog);
    if (state == nullptr) return 0;
  }
  return DefaultHandling(dialog, *state, message, wParam, lParam);
}

}  // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return Guarded(Component::User, "DefDlgProc, message", message, LRESULT{0},
                 [&] { return DialogProcessing(dialog, message, wParam, lParam); });
}

void EndDialog(HWND dialog, int result) {
  DialogState* state = FindDialogState(dialog);
  if (state == nullptr) return;
  const bool wasEnded = state->ended;
  state->ended = true;
  state->result = result;
  // The modal loop looks at the flag after each message; one called from
  // outside any message (a host descriptor's callback) must still wake it.
  if (!wasEnded) PostMessage(dialog, WM_NULL, 0, 0);
}
