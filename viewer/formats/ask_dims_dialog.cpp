#include "viewer/formats/ask_dims_dialog.h"

#include "viewer/formats/raw_t4.h"
#include "viewer/shell/decimal_text.h"

namespace {

// The fields are read as at most this many characters.
constexpr int kFieldCharacters = 8;

// A field's number: blanks and tabs skipped, one sign, then the digits.
LONG ReadFieldNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  // At most eight characters: the digits stay far inside 32 bits.
  const auto magnitude = static_cast<LONG>(ReadDecimal(text));
  return negative ? -magnitude : magnitude;
}

// The text of a field, cut to the characters that are read.
void ReadField(HWND dialog, int id, char (&text)[kFieldCharacters + 1]) {
  text[0] = '\0';
  GetDlgItemText(dialog, id, text, sizeof text);
}

void AcceptDimensions(HWND dialog) {
  RawT4Dimensions dimensions;
  dimensions.fillOrder = IsDlgButtonChecked(dialog, IDC_DIMS_REVERSE_BIT) ? 2 : 1;
  dimensions.reverseByte = IsDlgButtonChecked(dialog, IDC_DIMS_REVERSE_BYTE) != 0;
  char offset[kFieldCharacters + 1];
  char width[kFieldCharacters + 1];
  char height[kFieldCharacters + 1];
  ReadField(dialog, IDC_DIMS_OFFSET, offset);
  ReadField(dialog, IDC_DIMS_WIDTH, width);
  ReadField(dialog, IDC_DIMS_HEIGHT, height);
  dimensions.offset = ReadFieldNumber(offset);
  // Taken as 16-bit numbers: a negative one is its unsigned value.
  dimensions.width = static_cast<WORD>(ReadFieldNumber(width));
  dimensions.height = static_cast<WORD>(ReadFieldNumber(height));
  if (dimensions.width == 0) {
    MessageBeep(0);
    return;
  }
  // A height of 0 is only meant when the field is empty or says so.
  if (dimensions.height == 0 && height[0] != '\0' && height[0] != '0') {
    MessageBeep(0);
    return;
  }
  StoreRawT4Dimensions(dimensions);
  EndDialog(dialog, 1);
}

void PresetWidth(HWND dialog, LPCSTR width) {
  SetDlgItemText(dialog, IDC_DIMS_WIDTH, width);
  SetFocus(GetDlgItem(dialog, IDC_DIMS_WIDTH));
}

}  // namespace

BOOL CALLBACK ASKDIMSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, IDC_DIMS_OFFSET, "0");
      SetFocus(GetDlgItem(dialog, IDC_DIMS_WIDTH));
      break;
    case WM_COMMAND:
      switch (wParam) {
        case IDC_DIMS_1728: PresetWidth(dialog, "1728"); break;
        case IDC_DIMS_2048: PresetWidth(dialog, "2048"); break;
        case IDC_DIMS_2560: PresetWidth(dialog, "2560"); break;
        case IDC_DIMS_REVERSE_BIT:
        case IDC_DIMS_REVERSE_BYTE:
          CheckDlgButton(dialog, static_cast<int>(wParam),
                         IsDlgButtonChecked(dialog, static_cast<int>(wParam)) ? 0 : 1);
          break;
        case IDOK: AcceptDimensions(dialog); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: break;
      }
      break;
    default: break;
  }
  return FALSE;
}
