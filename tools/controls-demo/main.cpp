// The controls demo: a main window with a menu and accelerators, a dialog
// with every standard control, and a message box; the window shows the
// last result.
#include <cstdint>
#include <string>
#include <vector>

#include "all_controls_dialog.h"
#include "demo_ids.h"
#include "demo_resources.h"
#include "orvanta/command_line.h"
#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace controls_demo {
namespace {

constexpr char kClassName[] = "ControlsDemo";
constexpr char kTitle[] = "Controls Demo";

// What the main window shows; owned by WinMain, reached through the
// window's extra bytes.
struct MainState {
  HINSTANCE instance = 0;
  std::vector<std::string> summary{"No result yet."};
};

// A pointer does not fit one LONG here, so it takes two window longs.
constexpr int kStateLow = 0;
constexpr int kStateHigh = 4;
constexpr int kExtraBytes = 8;

void StoreState(HWND window, MainState* state) {
  const auto bits = reinterpret_cast<std::uintptr_t>(state);
  SetWindowLong(window, kStateLow, static_cast<LONG>(bits & 0xFFFFFFFFu));
  SetWindowLong(window, kStateHigh, static_cast<LONG>(static_cast<std::uint64_t>(bits) >> 32));
}

MainState* StateOf(HWND window) {
  const auto low = static_cast<std::uint32_t>(GetWindowLong(window, kStateLow));
  const auto high = static_cast<std::uint32_t>(GetWindowLong(window, kStateHigh));
  const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
  return reinterpret_cast<MainState*>(static_cast<std::uintptr_t>(bits));
}

void Show(HWND window, MainState& state, std::vector<std::string> lines) {
  state.summary = std::move(lines);
  InvalidateRect(window, nullptr, TRUE);
}

void ShowValues(HWND window, MainState& state, const DialogValues& v) {
  Show(window, state,
       {"Last dialog result:", "Name: " + (v.name.empty() ? std::string("(none)") : v.name),
        "City: " + (v.city.empty() ? std::string("(none)") : v.city), "Quality: " + v.quality,
        std::string("Fine resolution: ") + (v.fine ? "yes" : "no"), "Orientation: " + v.orientation,
        "Level: " + std::to_string(v.level)});
}

void Paint(HWND window, const MainState& state) {
  const orvanta::PaintDc paint(window);
  const HDC dc = paint.Get();
  const orvanta::SelectedObject font(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  int y = 8;
  for (const std::string& line : state.summary) {
    TextOut(dc, 8, y, line.c_str(), static_cast<int>(line.size()));
    y += lineHeight;
  }
}

void Command(HWND window, MainState& state, int id) {
  switch (id) {
    case IDM_OPEN_DIALOG:
      if (DialogBox(state.instance, "ALLCONTROLS", window, AllControlsProc) == IDCANCEL)
        Show(window, state, {"Dialog cancelled."});
      break;
    case IDM_MESSAGE_BOX: {
      const int answer =
          MessageBox(window, "Do you like these controls?", kTitle, MB_YESNO | MB_ICONQUESTION);
      Show(window, state, {std::string("Message box answer: ") + (answer == IDYES ? "Yes" : "No")});
      break;
    }
    case IDM_EXIT: DestroyWindow(window); break;
    case IDM_ABOUT:
      MessageBox(window, "Every standard control in one dialog.", "About",
                 MB_OK | MB_ICONINFORMATION);
      break;
    default: break;
  }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    StoreState(window, static_cast<MainState*>(create->lpCreateParams));
    return 0;
  }
  MainState* state = StateOf(window);
  if (state == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: Paint(window, *state); return 0;
    case WM_COMMAND: Command(window, *state, wParam); return 0;
    case WM_DEMO_VALUES:
      ShowValues(window, *state, *reinterpret_cast<const DialogValues*>(lParam));
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

int WinMain(HINSTANCE instance, int showCommand) {
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.cbWndExtra = kExtraBytes;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszMenuName = "DEMOMENU";
  windowClass.lpszClassName = kClassName;
  if (!RegisterClass(&windowClass)) return 1;

  MainState state;
  state.instance = instance;
  const HWND window = CreateWindow(kClassName, kTitle, WS_OVERLAPPEDWINDOW, 60, 40, 480, 320, 0, 0,
                                   instance, &state);
  if (window == 0) return 1;
  const HACCEL keys = LoadAccelerators(instance, "DEMOKEYS");
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (TranslateAccelerator(window, keys, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (IsWindow(window)) DestroyWindow(window);
  return static_cast<int>(msg.wParam);
}

}  // namespace
}  // namespace controls_demo

int main(int argc, char** argv) {
  const orvanta::ProgramUsage usage{
      "controls-demo", "controls-demo",
      "Shows every standard control of the layer in one dialog (File > Open dialog...),\n"
      "for trying the controls and the script harness (ORVANTA_SCRIPT).\n\n",
      orvanta::OtherOptions::Refused};
  const orvanta::StandardOptions options = orvanta::ReadStandardOptions(argc, argv, usage);
  if (options.exitStatus) return *options.exitStatus;
  const HINSTANCE instance = RegisterModule("CTLDEMO", &controls_demo::DemoResources());
  const int status = controls_demo::WinMain(instance, SW_SHOWNORMAL);
  UnregisterModule(instance);
  return status;
}
