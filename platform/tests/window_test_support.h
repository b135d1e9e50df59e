// Helpers of the windowing tests: a class whose procedure logs every
// message and lets a test answer some of them, and a fixture that leaves a
// fresh windowing session behind.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "orvanta/testing.h"
#include "win16/win16.h"

namespace window_test {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

// Answers a message instead of DefWindowProc when it returns a value.
using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Answer& Answers() {
  static Answer answer;
  return answer;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, message, wParam, lParam});
  if (Answers()) {
    if (auto result = Answers()(hwnd, message, wParam, lParam)) return *result;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

constexpr HINSTANCE kInstance = 0x0101;

// Runs this thread's messages until WM_QUIT.
inline void RunMessageLoop() {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Runs the message loop with `step` called whenever the queue is empty,
// given how many calls came before; a step that returns false has nothing
// more to do. The idle hook is gone afterwards.
inline void RunIdleSteps(const std::function<bool(int)>& step) {
  int next = 0;
  orvanta::testing::SetIdleHook([&] { return step(next++); });
  RunMessageLoop();
  orvanta::testing::SetIdleHook(nullptr);
}

// The messages of the log that are among `wanted`, in order, as
// (window, message) pairs.
inline std::vector<std::pair<HWND, UINT>> Filtered(const std::vector<UINT>& wanted) {
  std::vector<std::pair<HWND, UINT>> result;
  for (const Logged& m : Log()) {
    for (UINT w : wanted) {
      if (m.message == w) result.emplace_back(m.hwnd, m.message);
    }
  }
  return result;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::ResetWindowing();
    Log().clear();
    Answers() = nullptr;
    RegisterTestClass("TESTWND", 0, COLOR_WINDOW + 1);
    // The desktop paints its background first.
    MSG msg;
    while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
  }
  void TearDown() override {
    Answers() = nullptr;
    orvanta::testing::ResetWindowing();
    Log().clear();
  }

  static ATOM RegisterTestClass(const char* name, UINT style, HBRUSH background,
                                HINSTANCE instance = kInstance, int windowExtra = 0) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = LoggingProc;
    wc.cbWndExtra = windowExtra;
    wc.hInstance = instance;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
  }

  static HWND Popup(int x, int y, int w, int h, DWORD extraStyle = WS_BORDER,
                    const char* className = "TESTWND") {
    return CreateWindow(className, "popup", WS_POPUP | extraStyle, x, y, w, h, 0, 0, kInstance,
                        nullptr);
  }
  static HWND Child(HWND parent, int id, int x, int y, int w, int h,
                    DWORD extraStyle = WS_VISIBLE) {
    return CreateWindow("TESTWND", "child", WS_CHILD | extraStyle, x, y, w, h, parent,
                        static_cast<HMENU>(id), kInstance, nullptr);
  }
  // Delivers everything queued without waiting.
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
};

}  // namespace window_test
