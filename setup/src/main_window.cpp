// The installer's start, its window class and main window, and the chain
// of steps the main window runs.
#include <string>

#include "install_steps.h"
#include "orvanta/scoped.h"
#include "setup_ids.h"
#include "setup_program.h"
#include "setup_resources.h"
#include "setup_state.h"

namespace {

constexpr COLORREF kBackground = RGB(128, 128, 128);

// A message box with a string of the program's own, no caption text.
void ShowStringMessage(UINT id) {
  char text[128] = "";
  LoadString(g_SetupState.instance, id, text, sizeof text);
  MessageBox(0, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

bool RegisterSetupClass(HINSTANCE instance) {
  g_SetupState.background = CreateSolidBrush(kBackground);
  WNDCLASS wc{};
  wc.style = CS_BYTEALIGNWINDOW | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(0, IDI_APPLICATION);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = g_SetupState.background;
  wc.lpszMenuName = "SETUP";
  wc.lpszClassName = kSetupClass;
  if (RegisterClass(&wc) != 0) return true;
  DeleteObject(g_SetupState.background);
  g_SetupState.background = 0;
  return false;
}

void UnregisterSetupClass(HINSTANCE instance) {
  UnregisterClass(kSetupClass, instance);
  if (g_SetupState.background != 0) DeleteObject(g_SetupState.background);
  g_SetupState.background = 0;
}

// ZELTABMP unscaled, placed so that it is centred on the screen.
void DrawBanner(HWND window, HDC dc) {
  const orvanta::GdiObject<HBITMAP> banner(LoadBitmap(g_SetupState.instance, "ZELTABMP"));
  if (!banner) return;
  BITMAP info{};
  GetObject(banner.Get(), sizeof info, &info);
  const orvanta::OwnedDc memory(CreateCompatibleDC(dc));
  if (!memory) return;
  const orvanta::SelectedObject selected(memory.Get(), banner.Get());
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - info.bmWidth / 2;
  const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - info.bmHeight / 2;
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory.Get(), 0, 0, SRCCOPY);
  (void)window;
}

UINT RunStep(UINT step) {
  switch (step) {
    case STEP_ASK_DIRECTORY: return AskInstallDirectory();
    case STEP_PREPARE_COPY: return PrepareCopy();
    case STEP_COPY_ROW: return CopyNextRow();
    case STEP_COMAPP_INI: return InstallComappIni();
    case STEP_TULMIRA_INI: return InstallTulmiraIni();
    case STEP_TRAMOLI_DLL: return InstallTramoliDll();
    case STEP_TRAMOLI_H: return InstallTramoliH();
    case STEP_BACKUP_WIN_INI: return BackUpWinIni();
    case STEP_PRINTER_DRIVER: return InstallPrinterDriver();
    case STEP_PHONE_BOOK: return InstallPhoneBook();
    case STEP_TELDIR_DLL: return InstallTeldir();
    case STEP_END_COPY: return EndCopy();
    case STEP_PROGRAM_GROUP: return MakeProgramGroup();
    case STEP_FINISH: return FinishInstallation();
    default: return 0;
  }
}

bool IsStep(UINT message) {
  switch (message) {
    case STEP_ASK_DIRECTORY:
    case STEP_PREPARE_COPY:
    case STEP_COPY_ROW:
    case STEP_COMAPP_INI:
    case STEP_TULMIRA_INI:
    case STEP_TRAMOLI_DLL:
    case STEP_TRAMOLI_H:
    case STEP_BACKUP_WIN_INI:
    case STEP_PRINTER_DRIVER:
    case STEP_PHONE_BOOK:
    case STEP_TELDIR_DLL:
    case STEP_END_COPY:
    case STEP_PROGRAM_GROUP:
    case STEP_FINISH: return true;
    default: return false;
  }
}

// Everything waiting is handled before the next step is posted, so the
// window stays responsive between steps. A quit taken out on the way is
// put back for the message loop.
void DrainQueue() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

HINSTANCE RegisterSetupModule() {
  static const HINSTANCE instance = RegisterModule(kSetupModule, &SetupResources());
  return instance;
}

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SetupState& state = g_SetupState;
  if (IsStep(message)) {
    const UINT next = RunStep(message);
    DrainQueue();
    if (next != 0 && IsWindow(window)) PostMessage(window, next, 0, 0);
    return 0;
  }
  switch (message) {
    case WM_CREATE: {
      const orvanta::WindowDc dc(window);
      DrawBanner(window, dc.Get());
      return 0;
    }
    case WM_PAINT: {
      const orvanta::PaintDc dc(window);
      DrawBanner(window, dc.Get());
      return 0;
    }
    case WM_MOVE:
    case WM_SIZE: return 0;
    case WM_DDE_ACK:
      // Replies to the initiate arrive while it is being sent; the
      // execute's answers are taken from the queue by the step itself.
      if (state.acceptingInitiateReplies) {
        state.ddeServer = static_cast<HWND>(wParam);
        GlobalDeleteAtom(LOWORD(static_cast<DWORD>(lParam)));
        GlobalDeleteAtom(HIWORD(static_cast<DWORD>(lParam)));
        return 1;
      }
      return 0;
    case WM_CLOSE:
      if (state.progressDialog != 0) DestroyWindow(state.progressDialog);
      state.progressDialog = 0;
      DestroyWindow(window);
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      if (state.mainWindow == window) state.mainWindow = 0;
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

int SetupWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int) {
  if (previousInstance != 0) return 0;
  ResetSetupState(instance);
  if (!RegisterSetupClass(instance)) {
    ShowStringMessage(IDS_CLASS_FAILED);
    return 1;
  }
  const HWND window = CreateWindow(
      kSetupClass, "ORVANTA INSTALLATION", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
  if (window == 0) {
    ShowStringMessage(IDS_WINDOW_FAILED);
    UnregisterSetupClass(instance);
    return 2;
  }
  g_SetupState.mainWindow = window;
  ShowWindow(window, SW_SHOWMAXIMIZED);
  UpdateWindow(window);
  PostMessage(window, STEP_ASK_DIRECTORY, 0, 0);
  MSG msg{};
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UnregisterSetupClass(instance);
  return static_cast<int>(msg.wParam);
}
