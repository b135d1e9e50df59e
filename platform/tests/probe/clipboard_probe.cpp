// A program that puts a known monochrome picture on the clipboard as it
// starts and then waits for its window to be closed: the Xvfb tests read
// the picture back from the host's clipboard.
#include "win16/win16.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 20;

// White where the 4 x 4 squares of a chequerboard are even, and a black
// frame; the tests compute the same picture.
HBITMAP Chequerboard() {
  constexpr int kStride = (kWidth + 15) / 16 * 2;
  BYTE bits[kStride * kHeight] = {};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool frame = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
      const bool white = !frame && (x / 4 + y / 4) % 2 == 0;
      if (white)
        bits[y * kStride + x / 8] =
            static_cast<BYTE>(bits[y * kStride + x / 8] | (0x80 >> (x % 8)));
    }
  }
  return CreateBitmap(kWidth, kHeight, 1, 1, bits);
}

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main() {
  const HINSTANCE instance = 0x0301;
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = ProbeProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "CLIPPROBE";
  if (!RegisterClass(&windowClass)) return 1;
  const HWND window = CreateWindow("CLIPPROBE", "Clipboard Probe", WS_OVERLAPPEDWINDOW, 10, 10, 300,
                                   200, 0, 0, instance, nullptr);
  if (window == 0) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  if (!OpenClipboard(window)) return 2;
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, Chequerboard());
  CloseClipboard();
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
