// Opening files (from the dialog, the command line or another program),
// closing them, and moving between their pages.
#include "viewer/shell/document_commands.h"

#include <cstring>

#include "orvanta/scoped.h"
#include "viewer/decode/page_loading.h"
#include "viewer/imaging/rotation.h"
#include "viewer/print/print_job.h"
#include "viewer/shell/button_bar.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/file_dialog.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/shell_dialogs.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_OPEN_FILE_FIRST = 400;
constexpr int IDS_UNSUPPORTED_FORMAT = 414;
constexpr UINT kAlertBeep = 100;

constexpr char kOpenFilter[] = "TIFF Files(*.TIF)|*.tif|T4 Files(*.T4)|*.t4|";

WORD ViewModeItem(int16_t mode) {
  switch (mode) {
    case OneBitPerPixel: return IDM_ONE_BIT_PER_PIXEL;
    case ZoomView: return IDM_ZOOM_MODE;
    case WholePage: return IDM_WHOLE_PAGE;
    default: return IDM_FIT_WIDTH;
  }
}

// A zoom rectangle is not carried to another file or page.
void LeaveZoomView(const FaxDocument& doc) {
  if (doc.viewMode == ZoomView) SendBarNotice(BAR_NOTICE_VIEW_MODE, FitWidth);
}

// After the page has been loaded: the page as loaded is the unrotated one,
// and the view for the rotation state is shown.
void SelectViewOfLoadedPage(FaxDocument& doc, HWND window) {
  doc.unrotatedBitmap = doc.displayedBitmap;
  // Without a page there is nothing to turn (and no second message).
  if (doc.displayedBitmap == 0) return;
  if (SelectRotatedView(window) == Outcome::Failed)
    SendBarNotice(BAR_NOTICE_ROTATION, kRotationNone);
}

void CommonLoad(FaxDocument& doc, HWND window, LPCSTR name) {
  LeaveZoomView(doc);
  doc.currentPage = 1;
  doc.pageCount = 1;
  doc.highResolution = 0;
  doc.photometric = 0;
  doc.displayedBitmap = 0;
  const orvanta::WindowDc dc(doc.imageWindow);
  if (dc && LoadFirstPage(name, window, dc.Get()) == Outcome::Done)
    lstrcpyn(doc.filePath, name, sizeof doc.filePath);
}

// The name by its full DOS path: a name relative to the current folder
// would name another file once a file dialog has moved that folder. A
// full path longer than the record holds keeps the name as given.
void FullPathOf(LPCSTR name, char* full, int size) {
  OFSTRUCT of{};
  if (OpenFile(name, &of, OF_PARSE) != HFILE_ERROR && of.szPathName[0] != '\0' &&
      lstrlen(of.szPathName) < OFS_MAXPATHNAME - 1)
    lstrcpyn(full, of.szPathName, size);
  else
    lstrcpyn(full, name, size);
}

// The extension after the last '.', compared without regard to case.
int16_t KindOfExtension(LPCSTR path) {
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return 0;
  if (lstrcmpi(dot + 1, "TIF") == 0) return kFileKindTiff;
  if (lstrcmpi(dot + 1, "T4") == 0 || lstrcmpi(dot + 1, "G3") == 0) return kFileKindRawFirst;
  return 0;
}

}  // namespace

Outcome OpenFromName(HWND window, LPCSTR name, int16_t kind) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  ReleasePage(doc, ReleaseChoice::ForgetFile);
  doc.fileKind = kind;
  char full[sizeof doc.filePath];
  FullPathOf(name, full, sizeof full);
  CommonLoad(doc, window, full);
  return Outcome::Done;
}

Outcome OpenWithDialog(HWND window) {
  char filter[sizeof kOpenFilter];
  std::memcpy(filter, kOpenFilter, sizeof filter);
  for (char& c : filter)
    if (c == '|') c = '\0';
  char file[256] = "";
  OPENFILENAME ofn = FileDialogRequest(window, filter, file, sizeof file,
                                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
  if (!GetOpenFileName(&ofn)) return Outcome::Failed;
  const int16_t kind = KindOfExtension(file);
  if (kind == 0) {
    ShowViewerMessage(IDS_UNSUPPORTED_FORMAT, window);
    return Outcome::Failed;
  }
  // From here on as a file named by a request.
  return OpenFromName(window, file, kind);
}

void OpenCommand(HWND window) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  CommandLineRequest& request = g_ViewerState.CommandLineRequest;
  if (request.hasFile) {
    request.hasFile = false;
    char name[sizeof doc.filePath];
    FullPathOf(request.RequestedFile, name, sizeof name);
    if (request.PrintMode) {
      PrintFileFromCommandLine(window, name);
      if (request.ExitAfterPrint) {
        PostMessage(window, WM_COMMAND, IDM_EXIT, 0);
        request.ExitAfterPrint = false;
      }
      return;
    }
    if (OpenFromName(window, name, request.RequestedKind) == Outcome::Failed) return;
  } else if (OpenWithDialog(window) == Outcome::Failed) {
    return;
  }
  EnableDocumentCommands(true);
  SelectViewOfLoadedPage(doc, window);
  RecomputeView(doc);
  SendBarNotice(BAR_NOTICE_INVERTED, doc.inverted != 0 ? 1 : 0);
  SendBarNotice(BAR_NOTICE_ROTATION, static_cast<WORD>(doc.rotationState));
  CheckViewModeItem(ViewModeItem(doc.viewMode));
}

void CloseCommand(FaxDocument& doc) {
  ReleasePage(doc, ReleaseChoice::ForgetFile);
  UpdateTitle();
  EnableDocumentCommands(false);
  RecomputeView(doc);
}

Outcome SwitchToPage(HWND window, int n) {
  FaxDocument& doc = g_ViewerState.FaxDocument;
  if (n == doc.currentPage) return Outcome::Done;
  if (n < 1 || n > doc.pageCount) {
    MessageBeep(0);
    return Outcome::Failed;
  }
  ReleasePage(doc, ReleaseChoice::KeepFile);
  LeaveZoomView(doc);
  doc.displayedBitmap = 0;
  const orvanta::WindowDc dc(doc.imageWindow);
  if (!dc) return Outcome::Done;
  // A load that fails leaves the title on the last page shown: its count
  // and resolution, not what the failed read had got to.
  const int16_t pageCount = doc.pageCount;
  const int16_t highResolution = doc.highResolution;
  const int16_t photometric = doc.photometric;
  const Outcome loaded = LoadTiffPage(doc.filePath, window, dc.Get(), n);
  if (loaded == Outcome::Failed) {
    doc.pageCount = pageCount;
    doc.highResolution = highResolution;
    doc.photometric = photometric;
  }
  return loaded;
}

void PageCommand(FaxDocument& doc, HWND window, WORD id) {
  if (doc.filePath[0] == '\0') {
    ShowViewerMessage(IDS_OPEN_FILE_FIRST, window);
    return;
  }
  if (doc.displayedBitmap == 0) return;
  int target = doc.currentPage;
  switch (id) {
    case IDM_FIRST_PAGE:
      if (doc.currentPage == 1) {
        MessageBeep(kAlertBeep);
        return;
      }
      target = 1;
      break;
    case IDM_LAST_PAGE:
      if (doc.currentPage == doc.pageCount) {
        MessageBeep(0);
        return;
      }
      target = doc.pageCount;
      break;
    case IDM_NEXT_PAGE: target = doc.currentPage + 1; break;
    case IDM_PREVIOUS_PAGE: target = doc.currentPage - 1; break;
    case IDM_GOTO_PAGE: {
      if (doc.pageCount == 1) {
        MessageBeep(0);
        return;
      }
      int16_t chosen = doc.currentPage;
      DialogBoxParam(g_ViewerState.instance, "GOTOPAGE", window, GOTOPAGEDLG,
                     reinterpret_cast<LPARAM>(&chosen));
      // Cancel leaves the number as it was.
      if (chosen == doc.currentPage) return;
      target = chosen;
      break;
    }
    default: return;
  }
  if (SwitchToPage(window, target) == Outcome::Failed) {
    // The page before is gone: its picture and scroll bars go with it.
    if (doc.displayedBitmap == 0) RecomputeView(doc);
    return;
  }
  doc.currentPage = static_cast<int16_t>(target);
  SelectViewOfLoadedPage(doc, window);
  UpdateTitle();
  RecomputeView(doc);
}

void RequestCommand(HWND window, LPSTR text) {
  if (text == nullptr) return;
  ReadCommandLine(window, text);
  // A viewer asked to print by another program stays open.
  g_ViewerState.CommandLineRequest.ExitAfterPrint = false;
}
