// WinMain of the viewer: classes, main window, accelerators, command line and
// the message loop.
#include <initializer_list>

#include "viewer/shell/startup.h"

#include "viewer/shell/button_bar.h"
#include "viewer/shell/command_line.h"
#include "viewer/shell/image_view.h"
#include "viewer/shell/main_window.h"
#include "viewer/shell/request_listener.h"
#include "viewer/viewer_messages.h"
#include "viewer/viewer_state.h"

namespace {

constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;

bool RegisterOne(HINSTANCE instance, LPCSTR name, WNDPROC procedure, HICON icon, LPCSTR menu) {
  WNDCLASS wc{};
  wc.style = kClassStyle;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // The class owns its brush until it is unregistered.
  wc.hbrBackground = CreateSolidBrush(RGB(192, 192, 192));
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace

Outcome RegisterViewerClasses(HINSTANCE instance) {
  const bool registered =
      RegisterOne(instance, kMainClass, MAINWNDPROC, LoadIcon(instance, "ZELTA"), "TDemoMenu") &&
      RegisterOne(instance, kImageClass, IMAGEWNDPROC, 0, nullptr) &&
      RegisterOne(instance, kButtonBarClass, TOOLBARWNDPROC, 0, nullptr);
  return registered ? Outcome::Done : Outcome::Failed;
}

void UnregisterViewerClasses(HINSTANCE instance) {
  for (LPCSTR name : {kMainClass, kImageClass, kButtonBarClass}) {
    WNDCLASS wc{};
    const bool known = GetClassInfo(instance, name, &wc) != 0;
    if (UnregisterClass(name, instance) && known && wc.hbrBackground != 0)
      DeleteObject(wc.hbrBackground);
  }
}

int ViewerWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int) {
  // A run starts from nothing the one before it kept.
  g_ViewerState.Reset();
  if (previousInstance == 0 && RegisterViewerClasses(instance) == Outcome::Failed) return 0;
  g_ViewerState.instance = instance;

  const HWND window = CreateWindow(
      kMainClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, GetSystemMetrics(SM_CXSCREEN),
      GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICON), 0, 0, instance, nullptr);
  const HACCEL accelerators = LoadAccelerators(instance, "tdemo");
  if (window == 0 || accelerators == 0) {
    if (window != 0) DestroyWindow(window);
    UnregisterViewerClasses(instance);
    return 0;
  }

  ReadCommandLine(window, commandLine);
  const CommandLineRequest& request = g_ViewerState.CommandLineRequest;
  const int show = request.PrintMode ? SW_SHOWMINIMIZED
                   : request.hasFile ? SW_SHOWNORMAL
                                     : SW_SHOWMAXIMIZED;
  ShowWindow(window, show);
  UpdateWindow(window);
  // A viewer that prints its file and ends leaves requests to another.
  const bool endsAfterPrint = request.PrintMode && request.hasFile;
  if (!endsAfterPrint) StartRequestListener(window);

  MSG msg{};
  while (GetMessage(&msg, 0, 0, 0)) {
    if (TranslateAccelerator(window, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  StopRequestListener();
  if (IsWindow(window)) DestroyWindow(window);
  UnregisterViewerClasses(instance);
  return static_cast<int>(msg.wParam);
}
