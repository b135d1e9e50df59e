// CONFIGDLGPROC: the margins of the FitWidth view, kept in ZELTA_VW.INI.
#include <cstdint>

#include "orvanta/scoped.h"
#include "viewer/decode/fax_document.h"
#include "viewer/resources/dialog_templates.h"
#include "viewer/resources/pictures.h"
#include "viewer/shell/decimal_text.h"
#include "viewer/shell/shell_dialogs.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr int IDS_LEFT_MARGIN = 402;
constexpr int IDS_RIGHT_MARGIN = 403;
constexpr int IDS_MAXIMUM_MARGIN = 404;

void ShowMargin(HWND dialog, int id, LPCSTR key) {
  const UINT tenths =
      GetPrivateProfileInt(kSettingsSection, key, kDefaultMarginTenths, kSettingsFile);
  char text[16];
  wsprintf(text, "%d.%d", tenths / 10, tenths % 10);
  SetDlgItemText(dialog, id, text);
}

void Refuse(HWND dialog, int id, int messageId) {
  MessageBeep(0);
  ShowViewerMessage(messageId, dialog);
  SelectField(dialog, id);
}

// The field's margin in tenths of a centimetre, or false after its message.
bool ReadMargin(HWND dialog, int id, int badCharacterMessage, int& tenths) {
  // The whole field is read: cut to 5 characters, spaces around a number
  // would cut off its digits (" 1 . 5 " would be stored as 1.0).
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  for (const char* c = text; *c != '\0'; ++c) {
    if (!(*c >= '0' && *c <= '9') && *c != ' ' && *c != '.') {
      Refuse(dialog, id, badCharacterMessage);
      return false;
    }
  }
  RemoveSpaces(text);
  int tenthsDigit = 0;
  char* dot = text;
  while (*dot != '\0' && *dot != '.') ++dot;
  if (*dot == '.') {
    *dot = '\0';
    const char after = dot[1];
    // A '.' with no digit after it ("2." or "2..") counts the tenths as 0.
    if (after >= '0' && after <= '9') tenthsDigit = after - '0';
  }
  const uint32_t centimetres = ReadDecimal(text);
  if (centimetres > 9) {
    Refuse(dialog, id, IDS_MAXIMUM_MARGIN);
    return false;
  }
  tenths = static_cast<int>(centimetres) * 10 + tenthsDigit;
  return true;
}

void WriteMargin(LPCSTR key, int tenths) {
  char text[8];
  wsprintf(text, "%d", tenths);
  WritePrivateProfileString(kSettingsSection, key, text, kSettingsFile);
}

void PaintMarginsPicture(HWND dialog) {
  const orvanta::PaintDc paint(dialog);
  const orvanta::GdiObject<HBITMAP> picture(
      LoadBitmap(g_ViewerState.instance, MAKEINTRESOURCE(IDB_MARGINS)));
  const orvanta::OwnedDc memory(picture ? CreateCompatibleDC(paint.Get()) : HDC(0));
  if (!memory) return;
  const orvanta::SelectedObject selected(memory.Get(), picture.Get());
  BitBlt(paint.Get(), 150, 100, 45, 60, memory.Get(), 0, 0, SRCCOPY);
}

// OK: both margins, when they read, are stored and taken for the view.
void TakeMargins(FaxDocument& doc, HWND dialog) {
  int left = 0, right = 0;
  if (!ReadMargin(dialog, IDC_LEFT_MARGIN, IDS_LEFT_MARGIN, left)) return;
  if (!ReadMargin(dialog, IDC_RIGHT_MARGIN, IDS_RIGHT_MARGIN, right)) return;
  WriteMargin(kLeftMarginKey, left);
  WriteMargin(kRightMarginKey, right);
  doc.leftMargin = MarginPixels(static_cast<UINT>(left));
  doc.rightMargin = MarginPixels(static_cast<UINT>(right));
  EndDialog(dialog, 1);
}

}  // namespace

int16_t MarginPixels(UINT tenths) { return static_cast<int16_t>(static_cast<int>(tenths * 8.5)); }

BOOL CALLBACK CONFIGDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      ShowMargin(dialog, IDC_LEFT_MARGIN, kLeftMarginKey);
      ShowMargin(dialog, IDC_RIGHT_MARGIN, kRightMarginKey);
      return TRUE;
    case WM_PAINT: PaintMarginsPicture(dialog); return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK: TakeMargins(g_ViewerState.FaxDocument, dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}
