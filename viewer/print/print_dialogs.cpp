#include "viewer/print/print_dialogs.h"

#include "viewer/print/print_state.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_WHOLE_NUMBERS_ONLY = 506;
constexpr int IDS_INCORRECT_RANGE = 507;
constexpr UINT kPageFieldWhenUnknown = 99;

void EnablePageFields(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, IDC_PRINT_FIRST), enable ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_PRINT_LAST), enable ? TRUE : FALSE);
}

// The field gets the focus with its whole text selected, to be typed again.
void SelectPageField(HWND dialog, int id) {
  SetFocus(GetDlgItem(dialog, id));
  SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

// OK with Pages: both fields whole numbers in order, then clamped to the
// document. False, after the message, when the dialog stays open.
bool TakePageRange(HWND dialog, PrintRequest& request) {
  const int16_t pageCount = g_ViewerState.FaxDocument.pageCount;
  BOOL valid = FALSE;
  request.firstPage = static_cast<int16_t>(GetDlgItemInt(dialog, IDC_PRINT_FIRST, &valid, FALSE));
  if (!valid) {
    ShowViewerMessage(IDS_WHOLE_NUMBERS_ONLY, dialog);
    SelectPageField(dialog, IDC_PRINT_FIRST);
    return false;
  }
  request.lastPage = static_cast<int16_t>(GetDlgItemInt(dialog, IDC_PRINT_LAST, &valid, FALSE));
  if (!valid) {
    ShowViewerMessage(IDS_WHOLE_NUMBERS_ONLY, dialog);
    SelectPageField(dialog, IDC_PRINT_LAST);
    return false;
  }
  if (request.firstPage > request.lastPage) {
    ShowViewerMessage(IDS_INCORRECT_RANGE, dialog);
    SelectPageField(dialog, IDC_PRINT_FIRST);
    return false;
  }
  if (request.firstPage > pageCount) request.firstPage = pageCount;
  if (request.firstPage <= 0) request.firstPage = 1;
  if (request.lastPage > pageCount) request.lastPage = pageCount;
  return true;
}

// Whether the job keeps the message for later: what could change the
// document or start another job waits until the job is over.
bool HoldBack(const MSG& msg) {
  if (msg.message == WM_QUIT) return true;
  if (msg.hwnd == 0 || msg.hwnd != g_ViewerState.FaxDocument.mainWindow) return false;
  return msg.message == WM_COMMAND || msg.message == WM_SYSCOMMAND || msg.message == WM_CLOSE;
}

}  // namespace

BOOL CALLBACK PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PrintRequest*& request = g_ViewerState.printJob.dialogRequest;
  switch (message) {
    case WM_INITDIALOG: {
      request = reinterpret_cast<PrintRequest*>(lParam);
      if (request != nullptr) *request = PrintRequest{};
      CheckRadioButton(dialog, IDC_PRINT_ALL, IDC_PRINT_PAGES, IDC_PRINT_ALL);
      CheckRadioButton(dialog, IDC_PRINT_QUICK, IDC_PRINT_STRETCH, IDC_PRINT_QUICK);
      const int16_t pageCount = g_ViewerState.FaxDocument.pageCount;
      SetDlgItemInt(dialog, IDC_PRINT_FIRST, 1, FALSE);
      SetDlgItemInt(dialog, IDC_PRINT_LAST,
                    pageCount > 0 ? static_cast<UINT>(pageCount) : kPageFieldWhenUnknown, FALSE);
      EnablePageFields(dialog, false);
      return TRUE;
    }
    case WM_COMMAND: {
      if (request == nullptr) return FALSE;
      switch (wParam) {
        case IDC_PRINT_ALL:
          request->range = PrintRange::AllPages;
          EnablePageFields(dialog, false);
          return TRUE;
        case IDC_PRINT_CURRENT:
          request->range = PrintRange::CurrentPage;
          EnablePageFields(dialog, false);
          return TRUE;
        case IDC_PRINT_PAGES:
          request->range = PrintRange::PageRange;
          EnablePageFields(dialog, true);
          SelectPageField(dialog, IDC_PRINT_FIRST);
          return TRUE;
        case IDC_PRINT_QUICK:
          request->quick = 1;
          request->stretch = 0;
          return TRUE;
        case IDC_PRINT_PRESERVE:
          request->quick = 0;
          request->stretch = 0;
          return TRUE;
        case IDC_PRINT_STRETCH:
          request->quick = 0;
          request->stretch = 1;
          return TRUE;
        case IDCANCEL:
          request->range = PrintRange::Cancelled;
          EndDialog(dialog, 0);
          return TRUE;
        case IDOK:
          if (request->range != PrintRange::PageRange || TakePageRange(dialog, *request))
            EndDialog(dialog, 1);
          return TRUE;
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

BOOL CALLBACK ABORTPRINTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  PrintJobState& job = g_ViewerState.printJob;
  switch (message) {
    case WM_INITDIALOG:
      // Only Cancel leaves it.
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
      return TRUE;
    case WM_COMMAND:
      job.cancelFlag = true;
      EnableWindow(GetWindow(dialog, GW_OWNER), TRUE);
      DestroyWindow(dialog);
      job.progressDialog = 0;
      return TRUE;
    default: return FALSE;
  }
}

BOOL CALLBACK ABORTPRINTPROC(HDC, int) {
  PrintJobState& job = g_ViewerState.printJob;
  MSG msg;
  while (!job.cancelFlag && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (HoldBack(msg)) {
      job.heldBack.push_back(msg);
      continue;
    }
    if (job.progressDialog != 0 && IsDialogMessage(job.progressDialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return job.cancelFlag ? 0 : 1;
}

void PostHeldBackMessages() {
  std::vector<MSG> held;
  held.swap(g_ViewerState.printJob.heldBack);
  for (const MSG& msg : held) {
    if (msg.message == WM_QUIT)
      PostQuitMessage(static_cast<int>(msg.wParam));
    else
      PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
}
