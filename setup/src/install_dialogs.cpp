// INSTALL1, which asks for the installation directory, and INSTALL2, the
// progress box of the copy.
#include <algorithm>
#include <string>

#include "install_path.h"
#include "install_steps.h"
#include "setup_ids.h"
#include "setup_program.h"
#include "setup_resources.h"
#include "setup_state.h"

namespace {

constexpr char kDefaultDirectory[] = "C:\\ORVANTA";
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr int kBannerGap = 12;

// Every control of both dialogs is painted on light grey.
BOOL PaintOnLightGrey(WPARAM dc) {
  SetBkColor(static_cast<HDC>(dc), kLightGrey);
  SetBkMode(static_cast<HDC>(dc), OPAQUE);
  return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
}

// Centred across the screen, below the banner the main window shows in
// the screen's middle (on a screen too small for both, as low as fits).
void PlaceBelowBanner(HWND dialog) {
  RECT place;
  GetWindowRect(dialog, &place);
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The banner is placed in the main window's client area.
  POINT client{0, 0};
  if (g_SetupState.mainWindow != 0) ClientToScreen(g_SetupState.mainWindow, &client);
  const int below = client.y + screenHeight / 2 + ZeltaBanner().height / 2 + kBannerGap;
  const int top = below + height <= screenHeight ? below : std::max(0, screenHeight - height);
  MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, top, width, height, FALSE);
}

// One more than the most the installer takes, so that a longer text is
// seen as too long rather than cut to fit; in capitals, as paths are
// built from it.
void CopyTypedDirectory(HWND dialog) {
  char text[kMostDirectoryCharacters + 2] = "";
  GetDlgItemText(dialog, IDC_INSTALL_DIRECTORY, text, sizeof text);
  g_SetupState.installDirectory = NormalInstallDirectory(text);
}

// The checks of OK in order; each refusal is shown and the dialog stays.
bool AcceptDirectory() {
  const std::string& directory = g_SetupState.installDirectory;
  PathVerdict verdict = CheckInstallDirectory(directory);
  if (verdict == PathVerdict::Accepted) verdict = MakeInstallDirectories(directory);
  if (verdict != PathVerdict::Accepted) {
    MessageBox(0, PathMessage(verdict), "PATH ERROR", MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

}  // namespace

BOOL CALLBACK INSTALL1DLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceBelowBanner(dialog);
      SetDlgItemText(dialog, IDC_INSTALL_DIRECTORY, kDefaultDirectory);
      g_SetupState.installDirectory = kDefaultDirectory;
      return TRUE;
    case WM_CTLCOLOR: return PaintOnLightGrey(wParam);
    case WM_COMMAND:
      switch (wParam) {
        case IDC_INSTALL_DIRECTORY: CopyTypedDirectory(dialog); return TRUE;
        case IDOK:
          CopyTypedDirectory(dialog);
          if (AcceptDirectory()) EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

BOOL CALLBACK INSTALL2DLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PlaceBelowBanner(dialog);
      SetDlgItemText(dialog, IDC_PROGRESS_FILE, "         NONE");
      return TRUE;
    case WM_CTLCOLOR: return PaintOnLightGrey(wParam);
    default: return FALSE;
  }
}

UINT AskInstallDirectory() {
  const int answer = DialogBox(g_SetupState.instance, MAKEINTRESOURCE(IDD_INSTALL1),
                               g_SetupState.mainWindow, INSTALL1DLGPROC);
  if (answer != 1) {
    PostMessage(g_SetupState.mainWindow, WM_CLOSE, 0, 0);
    return 0;
  }
  return STEP_PREPARE_COPY;
}

void ShowProgress(const char* file, const char* action) {
  const HWND progress = g_SetupState.progressDialog;
  if (progress == 0) return;
  if (file != nullptr) SetDlgItemText(progress, IDC_PROGRESS_FILE, file);
  if (action != nullptr) SetDlgItemText(progress, IDC_PROGRESS_ACTION, action);
  UpdateWindow(progress);
}
