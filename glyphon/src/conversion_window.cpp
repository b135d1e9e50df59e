// The hidden "GLYPHON" window that runs a conversion one step per message,
// loading and unloading, and the hooks of inspection.h.
#include <cstdlib>

#include "export_guard.h"
#include "header_job.h"

namespace glyphon {

HeaderJob& Job() {
  static HeaderJob job;
  return job;
}

namespace {

constexpr int kFranceCountryCode = 33;

// Between steps the caller's windows get their messages, so the caller
// stays responsive and may call back into the library.
void DrainQueue() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

void NotifyCompletion(HeaderJob& job, bool ready) {
  PostMessage(job.hiddenWindow, WM_CLOSE, 0, 0);
  if (job.parentWindow) {
    PostMessage(job.parentWindow, GM_DONE, ready ? 1 : 0, 0);
    job.parentWindow = 0;
  }
  if (job.callback) {
    GlyphonCallback callback = job.callback;
    if (ready)
      callback(1, job.licBuffer, job.licLength);
    else
      callback(0, 0, 0);
    job.callback = nullptr;
  }
}

// Runs a step, lets the queue drain, then posts the successor unless the
// conversion was aborted meanwhile.
LRESULT Step(HWND window, UINT successor) {
  DrainQueue();
  HeaderJob& job = Job();
  if (successor != 0 && !job.aborted && job.rendering) PostMessage(window, successor, 0, 0);
  return 0;
}

void Load() {
  HeaderJob& job = Job();
  job.instance = GetModuleHandle(nullptr);
  WNDCLASS wc{};
  wc.style = CS_BYTEALIGNWINDOW | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &CONVERTPROC;
  wc.hInstance = job.instance;
  wc.lpszMenuName = kClassName;
  wc.lpszClassName = kClassName;
  job.classRegistered = RegisterClass(&wc) != 0;
  job.french = GetProfileInt("intl", "iCountry", 1) == kFranceCountryCode;
}

// When the library is dropped, a conversion still running goes with it
// (its memory DC, bitmap, font and blocks), while the layer is still there
// to take them back.
void Unload() {
  Job().rendering.reset();
  WEP(0);
}

// Unloading runs as an exit handler of this library: it runs at dlclose,
// and at process exit before the platform state it uses is torn down.
__attribute__((constructor)) void LibMain() {
  Load();
  std::atexit(&Unload);
}

LRESULT ConversionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HeaderJob& job = Job();
  switch (message) {
    case WM_CREATE: EnumerateFonts(window); return Step(window, 0);
    case GM_INITIALISE: {
      const bool ok = Initialise(window);
      Step(window, ok ? GM_RENDER : 0);
      return ok ? 0 : 1;
    }
    case GM_RENDER:
      if (!Running(job)) return Step(window, 0);
      Render();
      return Step(window, GM_ENCODE_ROW);
    case GM_ENCODE_ROW:
      if (!Running(job)) return Step(window, 0);
      return Step(window, EncodeRow() ? GM_ENCODE_ROW : GM_FINISH);
    case GM_FINISH:
      if (!Running(job)) return Step(window, 0);
      Finish();
      NotifyCompletion(job, true);
      return Step(window, 0);
    case GM_ABORT:
      if (!Running(job)) return Step(window, 0);
      job.aborted = true;
      Abort();
      NotifyCompletion(job, false);
      return Step(window, 0);
    case WM_CLOSE:
      DestroyWindow(window);
      if (job.hiddenWindow == window) {
        job.hiddenWindow = 0;
        job.busy = false;
      }
      return Step(window, 0);
    case WM_MOVE:
    case WM_SIZE:
    case WM_PAINT:
    case WM_COMMAND: return Step(window, 0);
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

namespace inspection {

RenderedRows LastRenderedRows() { return Job().lastRows; }
std::string LastHeaderText() { return Job().lastText; }
void ForgetFont(bool enumerate, bool besideLibrary) {
  Job().fontKnown = false;
  Job().enumerateFonts = enumerate;
  Job().fontFileBesideLibrary = besideLibrary;
}

void SetInitialLicBufferBytes(uint32_t bytes) { Job().initialLicBytes = bytes; }

}  // namespace inspection
}  // namespace glyphon

LRESULT CONVERTPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A failed step reads as a failed initialisation, or as handled.
  const LRESULT failure = message == GM_INITIALISE ? 1 : 0;
  return glyphon::Guarded("CONVERTPROC", failure, [&] {
    return glyphon::ConversionMessage(window, message, wParam, lParam);
  });
}

const glyphon::inspection::RenderedRows* glyphon_last_rendered_rows() {
  return &glyphon::Job().lastRows;
}
const char* glyphon_last_header_text() { return glyphon::Job().lastText.c_str(); }
