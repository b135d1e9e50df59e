// What the dialog manager keeps for each dialog window.
#pragma once

#include "win16/user.h"

namespace orvanta::detail {

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;  // the template's font; 0: the System font
  bool ownsFont = false;
  int baseX = 0;  // dialog base units of the font
  int baseY = 0;
  bool ended = false;
  int result = 0;
  int defaultId = 0;  // 0: none set (IDOK is assumed)
  HWND lastFocus = 0;
  HWND shownDefault = 0;  // the push button drawn as the default one
};

// The state of a dialog window, or nullptr when the window is none.
DialogState* FindDialogState(HWND dialog);
DialogState& AddDialogState(HWND dialog);
void RemoveDialogState(HWND dialog);

// The state for a dialog being created (from WM_NCCREATE on).
DialogState* AdoptPendingDialog(HWND dialog);

// Registers the dialog class on first use.
void EnsureDialogClass();

// Base units (average character width, height) of a font; 0: the System font.
void FontBaseUnits(HFONT font, int& baseX, int& baseY);

// The modal loop of a dialog: runs until EndDialog or WM_QUIT (which it
// posts again). Returns the dialog's result, -1 if the loop was cut off.
int RunModalLoop(HWND dialog);

}  // namespace orvanta::detail
