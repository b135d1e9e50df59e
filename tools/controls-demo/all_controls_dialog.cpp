#include "all_controls_dialog.h"

#include "demo_ids.h"
#include "orvanta/scoped.h"

namespace controls_demo {
namespace {

constexpr int kLevelMax = 10;

const char* const kCities[] = {"Paris\t75", "Lyon\t69", "Nantes\t44", "Lille\t59", "Brest\t29"};
const char* const kQualities[] = {"Standard", "Fine", "Superfine"};

std::string ItemText(HWND dialog, int id) {
  char buffer[256];
  const int n = GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

std::string SelectedCity(HWND dialog) {
  const LRESULT index = SendDlgItemMessage(dialog, IDC_CITY, LB_GETCURSEL, 0, 0);
  if (index < 0) return std::string();
  const LRESULT length =
      SendDlgItemMessage(dialog, IDC_CITY, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0 || length > 255) return std::string();
  char buffer[256];
  SendDlgItemMessage(dialog, IDC_CITY, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer));
  const std::string text(buffer, static_cast<size_t>(length));
  return text.substr(0, text.find('\t'));
}

std::string Orientation(HWND dialog) {
  if (IsDlgButtonChecked(dialog, IDC_LANDSCAPE)) return "Landscape";
  if (IsDlgButtonChecked(dialog, IDC_AUTOMATIC)) return "Automatic";
  return "Portrait";
}

void Echo(HWND dialog, const std::string& text) { SetDlgItemText(dialog, IDC_ECHO, text.c_str()); }

void SetLevel(HWND dialog, int level) {
  const HWND bar = GetDlgItem(dialog, IDC_LEVEL);
  SetScrollPos(bar, SB_CTL, level, TRUE);
  SetDlgItemInt(dialog, IDC_LEVEL_VALUE, static_cast<UINT>(level), FALSE);
}

void Initialise(HWND dialog) {
  for (const char* city : kCities)
    SendDlgItemMessage(dialog, IDC_CITY, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(city));
  int tabStop = 60;  // dialog units, as the list box takes them
  SendDlgItemMessage(dialog, IDC_CITY, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
  for (const char* quality : kQualities)
    SendDlgItemMessage(dialog, IDC_QUALITY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(quality));
  SendDlgItemMessage(dialog, IDC_QUALITY, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dialog, IDC_PORTRAIT, IDC_AUTOMATIC, IDC_PORTRAIT);
  SetScrollRange(GetDlgItem(dialog, IDC_LEVEL), SB_CTL, 0, kLevelMax, FALSE);
  SetLevel(dialog, 0);
}

void Reset(HWND dialog) {
  SetDlgItemText(dialog, IDC_NAME, "");
  CheckDlgButton(dialog, IDC_FINE, BST_UNCHECKED);
  CheckRadioButton(dialog, IDC_PORTRAIT, IDC_AUTOMATIC, IDC_PORTRAIT);
  SendDlgItemMessage(dialog, IDC_CITY, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendDlgItemMessage(dialog, IDC_QUALITY, CB_SETCURSEL, 0, 0);
  SetLevel(dialog, 0);
  Echo(dialog, "Nothing chosen yet.");
}

void Scroll(HWND dialog, UINT code, int thumb) {
  const HWND bar = GetDlgItem(dialog, IDC_LEVEL);
  int level = GetScrollPos(bar, SB_CTL);
  switch (code) {
    case SB_LINELEFT: level -= 1; break;
    case SB_LINERIGHT: level += 1; break;
    case SB_PAGELEFT: level -= 3; break;
    case SB_PAGERIGHT: level += 3; break;
    case SB_LEFT: level = 0; break;
    case SB_RIGHT: level = kLevelMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: level = thumb; break;
    default: return;
  }
  level = level < 0 ? 0 : (level > kLevelMax ? kLevelMax : level);
  SetLevel(dialog, level);
  Echo(dialog, "Level: " + std::to_string(level));
}

// The picture button: the bitmap stretched over the face, shifted while
// pushed, in a black frame.
void DrawPicture(const DRAWITEMSTRUCT& item) {
  const RECT face = item.rcItem;
  FillRect(item.hDC, &face, GetSysColorBrush(COLOR_BTNFACE));
  const HINSTANCE instance = GetWindowWord(item.hwndItem, GWW_HINSTANCE);
  if (const orvanta::GdiObject<HBITMAP> picture(LoadBitmap(instance, "PICTURE")); picture) {
    const orvanta::OwnedDc memory(CreateCompatibleDC(item.hDC));
    const orvanta::SelectedObject drawn(memory.Get(), picture.Get());
    const int shift = (item.itemState & ODS_SELECTED) ? 2 : 0;
    const int width = face.right - face.left - 8;
    const int height = face.bottom - face.top - 8;
    StretchBlt(item.hDC, face.left + 4 + shift, face.top + 4 + shift, width, height, memory.Get(),
               0, 0, 16, 16, SRCCOPY);
  }
  FrameRect(item.hDC, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void Command(HWND dialog, int id, UINT code) {
  switch (id) {
    case IDC_NAME:
      if (code == EN_CHANGE) Echo(dialog, "Name: " + ItemText(dialog, IDC_NAME));
      break;
    case IDC_FINE:
      if (code == BN_CLICKED)
        Echo(dialog, std::string("Fine resolution: ") +
                         (IsDlgButtonChecked(dialog, IDC_FINE) ? "on" : "off"));
      break;
    case IDC_PORTRAIT:
    case IDC_LANDSCAPE:
    case IDC_AUTOMATIC:
      if (code == BN_CLICKED) Echo(dialog, "Orientation: " + Orientation(dialog));
      break;
    case IDC_CITY:
      if (code == LBN_SELCHANGE) Echo(dialog, "City: " + SelectedCity(dialog));
      break;
    case IDC_QUALITY:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = SendDlgItemMessage(dialog, IDC_QUALITY, CB_GETCURSEL, 0, 0);
        if (index >= 0 && index < static_cast<LRESULT>(std::size(kQualities)))
          Echo(dialog, std::string("Quality: ") + kQualities[index]);
      }
      break;
    case IDC_PICTURE:
      if (code == BN_CLICKED) Echo(dialog, "Picture clicked");
      break;
    case IDC_RESET:
      if (code == BN_CLICKED) Reset(dialog);
      break;
    case IDOK: {
      DialogValues values;
      values.name = ItemText(dialog, IDC_NAME);
      values.city = SelectedCity(dialog);
      values.quality = ItemText(dialog, IDC_QUALITY);
      values.fine = IsDlgButtonChecked(dialog, IDC_FINE) != 0;
      values.orientation = Orientation(dialog);
      values.level = GetScrollPos(GetDlgItem(dialog, IDC_LEVEL), SB_CTL);
      SendMessage(GetParent(dialog), WM_DEMO_VALUES, 0, reinterpret_cast<LPARAM>(&values));
      EndDialog(dialog, IDOK);
      break;
    }
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default: break;
  }
}

}  // namespace

BOOL CALLBACK AllControlsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Initialise(dialog); return TRUE;
    case WM_COMMAND: Command(dialog, wParam, HIWORD(static_cast<DWORD>(lParam))); return TRUE;
    case WM_HSCROLL:
      Scroll(dialog, wParam, static_cast<short>(LOWORD(static_cast<DWORD>(lParam))));
      return TRUE;
    case WM_DRAWITEM:
      if (wParam == IDC_PICTURE) {
        DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace controls_demo
