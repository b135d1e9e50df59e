// The library's exported interface: starting a conversion, registering
// where its end is reported, aborting it, handing out the result and
// freeing it. No entry lets a C++ exception reach the caller.
#include <cstring>

#include "export_guard.h"
#include "header_job.h"

namespace glyphon {
namespace {

constexpr char kSettingsFile[] = "COMAPP.INI";

// At most the field's characters of `text`, the rest of the field zero.
void CopyField(char (&field)[kRecipientFieldChars + 1], LPCSTR text) {
  std::memset(field, 0, sizeof field);
  for (int i = 0; i < kRecipientFieldChars && text[i] != '\0'; ++i) field[i] = text[i];
}

void ClearCaller(HeaderJob& job) {
  job.parentWindow = 0;
  job.callback = nullptr;
}

// A conversion that did not start leaves the library idle.
int NotStarted(HeaderJob& job) {
  job.busy = false;
  ClearCaller(job);
  return 0;
}

int StartConversion(WORD pageNumber, WORD pageCount, WORD fine, LPCSTR recipientNumber,
                    LPCSTR recipientName, GlyphonCallback callback) {
  HeaderJob& job = Job();
  if (job.busy || job.licBuffer || !job.classRegistered) return 0;
  job.busy = true;
  job.aborted = false;
  job.hiddenWindow = CreateWindow(kClassName, "", 0, 0, 0, 0, 0, 0, 0, job.instance, nullptr);
  if (!job.hiddenWindow) return NotStarted(job);
  if (recipientNumber) CopyField(job.recipientNumber, recipientNumber);
  if (recipientName) CopyField(job.recipientName, recipientName);
  job.fine = fine;
  job.pageNumber = pageNumber;
  job.pageCount = pageCount;
  if (SendMessage(job.hiddenWindow, GM_INITIALISE, 0, 0) != 0 || job.aborted) {
    // An abort taken while initialisation drained the queue ends it too.
    if (job.rendering) Abort();
    DestroyWindow(job.hiddenWindow);
    job.hiddenWindow = 0;
    return NotStarted(job);
  }
  if (callback) job.callback = callback;
  GetPrivateProfileString("USERINFO", "SNAME", "", job.senderName, kSenderFieldBytes,
                          kSettingsFile);
  GetPrivateProfileString("USERINFO", "SPHONE", "", job.senderNumber, kSenderFieldBytes,
                          kSettingsFile);
  return 1;
}

}  // namespace
}  // namespace glyphon

using glyphon::Guarded;
using glyphon::HeaderJob;
using glyphon::Job;

int WEP(int) {
  return Guarded("WEP", 1, [] {
    HeaderJob& job = Job();
    if (job.classRegistered) UnregisterClass(glyphon::kClassName, job.instance);
    job.classRegistered = false;
    return 1;
  });
}

int GETLICINFO(WORD FAR* licBuffer, WORD FAR* length) {
  return Guarded("GETLICINFO", 0, [&] {
    const HeaderJob& job = Job();
    if (job.busy) return 0;
    if (licBuffer) *licBuffer = job.licBuffer;
    if (length) *length = job.licBuffer ? job.licLength : 0;
    return 1;
  });
}

int FREELICBUFFER() {
  return Guarded("FREELICBUFFER", 0, [] {
    HeaderJob& job = Job();
    if (job.busy || !job.licBuffer) return 0;
    if ((GlobalFlags(job.licBuffer) & GMEM_LOCKCOUNT) != 0) return 0;
    GlobalFree(job.licBuffer);
    job.licBuffer = 0;
    job.licLength = 0;
    return 1;
  });
}

int REGISTERPARENTCALLBACKGLYPHON(GlyphonCallback callback) {
  return Guarded("REGISTERPARENTCALLBACKGLYPHON", 0, [&] {
    HeaderJob& job = Job();
    if (!job.busy || !callback || job.callback) return 0;
    job.callback = callback;
    return 1;
  });
}

int GLYPHONSITUATION() {
  return Guarded("GLYPHONSITUATION", 0, [] { return Job().busy ? 1 : 0; });
}

int ABORTGLYPHON() {
  return Guarded("ABORTGLYPHON", 0, [] {
    HeaderJob& job = Job();
    if (!job.busy || !glyphon::Running(job) || !job.hiddenWindow) return 0;
    SendMessage(job.hiddenWindow, GM_ABORT, 0, 0);
    return 1;
  });
}

int REGISTERPARENTWINDOWGLYPHON(HWND parent) {
  return Guarded("REGISTERPARENTWINDOWGLYPHON", 0, [&] {
    HeaderJob& job = Job();
    if (!job.busy) return 0;
    job.parentWindow = parent;
    return 1;
  });
}

int GLYPHON(WORD pageNumber, WORD pageCount, WORD fine, LPCSTR recipientNumber,
            LPCSTR recipientName, GlyphonCallback callback) {
  return Guarded("GLYPHON", 0, [&] {
    return glyphon::StartConversion(pageNumber, pageCount, fine, recipientNumber, recipientName,
                                    callback);
  });
}
