// Where windows are: placing, showing and hiding them.
#pragma once

#include "user/window.h"

namespace orvanta::detail {

// The client rectangle WM_NCCALCSIZE gives for a window rectangle.
RECT CalcClientRect(HWND window, const RECT& windowRect);

// The frame Windows draws for these styles, without caption or menu.
int FrameWidth(DWORD style, DWORD exStyle);

// True for the thick dialog frame: WS_DLGFRAME without a border, or a
// modal-frame dialog with or without its caption.
bool HasDialogFrame(DWORD style, DWORD exStyle);

// The rectangle of a maximised window: the screen with the frame outside it.
RECT MaximizedRect(const Window& window);

}  // namespace orvanta::detail
