// Plays the fax printer driver: loads TELDIR with dlopen, asks it where and
// when to send a fax with GETTRANSMISSIONPARAMS on a buffer of its own, and
// prints what came back, with the lines of a destination list.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hosts/support/host_main.h"
#include "hosts/support/loaded_library.h"
#include "orvanta/command_line.h"
#include "orvanta/scoped.h"
#include "teldir/teldir.h"
#include "win16/win16.h"

namespace {

struct Options {
  std::string library = "libteldir.so";  // on the host's library search path
  bool nullBuffer = false;
  const char* clock = nullptr;  // "YYYY-MM-DD HH:MM", local time
};

// The driver's buffer is larger than the library's fields; every byte the
// library must not touch carries this pattern.
constexpr int kBufferBytes = 512;
constexpr char kPattern = '\xA5';
constexpr char kNoDestination[] = "(none)";

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--null-buffer") {
      o.nullBuffer = true;
    } else if (a == "--lib" && i + 1 < argc) {
      o.library = argv[++i];
    } else if (a == "--clock" && i + 1 < argc) {
      o.clock = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

bool FixClock(const hosts::LoadedLibrary& library, const char* text) {
  void (*fix)(int, int, int, int, int) = nullptr;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (!library.Find("teldir_fix_clock", fix) ||
      std::sscanf(text, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute) != 5)
    return false;
  fix(year, month, day, hour, minute);
  return true;
}

// The untouched parts: the caller's own 142 bytes and what lies past the
// send time.
bool GuardsIntact(const char* buffer) {
  for (int i = 0; i < kBufferBytes; ++i) {
    const bool field = (i >= kDestinationOffset && i < kDestinationOffset + kDestinationBytes) ||
                       (i >= kSendTimeOffset && i < kSendTimeOffset + kSendTimeBytes);
    if (!field && buffer[i] != kPattern) return false;
  }
  return true;
}

// A text of at most `size` bytes that may lack its NUL.
std::string FieldText(const char* field, int size) {
  return std::string(field, strnlen(field, static_cast<size_t>(size)));
}

// The lines of a destination list, as the driver would dial them.
void PrintListLines(const std::string& path) {
  std::string content;
  {
    const orvanta::DosFile file(_lopen(path.c_str(), READ));
    if (!file.IsOpen()) return;
    char chunk[512];
    for (UINT n;
         (n = _lread(file.Get(), chunk, sizeof chunk)) > 0 && n != static_cast<UINT>(HFILE_ERROR);)
      content.append(chunk, n);
  }
  size_t start = 0;
  while (start < content.size()) {
    const size_t end = content.find("\r\n", start);
    const std::string line = content.substr(start, end == std::string::npos ? end : end - start);
    std::printf("line %s\n", line.c_str());
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

LRESULT CALLBACK DriverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

// The driver's own window, which owns the library's dialogs.
HWND MakeDriverWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &DriverWindowProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "FaxDriverHost";
  RegisterClass(&wc);
  const HWND window = CreateWindow("FaxDriverHost", "Fax Driver", WS_OVERLAPPEDWINDOW, 20, 20, 400,
                                   300, 0, 0, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return window;
}

// Asks the library once, as the driver would, and prints what came back.
int Run(const Options& o) {
  const hosts::LoadedLibrary library(o.library);
  GetTransmissionParamsProc getParams = nullptr;
  if (!library.Find("GETTRANSMISSIONPARAMS", getParams)) {
    library.SayMissing("faxdriver-host");
    return 2;
  }
  if (o.clock != nullptr && !FixClock(library, o.clock)) {
    std::fprintf(stderr, "faxdriver-host: bad clock \"%s\"\n", o.clock);
    return 2;
  }

  const HWND window = MakeDriverWindow();
  char buffer[kBufferBytes];
  std::memset(buffer, kPattern, sizeof buffer);
  std::memcpy(buffer + kDestinationOffset, kNoDestination, sizeof kNoDestination);
  std::memcpy(buffer + kSendTimeOffset, kNoDestination, sizeof kNoDestination);

  const int result = getParams(window, o.nullBuffer ? nullptr : buffer);
  const std::string destination = FieldText(buffer + kDestinationOffset, kDestinationBytes);
  std::printf("result %d\n", result);
  std::printf("destination %s\n", destination.c_str());
  std::printf("send-time %s\n", FieldText(buffer + kSendTimeOffset, kSendTimeBytes).c_str());
  std::printf("guards %s\n", GuardsIntact(buffer) ? "intact" : "damaged");
  if (result == 1 && destination.find('\\') != std::string::npos) PrintListLines(destination);

  if (IsWindow(window)) DestroyWindow(window);
  return result == 1 ? 0 : 1;
}

const orvanta::ProgramUsage kUsage{
    "faxdriver-host", "faxdriver-host [--null-buffer] [--clock \"YYYY-MM-DD HH:MM\"] [--lib PATH]",
    "Plays the fax printer driver: loads TELDIR, asks it for a destination and a\n"
    "send time with GETTRANSMISSIONPARAMS and prints what came back.\n\n"
    "  --null-buffer       call it without a buffer\n"
    "  --clock TIME        hold the library's clock at this local time\n"
    "  --lib PATH          load this library instead of the installed libteldir.so\n",
    orvanta::OtherOptions::Own};

}  // namespace

int main(int argc, char** argv) { return hosts::HostMain(argc, argv, Parse, Run, kUsage); }
