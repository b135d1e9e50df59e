// The clipboard's part in the life of windows.
#pragma once

#include "win16/user.h"

namespace win16::detail {

// The window is destroyed: it no longer owns or holds the clipboard.
void ClipboardWindowDestroyed(HWND window);
void ResetClipboard();

}  // namespace win16::detail
