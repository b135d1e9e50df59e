// The viewer run headless in the benchmark's own process, for benchmarks
// that time its steps from inside its message loop.
#pragma once

#include <functional>
#include <string>

#include "orvanta/testing.h"
#include "viewer/decode/fax_document.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/startup.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace bench {

// Runs the viewer until it exits: `measure` once, when it first waits for
// input, and then File Exit. True when `measure` ran.
inline bool MeasureInViewer(const std::function<void()>& measure) {
  bool measured = false;
  RegisterViewerModule();
  orvanta::testing::SetIdleHook([&]() -> bool {
    if (measured) return false;
    measured = true;
    measure();
    PostMessage(g_ViewerState.FaxDocument.mainWindow, WM_COMMAND, IDM_EXIT, 0);
    return true;
  });
  orvanta::testing::SetNoInputHandler([] { PostQuitMessage(0); });
  char commandLine[] = "";
  ViewerWinMain(g_ViewerState.instance, 0, commandLine, SW_SHOWNORMAL);
  orvanta::testing::SetIdleHook(nullptr);
  orvanta::testing::SetNoInputHandler(nullptr);
  return measured;
}

// File Open of the TIFF `page`, named as on the command line.
inline void OpenInViewer(const std::string& page) {
  CommandLineRequest& request = g_ViewerState.CommandLineRequest;
  request = CommandLineRequest{};
  request.hasFile = true;
  request.RequestedKind = kFileKindTiff;
  lstrcpyn(request.RequestedFile, page.c_str(), sizeof request.RequestedFile);
  SendMessage(g_ViewerState.FaxDocument.mainWindow, WM_COMMAND, IDM_OPEN, 0);
}

}  // namespace bench
