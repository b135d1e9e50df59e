// The viewer's message boxes: texts from its string table, AppTitle as
// caption, the main window as owner.
#pragma once

#include "win16/win16.h"

constexpr int kMessageBufferSize = 300;

// Registers the viewer's resources once; the instance handle of the viewer,
// remembered in the run's state (with AppTitle) when it has none yet.
HINSTANCE RegisterViewerModule();

// Reads AppTitle from the string table, or gives it its built-in text.
void LoadAppTitle();

// Shows string `id` in an OK message box owned by `owner` (0: the main
// window). The box's result.
int ShowViewerMessage(int id, HWND owner = 0);
