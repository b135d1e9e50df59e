// The clipboard's part in the life of windows.
#pragma once

#include <string>

#include "win16/user.h"

namespace orvanta::detail {

// The window is destroyed: it no longer owns or holds the clipboard.
void ClipboardWindowDestroyed(HWND window);
void ResetClipboard();

// While the clipboard is open: its content becomes this text (CF_TEXT,
// owned by no window), as when the host's clipboard holds newer text.
void ReplaceClipboardWithText(const std::string& text);

}  // namespace orvanta::detail
