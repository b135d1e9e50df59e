// Plays the communication application: loads GLYPHON with dlopen, asks it
// for one page's header line, runs the message loop until the completion
// message, takes the result with GETLICINFO, writes it out and frees it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "glyphon/glyphon.h"
#include "glyphon/inspection.h"
#include "hosts/support/host_main.h"
#include "hosts/support/loaded_library.h"
#include "orvanta/command_line.h"
#include "orvanta/scoped.h"
#include "win16/win16.h"

namespace {

struct Options {
  bool fine = false;
  int page = 1;
  int pages = 1;
  const char* toNumber = nullptr;
  const char* toName = nullptr;
  std::string raw;
  std::string pbm;
  long abortAfter = -1;
  std::string library = "libglyphon.so";  // on the host's library search path
};

struct Library {
  decltype(&GLYPHON) glyphon = nullptr;
  decltype(&GETLICINFO) getLicInfo = nullptr;
  decltype(&FREELICBUFFER) freeLicBuffer = nullptr;
  decltype(&REGISTERPARENTWINDOWGLYPHON) registerParent = nullptr;
  decltype(&ABORTGLYPHON) abort = nullptr;
  GlyphonLastRenderedRowsProc rows = nullptr;
  const char* (*headerText)() = nullptr;

  // The entries the host cannot do without; the inspection hooks may lack.
  bool Find(const hosts::LoadedLibrary& library) {
    library.Find("glyphon_last_rendered_rows", rows);
    library.Find("glyphon_last_header_text", headerText);
    return library.Find("GLYPHON", glyphon) && library.Find("GETLICINFO", getLicInfo) &&
           library.Find("FREELICBUFFER", freeLicBuffer) &&
           library.Find("REGISTERPARENTWINDOWGLYPHON", registerParent) &&
           library.Find("ABORTGLYPHON", abort);
  }
};

int g_completion = -1;  // wParam of the completion message

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == GM_DONE) {
    // Often dispatched inside a step's queue draining, which would swallow
    // a WM_QUIT: the loop watches this flag instead.
    g_completion = wParam;
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--fine") {
      o.fine = true;
    } else if (a == "--page" && (v = value())) {
      o.page = std::atoi(v);
    } else if (a == "--pages" && (v = value())) {
      o.pages = std::atoi(v);
    } else if (a == "--to-number" && (v = value())) {
      o.toNumber = v;
    } else if (a == "--to-name" && (v = value())) {
      o.toName = v;
    } else if (a == "--raw" && (v = value())) {
      o.raw = v;
    } else if (a == "--pbm" && (v = value())) {
      o.pbm = v;
    } else if (a == "--abort-after" && (v = value())) {
      o.abortAfter = std::atol(v);
    } else if (a == "--lib" && (v = value())) {
      o.library = v;
    } else {
      return false;
    }
  }
  return true;
}

bool WritePbm(const std::string& path, const glyphon::inspection::RenderedRows& rows) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n1728 " << rows.rows << "\n";
  for (uint8_t b : rows.bits) out.put(static_cast<char>(~b));  // PBM: 1 is black
  return static_cast<bool>(out);
}

// Dispatches messages until the completion message has come, aborting
// after `abortAfter` steps of the hidden window when that is not -1.
void RunToCompletion(const Library& lib, HWND parent, long abortAfter) {
  MSG msg;
  long steps = 0;
  while (g_completion < 0 && GetMessage(&msg, 0, 0, 0)) {
    if (msg.hwnd != parent && ++steps > abortAfter && abortAfter >= 0) {
      lib.abort();
      abortAfter = -1;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

bool WriteRaw(const std::string& path, HGLOBAL licBuffer, WORD length) {
  const orvanta::GlobalLockGuard<const char> bytes(licBuffer);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.Get(), length);
  return static_cast<bool>(out);
}

// Asks the library for one header line and reports the result.
int Run(const Options& o) {
  const hosts::LoadedLibrary library(o.library);
  Library lib;
  if (!lib.Find(library)) {
    library.SayMissing("glyphon-host");
    return 1;
  }

  WNDCLASS wc{};
  wc.lpfnWndProc = &ParentProc;
  wc.hInstance = GetModuleHandle(nullptr);
  wc.lpszClassName = "GlyphonHostParent";
  RegisterClass(&wc);
  HWND parent = CreateWindow("GlyphonHostParent", "", 0, 0, 0, 0, 0, 0, 0, wc.hInstance, nullptr);

  lib.freeLicBuffer();
  if (!lib.glyphon(static_cast<WORD>(o.page), static_cast<WORD>(o.pages), o.fine ? 1 : 0,
                   o.toNumber, o.toName, nullptr)) {
    std::printf("status 0 (refused)\n");
    return 1;
  }
  lib.registerParent(parent);
  RunToCompletion(lib, parent, o.abortAfter);

  WORD licBuffer = 0;
  WORD length = 0;
  lib.getLicInfo(&licBuffer, &length);
  const bool ready = g_completion == 1;
  const int rows = lib.rows && ready ? lib.rows()->rows : 0;
  if (ready && lib.headerText) std::printf("header %s\n", lib.headerText());
  std::printf("status %d\nhandle %u\nlength %u\nrows %d\n", ready ? 1 : 0,
              static_cast<unsigned>(licBuffer), static_cast<unsigned>(length), rows);
  bool ok = ready && licBuffer != 0;
  if (ok && !o.raw.empty()) ok = WriteRaw(o.raw, licBuffer, length);
  if (ok && !o.pbm.empty() && lib.rows) ok = WritePbm(o.pbm, *lib.rows());
  lib.freeLicBuffer();
  DestroyWindow(parent);
  return ok ? 0 : 1;
}

const orvanta::ProgramUsage kUsage{
    "glyphon-host",
    "glyphon-host [--fine] [--page N] [--pages M] [--to-number TEXT]\n"
    "             [--to-name TEXT] [--raw OUT] [--pbm OUT.pbm] [--abort-after STEPS] [--lib PATH]",
    "Plays the communication application: loads GLYPHON, has it render one page's\n"
    "fax header line and prints the header text, status, handle, length and rows.\n\n"
    "  --fine              a fine-resolution page\n"
    "  --page N, --pages M the page number and the page count (1 and 1)\n"
    "  --to-number TEXT    the recipient's number\n"
    "  --to-name TEXT      the recipient's name\n"
    "  --raw OUT           write the coded block as returned\n"
    "  --pbm OUT.pbm       write the rendered rows (1728 wide, 1 for black)\n"
    "  --abort-after STEPS abort the conversion after so many steps\n"
    "  --lib PATH          load this library instead of the installed libglyphon.so\n",
    orvanta::OtherOptions::Own};

}  // namespace

int main(int argc, char** argv) { return hosts::HostMain(argc, argv, Parse, Run, kUsage); }
