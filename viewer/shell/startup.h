// Start-up of the viewer: its window classes, the main window, the command
// line and the message loop.
#pragma once

#include "viewer/outcome.h"
#include "win16/win16.h"

constexpr char kMainClass[] = "ZELTA_T";
constexpr char kImageClass[] = "IMAGE_ZT";
constexpr char kButtonBarClass[] = "TOOLBAR_ZT";

// Registers the three classes in order; Failed at the earliest failure.
Outcome RegisterViewerClasses(HINSTANCE instance);
void UnregisterViewerClasses(HINSTANCE instance);

// The program: returns its exit code. The show command is not used; the
// command line decides how the window first shows.
int ViewerWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                  int showCommand);
