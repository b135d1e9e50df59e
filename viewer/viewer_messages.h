// The viewer's message boxes: texts from its string table, AppTitle as
// caption, the main window as owner.
#pragma once

#include "win16/win16.h"

constexpr int MESSAGE_BUFFER_SIZE = 300;

extern HINSTANCE g_hInstance;
extern HWND g_hMainWnd;
extern char AppTitle[];

// Registers the viewer's resources once; the instance handle of the viewer.
HINSTANCE RegisterViewerModule();

// Shows string `id` in an OK message box owned by `owner` (0: the main
// window). The box's result.
int ShowViewerMessage(int id, HWND owner = 0);
