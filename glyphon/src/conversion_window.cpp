// The exported interface, the hidden "GLYPHON" window that runs a
// conversion one step per message, and loading and unloading.
#include <cstdlib>
#include <cstring>

#include "header_job.h"

namespace glyphon {

HeaderJob& Job() {
  static HeaderJob job;
  return job;
}

namespace {

constexpr const char* kClassName = "GLYPHON";
constexpr const char* kSettingsFile = "COMAPP.INI";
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

void CopyField(char (&field)[kRecipientFieldChars + 1], LPCSTR text) {
  std::memset(field, 0, sizeof field);
  for (int i = 0; i < kRecipientFieldChars && text[i] != '\0'; ++i) field[i] = text[i];
}

void ClearCaller(HeaderJob& job) {
  job.parentWindow = 0;
  job.callback = nullptr;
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

bool Running(const HeaderJob& job) { return job.rendering.has_value() && !job.aborted; }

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

using glyphon::HeaderJob;
using glyphon::Job;

int WEP(int) {
  HeaderJob& job = Job();
  if (job.classRegistered) UnregisterClass(glyphon::kClassName, job.instance);
  job.classRegistered = false;
  return 1;
}

int GETLICINFO(WORD FAR* licBuffer, WORD FAR* length) {
  const HeaderJob& job = Job();
  if (job.busy) return 0;
  if (licBuffer) *licBuffer = job.licBuffer;
  if (length) *length = job.licBuffer ? job.licLength : 0;
  return 1;
}

int FREELICBUFFER() {
  HeaderJob& job = Job();
  if (job.busy || !job.licBuffer) return 0;
  if ((GlobalFlags(job.licBuffer) & GMEM_LOCKCOUNT) != 0) return 0;
  GlobalFree(job.licBuffer);
  job.licBuffer = 0;
  job.licLength = 0;
  return 1;
}

int REGISTERPARENTCALLBACKGLYPHON(GlyphonCallback callback) {
  HeaderJob& job = Job();
  if (!job.busy || !callback || job.callback) return 0;
  job.callback = callback;
  return 1;
}

int GLYPHONSITUATION() { return Job().busy ? 1 : 0; }

int ABORTGLYPHON() {
  HeaderJob& job = Job();
  if (!job.busy || !glyphon::Running(job) || !job.hiddenWindow) return 0;
  SendMessage(job.hiddenWindow, GM_ABORT, 0, 0);
  return 1;
}

int REGISTERPARENTWINDOWGLYPHON(HWND parent) {
  HeaderJob& job = Job();
  if (!job.busy) return 0;
  job.parentWindow = parent;
  return 1;
}

int GLYPHON(WORD pageNumber, WORD pageCount, WORD fine, LPCSTR recipientNumber,
            LPCSTR recipientName, GlyphonCallback callback) {
  HeaderJob& job = Job();
  if (job.busy || job.licBuffer || !job.classRegistered) return 0;
  job.busy = true;
  job.aborted = false;
  job.hiddenWindow =
      CreateWindow(glyphon::kClassName, "", 0, 0, 0, 0, 0, 0, 0, job.instance, nullptr);
  if (!job.hiddenWindow) {
    job.busy = false;
    glyphon::ClearCaller(job);
    return 0;
  }
  if (recipientNumber) glyphon::CopyField(job.recipientNumber, recipientNumber);
  if (recipientName) glyphon::CopyField(job.recipientName, recipientName);
  job.fine = fine;
  job.pageNumber = pageNumber;
  job.pageCount = pageCount;
  if (SendMessage(job.hiddenWindow, GM_INITIALISE, 0, 0) != 0 || job.aborted) {
    // An abort taken while initialisation drained the queue ends it too.
    if (job.rendering) glyphon::Abort();
    DestroyWindow(job.hiddenWindow);
    job.hiddenWindow = 0;
    job.busy = false;
    glyphon::ClearCaller(job);
    return 0;
  }
  if (callback) job.callback = callback;
  GetPrivateProfileString("USERINFO", "SNAME", "", job.senderName, glyphon::kSenderFieldBytes,
                          glyphon::kSettingsFile);
  GetPrivateProfileString("USERINFO", "SPHONE", "", job.senderNumber, glyphon::kSenderFieldBytes,
                          glyphon::kSettingsFile);
  return 1;
}

LRESULT CONVERTPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace glyphon;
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

int FONTFUNC(const LOGFONT FAR* font, const TEXTMETRIC FAR*, int, LPARAM) {
  HeaderJob& job = Job();
  char face[LF_FACESIZE + 1] = {};
  for (int i = 0; i < LF_FACESIZE && font->lfFaceName[i] != '\0'; ++i) {
    char c = font->lfFaceName[i];
    face[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (std::strstr(face, "COURIER NEW") == nullptr) return 1;
  job.font = *font;
  job.fontKnown = true;
  return 0;
}

const glyphon::inspection::RenderedRows* glyphon_last_rendered_rows() { return &Job().lastRows; }
const char* glyphon_last_header_text() { return Job().lastText.c_str(); }
