// The viewer's run-wide state: what the program keeps between messages,
// in one record with one reset. The window and dialog procedures, the line
// sinks and the operations whose callers hand them no document fetch it;
// the functions they call are handed the parts they work on.
#pragma once

#include <memory>

#include "viewer/decode/fax_document.h"
#include "viewer/decode/page_loading.h"
#include "viewer/formats/raw_t4.h"
#include "viewer/formats/tiff_reader.h"
#include "viewer/print/print_state.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/request_listener.h"
#include "win16/win16.h"

struct ViewerState {
  HINSTANCE instance = 0;            // the viewer's module: every resource is loaded from it
  HWND mainWindow = 0;               // owner of the viewer's message boxes
  char AppTitle[40] = "ZELTA View";  // caption of every message box

  // The one document: the open file and its page on display.
  ::FaxDocument FaxDocument;
  // The print job: its copy of the document, the page it decodes, its
  // dialogs and flags.
  PrintJobState printJob;
  // Set while a print job decodes pages for the printer: the run store of
  // the page on display is then neither reset nor appended to.
  bool printingFlag = false;
  // The codings pages are opened in: ZELTA_VW.INI [Configuration]
  // OpenAllCodings, read at start-up.
  AcceptedCodings acceptedCodings = AcceptedCodings::Group3;

  ::CommandLineRequest CommandLineRequest;
  ::PageLoadContext PageLoadContext;
  ::RawT4Parameters RawT4Parameters;

  ImageWindowState imageWindow;
  ButtonBarState buttonBar;
  TitleStrings titleStrings;
  // The page number GOTOPAGEDLG reads and sets, while the dialog runs.
  int16_t* chosenPage = nullptr;
  // The socket other programs reach the viewer on, while it listens.
  std::unique_ptr<RequestListener> requestListener;

  // Everything as a run of the program starts; a listener still open is
  // stopped. Handles held are forgotten, not freed: what the run made is
  // released by the run itself (its windows' WM_DESTROY).
  void Reset();
};

extern ViewerState g_ViewerState;
