// GOTOPAGEDLG: asks for the number of the page to show.
#include <cstdint>

#include "viewer/decode/fax_document.h"
#include "viewer/resources/dialog_templates.h"
#include "viewer/shell/decimal_text.h"
#include "viewer/shell/shell_dialogs.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_ENTER_PAGE = 401;

// Digits and spaces only, and a page of the file.
bool AcceptedPage(char* text, int16_t pageCount, uint32_t& page) {
  for (const char* c = text; *c != '\0'; ++c)
    if (!(*c >= '0' && *c <= '9') && *c != ' ') return false;
  RemoveSpaces(text);
  page = ReadDecimal(text);
  return page >= 1 && page <= static_cast<uint32_t>(pageCount < 0 ? 0 : pageCount);
}

// OK: a page of the file ends the dialog with it; anything else is told
// and typed again.
void TakePage(const ViewerState& viewer, HWND dialog, int16_t* page) {
  // The whole field is read: cut to 5 characters, "1    2" would go to
  // page 1.
  char text[64];
  GetDlgItemText(dialog, IDC_GOTO_PAGE_NUMBER, text, sizeof text);
  const int16_t pageCount = viewer.FaxDocument.pageCount;
  uint32_t chosen = 0;
  if (AcceptedPage(text, pageCount, chosen)) {
    if (page != nullptr) *page = static_cast<int16_t>(chosen);
    EndDialog(dialog, 1);
    return;
  }
  char format[kMessageBufferSize];
  char shown[kMessageBufferSize + 8];
  if (LoadString(viewer.instance, IDS_ENTER_PAGE, format, sizeof format) == 0) format[0] = '\0';
  wsprintf(shown, format, pageCount);
  MessageBox(dialog, shown, viewer.AppTitle, MB_OK);
  SelectField(dialog, IDC_GOTO_PAGE_NUMBER);
}

}  // namespace

BOOL CALLBACK GOTOPAGEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerState& viewer = g_ViewerState;
  // The page number lives with the caller for the dialog's lifetime.
  int16_t*& page = viewer.chosenPage;
  switch (message) {
    case WM_INITDIALOG: {
      page = reinterpret_cast<int16_t*>(lParam);
      char text[8];
      wsprintf(text, "%d", page != nullptr ? *page : 0);
      SetDlgItemText(dialog, IDC_GOTO_PAGE_NUMBER, text);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: TakePage(viewer, dialog, page); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}
