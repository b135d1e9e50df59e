// The dialog manager's keyboard: Tab and the arrows among the controls,
// Enter and Escape, access keys; GetNextDlgTabItem and GetNextDlgGroupItem.
#include <cctype>
#include <cstring>
#include <vector>

#include "user/dialogs/dialog_state.h"
#include "win16/win16.h"

namespace orvanta::detail {
namespace {

constexpr DWORD kButtonTypeMask = 0x0F;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    controls.push_back(child);
  return controls;
}

// The dialog's own child that holds `control` (a combo box for its edit field).
HWND DirectChild(HWND dialog, HWND control) {
  while (control != 0 && GetParent(control) != dialog) control = GetParent(control);
  return control;
}

// The control's own bits: a dialog still hidden (during WM_INITDIALOG)
// has controls that take the focus all the same.
bool CanFocus(HWND control) {
  return (StyleOf(control) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == control) return static_cast<int>(i);
  return -1;
}

UINT DialogCode(HWND control, const MSG* msg) {
  return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

void Command(HWND dialog, int id, HWND control) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
              static_cast<LPARAM>(MAKELONG(control, static_cast<WORD>(BN_CLICKED))));
}

// Enter: the focused push button, else the default id, else IDOK.
void PressDefault(HWND dialog) {
  HWND focus = GetFocus();
  int id = IDOK;
  if (IsChild(dialog, focus) &&
      (DialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
    id = GetDlgCtrlID(focus);
  } else {
    const DWORD answer = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    if (HIWORD(answer) == DC_HASDEFID) id = LOWORD(answer);
  }
  HWND control = GetDlgItem(dialog, id);
  if (control != 0 && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  Command(dialog, id, control);
}

// An auto radio button reached by an arrow is checked, and the others of
// its group cleared, as a click would.
void SelectRadio(HWND dialog, HWND control) {
  if ((StyleOf(control) & kButtonTypeMask) != BS_AUTORADIOBUTTON) return;
  if (SendMessage(control, BM_GETCHECK, 0, 0) != 0) return;
  HWND other = control;
  while ((other = GetNextDlgGroupItem(dialog, other, FALSE)) != 0 && other != control)
    if ((StyleOf(other) & kButtonTypeMask) == BS_AUTORADIOBUTTON)
      SendMessage(other, BM_SETCHECK, 0, 0);
  SendMessage(control, BM_SETCHECK, 1, 0);
  Command(dialog, GetDlgCtrlID(control), control);
}

char Mnemonic(HWND control) {
  char text[256];
  const int length = GetWindowText(control, text, sizeof text);
  for (int i = 0; i + 1 < length; ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// The control whose text marks `key` with "&", searched after the focus.
bool ActivateAccessKey(HWND dialog, BYTE key) {
  const char wanted = static_cast<char>(std::tolower(key));
  if (wanted == 0) return false;
  const std::vector<HWND> controls = Controls(dialog);
  const int n = static_cast<int>(controls.size());
  if (n == 0) return false;
  const int from = IndexOf(controls, DirectChild(dialog, GetFocus()));
  for (int step = 1; step <= n; ++step) {
    HWND control = controls[static_cast<size_t>((from + step + n) % n)];
    if (!CanFocus(control) || Mnemonic(control) != wanted) continue;
    const UINT code = DialogCode(control, nullptr);
    if ((code & DLGC_STATIC) != 0) {
      // A label's key goes to the control after it.
      HWND next = GetNextDlgTabItem(dialog, control, FALSE);
      if (next != 0) SendMessage(dialog, WM_NEXTDLGCTL, next, TRUE);
      return true;
    }
    SendMessage(dialog, WM_NEXTDLGCTL, control, TRUE);
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
      Command(dialog, GetDlgCtrlID(control), control);
    } else if ((code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) != 0) {
      SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessage(control, WM_LBUTTONUP, 0, 0);
    }
    return true;
  }
  return false;
}

bool HandleKey(HWND dialog, const MSG& msg) {
  HWND focus = GetFocus();
  HWND target = IsChild(dialog, focus) ? focus : 0;
  const UINT code = target != 0 ? DialogCode(target, &msg) : 0;
  if ((code & DLGC_WANTALLKEYS) != 0) return false;
  switch (msg.wParam) {
    case VK_TAB: {
      if ((code & DLGC_WANTTAB) != 0) return false;
      const bool back = GetKeyState(VK_SHIFT) < 0;
      SendMessage(dialog, WM_NEXTDLGCTL, back ? 1 : 0, FALSE);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) != 0 || target == 0) return false;
      const bool back = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
      HWND next = GetNextDlgGroupItem(dialog, target, back);
      if (next != 0 && next != target) {
        SendMessage(dialog, WM_NEXTDLGCTL, next, TRUE);
        SelectRadio(dialog, next);
      }
      return true;
    }
    case VK_RETURN: PressDefault(dialog); return true;
    case VK_ESCAPE:
    case VK_CANCEL: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel != 0 && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return true;
      }
      Command(dialog, IDCANCEL, cancel);
      return true;
    }
    default: return false;
  }
}

}  // namespace
}  // namespace orvanta::detail

using namespace orvanta::detail;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = Controls(dialog);
  const int n = static_cast<int>(controls.size());
  if (n == 0) return 0;
  int from = IndexOf(controls, DirectChild(dialog, control));
  if (from < 0) from = previous ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    const int i = ((previous ? from - step : from + step) % n + n) % n;
    HWND candidate = controls[static_cast<size_t>(i)];
    if ((StyleOf(candidate) & WS_TABSTOP) != 0 && CanFocus(candidate)) return candidate;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = Controls(dialog);
  control = DirectChild(dialog, control);
  const int at = IndexOf(controls, control);
  if (at < 0) return 0;
  // The group: from the control marked WS_GROUP at or before this one to
  // the one before the next WS_GROUP.
  int first = at;
  while (first > 0 && (StyleOf(controls[static_cast<size_t>(first)]) & WS_GROUP) == 0) --first;
  int end = at + 1;
  const int n = static_cast<int>(controls.size());
  while (end < n && (StyleOf(controls[static_cast<size_t>(end)]) & WS_GROUP) == 0) ++end;
  const int size = end - first;
  for (int step = 1; step < size; ++step) {
    const int offset = ((at - first + (previous ? -step : step)) % size + size) % size;
    HWND candidate = controls[static_cast<size_t>(first + offset)];
    if (CanFocus(candidate)) return candidate;
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (msg == nullptr || dialog == 0 || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  bool handled = false;
  switch (msg->message) {
    case WM_KEYDOWN: handled = HandleKey(dialog, *msg); break;
    case WM_SYSCHAR: handled = ActivateAccessKey(dialog, static_cast<BYTE>(msg->wParam)); break;
    case WM_CHAR: {
      HWND focus = GetFocus();
      const UINT code = IsChild(dialog, focus) ? DialogCode(focus, msg) : 0;
      if ((code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) == 0)
        handled = ActivateAccessKey(dialog, static_cast<BYTE>(msg->wParam));
      break;
    }
    default: break;
  }
  if (!handled) {
    TranslateMessage(msg);
    DispatchMessage(msg);
  }
  return TRUE;
}
