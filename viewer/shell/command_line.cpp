// Reading a command line into the request that File/Open then carries out.
#include "viewer/shell/command_line.h"

#include <cstring>

#include "viewer/decode/fax_document.h"
#include "viewer/shell/main_window.h"
#include "viewer/viewer_state.h"

namespace {

bool SameLetters(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The first `mark` that stands as a switch of its own: at the start of the
// text or after a space, and followed by a space or the end. Inside a path
// ("C:\FAX-PAGES\A.TIF", "/PUB/A.TIF" once upper-cased) it is part of the name.
const char* FindSwitch(const char* text, const char* mark) {
  for (const char* at = std::strstr(text, mark); at != nullptr; at = std::strstr(at + 1, mark)) {
    const bool starts = at == text || at[-1] == ' ';
    const bool ends = at[2] == '\0' || at[2] == ' ';
    if (starts && ends) return at;
  }
  return nullptr;
}

}  // namespace

void ReadCommandLine(HWND mainWindow, LPSTR text) {
  CommandLineRequest& request = g_ViewerState.CommandLineRequest;
  request.hasFile = false;
  if (text == nullptr) return;
  AnsiUpper(text);

  const char* slash = FindSwitch(text, "/P");
  const char* dash = FindSwitch(text, "-P");
  const char* name = text;
  if (slash != nullptr || dash != nullptr) {
    request.PrintMode = true;
    request.ExitAfterPrint = true;
    const char* mark = slash != nullptr ? slash : dash;
    name = mark + 2;
    while (*name == ' ') ++name;
  } else {
    request.PrintMode = false;
  }

  // A name that does not fit is refused rather than cut, which could name
  // another file.
  if (std::strlen(name) >= sizeof request.RequestedFile) return;
  lstrcpy(request.RequestedFile, name);

  const char* dot = std::strrchr(request.RequestedFile, '.');
  if (dot == nullptr) return;
  if (std::strlen(dot) >= 4 && SameLetters(dot, ".TIF", 4))
    request.RequestedKind = kFileKindTiff;
  else if (std::strlen(dot + 1) == 2 &&
           (SameLetters(dot + 1, "T4", 2) || SameLetters(dot + 1, "G3", 2)))
    // G3 is the other name raw fax files go by on the host; the desktop
    // hands both to the viewer.
    request.RequestedKind = kFileKindRawFirst;
  else
    return;
  request.hasFile = true;
  PostMessage(mainWindow, WM_COMMAND, IDM_OPEN, 0);
}
