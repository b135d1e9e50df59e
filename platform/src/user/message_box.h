// Where message boxes and beeps end up until the layer draws real boxes:
// one record per box for the tests, and the answer the box gives.
#pragma once

#include "orvanta/testing.h"

namespace orvanta::detail {

// Records the box and gives its answer: the next queued one, or the id of
// the style's first button.
int ShowMessageBox(const testing::MessageBoxRecord& box);

// Runs the box as a real modal window; -1 when it cannot be made.
int RunMessageBoxWindow(HWND owner, const char* text, const char* caption, UINT style);

// True for a box that RunMessageBoxWindow has up now.
bool IsMessageBoxWindow(HWND window);

// The id of the first button of a box style.
int FirstButtonOf(UINT style);

}  // namespace orvanta::detail
