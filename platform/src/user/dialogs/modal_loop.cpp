// The message loop a modal dialog runs until EndDialog.
#include "user/dialogs/dialog_state.h"
#include "win16/win16.h"

namespace orvanta::detail {

int RunModalLoop(HWND dialog) {
  for (;;) {
    DialogState* state = FindDialogState(dialog);
    if (state == nullptr) return -1;
    if (state->ended) return state->result;
    MSG msg{};
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The session is ending: the loop above it must see WM_QUIT too, and
      // the dialog ends as if cancelled.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return IDCANCEL;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

}  // namespace orvanta::detail
